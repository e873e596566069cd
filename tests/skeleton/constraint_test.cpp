// Constraints and deform keys, checked as properties of small hand-made rigs.
#include <cmath>

#include "platform/skeleton/skeleton.h"
#include "skeleton_test_util.h"

namespace {

using namespace lumen;
using skeleton_test::readJson;

// A bone runs along its own x axis, so its tip is (length, 0) there. The result is only as fresh
// as the bone's last world transform.
Vec2 tipOf(const Bone& bone)
{
    return bone.localToWorld({bone.getData().length, 0});
}

float distance(Vec2 a, Vec2 b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// An arm: upper (100 long) and lower (80 long) bones, and a target bone the
// IK constraint reaches for, placed by `target`.
std::string armRig(const std::string& ik, Vec2 target, const std::string& parentScale = "")
{
    // The coordinates are printed on their own, so %g never meets the rest of the JSON; (120, 90)
    // becomes `"x": 120, "y": 90`.
    char place[96];
    std::snprintf(place, sizeof place, R"("x": %g, "y": %g)", double(target.x), double(target.y));
    // `ik` lands inside an array, so an empty text means no constraint. `parentScale` is spliced
    // into the upper bone behind its rotation and has to bring its own leading comma. Without a
    // constraint the elbow lies near (98, 17) and the lower bone's tip near (168, 57), away from
    // the targets used below, so a solver that does nothing is noticed.
    return R"({"skeleton": {"spine": "4.1.23"},
      "bones": [{"name": "root"},
                {"name": "upper", "parent": "root", "length": 100, "rotation": 10)" + parentScale + R"(},
                {"name": "lower", "parent": "upper", "length": 80, "x": 100, "rotation": 20},
                {"name": "hand", "parent": "lower", "length": 10, "x": 80},
                {"name": "target", "parent": "root", )" + std::string(place) + R"(}],
      "ik": [)" + ik + R"(]})";
}

// `parentScale` is JSON text for the upper bone, not a number. `name` also becomes part of the
// test's name, so it must be unique and made of letters, digits or underscores.
struct IkCase {
    const char* name;
    Vec2 target;
    const char* parentScale;
};

// A case as a test line names it.
void PrintTo(const IkCase& c, std::ostream* os)
{
    *os << (c.name ? c.name : "null");
}

class TwoBoneIk : public ::testing::TestWithParam<IkCase> {};

TEST_P(TwoBoneIk, PutsTheChainsTipOnAReachableTarget)
{
    const IkCase& c = GetParam();
    auto data = readJson(armRig(R"({"name": "arm", "bones": ["upper", "lower"], "target": "target"})", c.target,
                                c.parentScale));
    // A rig that does not read ends the test here, before its pointer is used. `data` is declared
    // ahead of the skeleton built on it and is therefore destroyed after it.
    ASSERT_TRUE(data);
    Skeleton s(data.get());
    s.updateWorldTransform();
    Vec2 tip = tipOf(*s.findBone("lower"));
    // The tolerance is tiny beside a chain 180 long, so merely coming near the target is not
    // enough.
    EXPECT_LT(distance(tip, c.target), 0.01f) << "tip at " << tip.x << ", " << tip.y;
    // The bone below the chain is posed after the solve, at the new tip.
    EXPECT_LT(distance({s.findBone("hand")->worldX, s.findBone("hand")->worldY}, tip), 0.01f);
}

// Unscaled, the chain reaches from 100 - 80 = 20 to 180 units: "ahead" is 150 away and "close"
// about 41. "scaled" lies about 192 away and is reachable only because 1.3 stretches the bones to
// 130 + 104 = 234. In "unequal" the lower bone's world length changes with its angle, so a
// solution with fixed lengths would miss. A new target must stay within reach, or the test cannot
// hold.
INSTANTIATE_TEST_SUITE_P(Rigs, TwoBoneIk,
                         ::testing::Values(IkCase{"ahead", {120, 90}, ""}, IkCase{"behind", {-60, 40}, ""},
                                           IkCase{"below", {30, -150}, ""}, IkCase{"close", {40, 10}, ""},
                                           IkCase{"scaled", {150, 120}, R"(, "scaleX": 1.3, "scaleY": 1.3)"},
                                           IkCase{"unequal", {110, 80}, R"(, "scaleX": 1.2, "scaleY": 0.7)"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IkConstraint, MixZeroLeavesThePoseAsItWas)
{
    // The same target is given to a rig without any constraint and to one whose constraint has mix
    // 0. At full mix this target would move the arm, so agreement shows that the mix is honoured.
    Vec2 target(120, 90);
    auto plain = readJson(armRig("", target));
    auto mixed = readJson(armRig(R"({"name": "arm", "bones": ["upper", "lower"], "target": "target", "mix": 0})", target));
    ASSERT_TRUE(plain && mixed);
    Skeleton a(plain.get()), b(mixed.get());
    // `hand` hangs below the chain and would show a drift passed on by its parents.
    for (const char* bone : {"upper", "lower", "hand"}) {
        EXPECT_FLOAT_EQ(a.findBone(bone)->worldX, b.findBone(bone)->worldX) << bone;
        EXPECT_FLOAT_EQ(a.findBone(bone)->worldY, b.findBone(bone)->worldY) << bone;
        EXPECT_FLOAT_EQ(a.findBone(bone)->a, b.findBone(bone)->a) << bone;
        EXPECT_FLOAT_EQ(a.findBone(bone)->c, b.findBone(bone)->c) << bone;
    }
}

TEST(IkConstraint, BendDirectionPicksTheSideOfTheJoint)
{
    Vec2 target(120, 60);
    // The sign is that of a cross product taken from the shoulder, which sits at the origin. An
    // elbow near (98, -17) gives 120 * -17 - 60 * 98 = -7920, right of the line; its mirror image
    // near (45, 89) gives 120 * 89 - 60 * 45 = 7980, left of it.
    auto side = [&](bool positive) {
        auto data = readJson(armRig(std::string(R"({"name": "arm", "bones": ["upper", "lower"], "target": "target",
                                                    "bendPositive": )") + (positive ? "true" : "false") + "}",
                                    target));
        Skeleton s(data.get());
        const Bone& joint = *s.findBone("lower");
        // Which side of the line from the shoulder to the target the elbow lies on.
        return target.x * joint.worldY - target.y * joint.worldX;
    };
    EXPECT_LT(side(true), 0);  // bending counter-clockwise puts the elbow right of the line
    EXPECT_GT(side(false), 0);
}

TEST(IkConstraint, OneBoneAimsAndStretchesToTheTarget)
{
    // The target is 250 away and the bone 100 long, so turning alone would leave the tip 150
    // short; it has to stretch to 2.5 times its length.
    Vec2 target(0, 250);
    auto data = readJson(armRig(R"({"name": "aim", "bones": ["upper"], "target": "target", "stretch": true})", target));
    ASSERT_TRUE(data);
    Skeleton s(data.get());
    EXPECT_LT(distance(tipOf(*s.findBone("upper")), target), 0.01f);
}

TEST(IkConstraint, KeysChangeItsMix)
{
    std::string rig = armRig(R"({"name": "arm", "bones": ["upper", "lower"], "target": "target"})", {120, 90});
    // Inserted before the last character, the rig's closing brace, so that "animations" becomes a
    // top-level member. This needs armRig to end in exactly that brace.
    rig.insert(rig.size() - 1, R"(, "animations": {"relax": {"ik": {"arm": [{"time": 0, "mix": 0}, {"time": 1, "mix": 1}]}}})");
    auto data = readJson(rig);
    ASSERT_TRUE(data);
    Skeleton s(data.get());
    // The mix is read from the constraint straight after apply, so the test covers the keys and
    // not the solve. Halfway between 0 at time 0 and 1 at time 1 it must be 0.5.
    data->findAnimation("relax")->apply(s, 0);
    EXPECT_FLOAT_EQ(s.findIkConstraint("arm")->mix, 0);
    data->findAnimation("relax")->apply(s, 0.5f);
    EXPECT_NEAR(s.findIkConstraint("arm")->mix, 0.5f, 1e-5f);
}

TEST(TransformConstraint, FullMixGivesTheTargetsWorldRotationPositionAndScale)
{
    // The target hangs under a turned and stretched holder while the follower hangs under the
    // root, so copying local values would fail. The target's (10, 5) becomes (20, 5) by the
    // holder's scale, is turned by 30 degrees and ends near (64.8, 34.3). The constraint names no
    // mixes, so full mix is what it gets by default.
    auto data = readJson(R"({"skeleton": {"spine": "4.1.23"},
      "bones": [{"name": "root"},
                {"name": "holder", "parent": "root", "x": 50, "y": 20, "rotation": 30, "scaleX": 2},
                {"name": "target", "parent": "holder", "x": 10, "y": 5, "rotation": 25, "scaleX": 1.5, "scaleY": 0.5},
                {"name": "follower", "parent": "root", "x": -40, "y": 70, "rotation": -60}],
      "transform": [{"name": "follow", "bones": ["follower"], "target": "target"}]})");
    ASSERT_TRUE(data);
    Skeleton s(data.get());
    const Bone& t = *s.findBone("target");
    const Bone& f = *s.findBone("follower");
    EXPECT_NEAR(f.worldX, t.worldX, 1e-3f);
    EXPECT_NEAR(f.worldY, t.worldY, 1e-3f);
    // Compared with the target and not with 30 + 25 = 55: the holder's uneven scale bends the x
    // axis to about 43 degrees.
    EXPECT_NEAR(f.getWorldRotationX(), t.getWorldRotationX(), 1e-3f);
    EXPECT_NEAR(f.getWorldScaleX(), t.getWorldScaleX(), 1e-3f);
    EXPECT_NEAR(f.getWorldScaleY(), t.getWorldScaleY(), 1e-3f);
}

TEST(TransformConstraint, LocalRelativeAddsTheTargetsLocalValues)
{
    // The two bones share an unmoved root, so world values equal local ones here. Scale and shear
    // mixes are 0 to leave only rotation and position in play.
    auto data = readJson(R"({"skeleton": {"spine": "3.8.99"},
      "bones": [{"name": "root"}, {"name": "target", "parent": "root", "x": 10, "rotation": 15},
                {"name": "follower", "parent": "root", "x": 5, "rotation": 20}],
      "transform": [{"name": "add", "bones": ["follower"], "target": "target", "local": true, "relative": true,
                     "rotateMix": 1, "translateMix": 0.5, "scaleMix": 0, "shearMix": 0}]})");
    ASSERT_TRUE(data);
    Skeleton s(data.get());
    const Bone& f = *s.findBone("follower");
    // 20 of its own plus the target's 15 at mix 1 gives 35; for x, 5 plus 10 at mix 0.5 gives 10.
    EXPECT_NEAR(f.getWorldRotationX(), 35, 1e-3f);
    EXPECT_NEAR(f.worldX, 10, 1e-3f);
}

// A straight path from (0, 0) to (300, 0) as one curve.
const char* kPathRig = R"({"skeleton": {"spine": "4.1.23"},
  "bones": [{"name": "root"}, {"name": "rider", "parent": "root", "length": 20, "x": 0, "y": 80, "rotation": 45},
            {"name": "second", "parent": "root", "length": 20}],
  "slots": [{"name": "track", "bone": "root", "attachment": "track"}],
  "skins": [{"name": "default", "attachments": {"track": {"track": {"type": "path", "vertexCount": 6,
      "lengths": [300], "vertices": [-50, 0, 0, 0, 100, 0, 200, 0, 300, 0, 350, 0]}}}}],
  "path": [%s]})";

std::string pathRig(const std::string& constraint)
{
    // The rig is a printf format: a literal percent sign added to it would have to be doubled.
    // snprintf cuts a text that is too long, which would lose the closing brackets, so a much
    // longer constraint needs a larger array.
    char text[1024];
    std::snprintf(text, sizeof text, kPathRig, constraint.c_str());
    return text;
}

TEST(PathConstraint, PercentHalfPlacesTheBoneAtThePathsMiddle)
{
    // The rider starts at (0, 80), turned by 45 degrees, so position and rotation both have to
    // change. Half of the 300 long path is x = 150.
    auto data = readJson(pathRig(R"({"name": "ride", "bones": ["rider"], "target": "track", "position": 0.5})"));
    ASSERT_TRUE(data);
    Skeleton s(data.get());
    const Bone& b = *s.findBone("rider");
    EXPECT_NEAR(b.worldX, 150, 0.5f);
    EXPECT_NEAR(b.worldY, 0, 1e-3f);
    EXPECT_NEAR(b.getWorldRotationX(), 0, 1e-2f);  // along the tangent
}

TEST(PathConstraint, FixedSpacingStepsTheChainAlongThePath)
{
    // In fixed mode the numbers are distances along the path: the rider goes to 30 and the second
    // bone to 30 + 100 = 130. The bones are only 20 long, so spacing by bone length would put the
    // second at 50.
    auto data = readJson(pathRig(R"({"name": "ride", "bones": ["rider", "second"], "target": "track",
                                    "positionMode": "fixed", "position": 30, "spacingMode": "fixed",
                                    "spacing": 100, "rotateMode": "chain"})"));
    ASSERT_TRUE(data);
    Skeleton s(data.get());
    EXPECT_NEAR(s.findBone("rider")->worldX, 30, 0.5f);
    EXPECT_NEAR(s.findBone("second")->worldX, 130, 0.5f);
    EXPECT_NEAR(s.findBone("second")->getWorldRotationX(), 0, 1e-2f);
}

// `sheet` is a plain square with one x, y pair per vertex. `cloth` is weighted: each vertex lists
// its bone count, then bone index, x, y and weight for each bone. `copy` shows a linked mesh whose
// parent is the `sheet` of the same slot, and its keys are filed under that parent's name.
const char* kDeformRig = R"({"skeleton": {"spine": "3.8.99"},
  "bones": [{"name": "root"}, {"name": "other", "parent": "root", "x": 100}],
  "slots": [{"name": "skin", "bone": "root", "attachment": "sheet"},
            {"name": "cloth", "bone": "root", "attachment": "cloth"},
            {"name": "copy", "bone": "root", "attachment": "copy"}],
  "skins": {"default": {
    "skin": {"sheet": {"type": "mesh", "uvs": [0, 0, 1, 0, 1, 1, 0, 1],
                       "vertices": [0, 0, 10, 0, 10, 10, 0, 10], "triangles": [0, 1, 2, 2, 3, 0]}},
    "cloth": {"cloth": {"type": "mesh", "uvs": [0, 0, 1, 0, 1, 1],
                        "vertices": [1, 0, 0, 0, 1, 2, 0, 5, 0, 0.5, 1, 5, 0, 0.5, 1, 1, 0, 5, 1],
                        "triangles": [0, 1, 2]}},
    "copy": {"copy": {"type": "linkedmesh", "parent": "sheet", "skin": "default", "deform": true},
             "sheet": {"type": "mesh", "uvs": [0, 0, 1, 0, 1, 1, 0, 1],
                       "vertices": [0, 0, 10, 0, 10, 10, 0, 10], "triangles": [0, 1, 2, 2, 3, 0]}}}},
  "animations": {"wave": {"deform": {"default": {
    "skin": {"sheet": [{"time": 0}, {"time": 1, "offset": 4, "vertices": [6, 8]}]},
    "cloth": {"cloth": [{"time": 0, "offset": 2, "vertices": [4, 0]}]},
    "copy": {"sheet": [{"time": 0, "offset": 2, "vertices": [0, 20]}]}}}}}})";

// The positions are x, y pairs, so vertex n sits at 2n and 2n + 1. The slot name must exist, as
// the lookup is dereferenced directly.
std::vector<float> worldVertices(Skeleton& s, const char* slot)
{
    SlotGeometry g;
    s.computeSlotGeometry(*s.findSlot(slot), g);
    return g.positions;
}

TEST(DeformTimeline, MovesExactlyTheNamedVerticesByTheirOffsets)
{
    auto data = readJson(kDeformRig);
    ASSERT_TRUE(data) << "rig did not read";
    Skeleton s(data.get());
    // Taken before any key is applied, so that the later checks measure pure offsets.
    const std::vector<float> setup = worldVertices(s, "skin");
    const Animation& wave = *data->findAnimation("wave");

    wave.apply(s, 1);
    s.updateWorldTransform();
    std::vector<float> moved = worldVertices(s, "skin");
    // Offset 4 skips two vertices, so the key's 6 and 8 belong to coordinates 4 and 5. Every other
    // coordinate is checked too, to catch a shifted offset.
    for (std::size_t i = 0; i < setup.size(); ++i) {
        float expected = setup[i] + (i == 4 ? 6.0f : i == 5 ? 8.0f : 0.0f);
        EXPECT_FLOAT_EQ(moved[i], expected) << "coordinate " << i;
    }
    // Applied on top of the pose from time 1 without a reset: the offsets must replace the old
    // ones, as adding would give 6 + 3 = 9 in place of 3.
    wave.apply(s, 0.5f);
    s.updateWorldTransform();
    moved = worldVertices(s, "skin");
    EXPECT_FLOAT_EQ(moved[4], setup[4] + 3);
    EXPECT_FLOAT_EQ(moved[5], setup[5] + 4);
    EXPECT_FLOAT_EQ(moved[0], setup[0]);
}

TEST(DeformTimeline, WeightedOffsetsMoveEachBonesShare)
{
    auto data = readJson(kDeformRig);
    ASSERT_TRUE(data);
    Skeleton s(data.get());
    std::vector<float> setup = worldVertices(s, "cloth");
    // For a weighted mesh the offset counts an x, y pair per bone share, not per vertex: 0 and 1
    // are vertex 0, 2 and 3 the root share of vertex 1, 4 and 5 its share on `other`. The x of
    // vertex 1 goes from 0.5 * 5 + 0.5 * 105 = 55 to 0.5 * 9 + 0.5 * 105 = 57.
    data->findAnimation("wave")->apply(s, 0);
    s.updateWorldTransform();
    std::vector<float> moved = worldVertices(s, "cloth");
    // Vertex 1 is half on each bone; only its first bone's x moves, by 4, so the vertex moves 2.
    EXPECT_FLOAT_EQ(moved[2], setup[2] + 2);
    EXPECT_FLOAT_EQ(moved[3], setup[3]);
    // Vertex 0 hangs on the root alone and vertex 2 on `other` alone; neither has a share that the
    // key touches.
    EXPECT_FLOAT_EQ(moved[0], setup[0]);
    EXPECT_FLOAT_EQ(moved[4], setup[4]);
}

TEST(DeformTimeline, ALinkedMeshFollowsItsParentsKeys)
{
    auto data = readJson(kDeformRig);
    ASSERT_TRUE(data);
    Skeleton s(data.get());
    std::vector<float> setup = worldVertices(s, "copy");
    data->findAnimation("wave")->apply(s, 0);
    s.updateWorldTransform();
    std::vector<float> moved = worldVertices(s, "copy");
    // The key skips one vertex and adds (0, 20), so the y of vertex 1, coordinate 3, must rise by
    // 20.
    EXPECT_FLOAT_EQ(moved[3], setup[3] + 20);
}

TEST(BezierKeys, SampledTablesFollowTheSolvedCurve)
{
    Curve curve;
    curve.type = CurveType::Bezier;
    curve.cx1 = 0.3f, curve.cy1 = 0.0f, curve.cx2 = 0.6f, curve.cy2 = 10.0f;
    // Copied before sampling, so this one is still evaluated without the table. The control points
    // are absolute times and values of the segment from (0, 0) to (1, 10), and 0.12 allows the
    // table an error of 1.2 percent of that range.
    Curve solved = curve;
    curve.sample(0, 0, 1, 10);
    for (float t = 0; t <= 1.0f; t += 0.05f)
        EXPECT_NEAR(evaluateCurve(curve, 0, 0, 1, 10, t), evaluateCurve(solved, 0, 0, 1, 10, t), 0.12f) << t;
}

TEST(IgnoredFeatures, PhysicsConstraintsAreCountedNotApplied)
{
    auto data = readJson(R"({"skeleton": {"spine": "4.2.10"}, "bones": [{"name": "root"}],
                             "physics": [{"name": "a", "bone": "root"}, {"name": "b", "bone": "root"}]})");
    ASSERT_TRUE(data);
    // Two constraints of one kind give a single entry whose count is 2, not two entries.
    ASSERT_EQ(data->ignoredFeatures.size(), 1u);
    EXPECT_EQ(data->ignoredFeatures[0].first, "physics constraints");
    EXPECT_EQ(data->ignoredFeatures[0].second, 2);
}

} // namespace
