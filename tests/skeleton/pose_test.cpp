// World transforms of bones and keyframe curves, checked by hand-worked numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/skeleton/skeleton.h"
#include "skeleton_test_util.h"

using namespace lumen;
using skeleton_test::readJson;

namespace {

// root at (10, 20) turned 90 degrees; arm 100 along the root's x, stretched
// 2 along its own x; hand 50 along the arm's x, turned 30 degrees.
const char* kChain = R"({
  "skeleton": {"spine": "3.8.99"},
  "bones": [
    {"name": "root", "x": 10, "y": 20, "rotation": 90},
    {"name": "arm", "parent": "root", "x": 100, "scaleX": 2},
    {"name": "hand", "parent": "arm", "x": 50, "rotation": 30},
    {"name": "pin", "parent": "root", "x": 100, "rotation": 15, "transform": "onlyTranslation"}
  ]
})";

// The world position is the parent's matrix applied to the local position, plus the parent's own
// world position. The skeleton's constructor already computes this, so no update call comes before
// the reads.
TEST(BoneWorldTransform, ChildFollowsParentRotation)
{
    auto data = readJson(kChain);
    ASSERT_TRUE(data);
    Skeleton s(data.get());
    Bone* arm = s.findBone("arm");
    // The root's x axis points up: (100, 0) lands at (10, 20 + 100).
    EXPECT_NEAR(arm->worldX, 10, 1e-4);
    EXPECT_NEAR(arm->worldY, 120, 1e-4);
    // The arm has no rotation of its own, so its 90 degrees are the root's.
    EXPECT_NEAR(arm->getWorldRotationX(), 90, 1e-4);
    EXPECT_NEAR(arm->getWorldScaleX(), 2, 1e-5);
    // A stretch along the bone's own x leaves its y axis at length 1.
    EXPECT_NEAR(arm->getWorldScaleY(), 1, 1e-5);
}

// An uneven parent scale bends a child's angle as well as its length, so world rotation is not the
// sum of the local ones.
TEST(BoneWorldTransform, GrandchildTakesParentScaleAlongItsAxis)
{
    auto data = readJson(kChain);
    Skeleton s(data.get());
    Bone* hand = s.findBone("hand");
    // 50 along the arm's x, which is twice as long and points up: (10, 120 + 100).
    EXPECT_NEAR(hand->worldX, 10, 1e-4);
    EXPECT_NEAR(hand->worldY, 220, 1e-4);
    // x axis: arm matrix [0 -1; 2 0] times (cos 30, sin 30) = (-0.5, 1.7320508).
    EXPECT_NEAR(hand->a, -0.5, 1e-5);
    EXPECT_NEAR(hand->c, 1.7320508, 1e-5);
    // Adding the angles would give 90 + 30 = 120. The arm's stretch pulls the axis towards the
    // arm's direction, and the angle of (-0.5, 1.7320508) is 106.1.
    EXPECT_NEAR(hand->getWorldRotationX(), 106.102114, 1e-3);
    // The length of that axis: sqrt(0.25 + 3) = 1.8027756, between 1 and the arm's 2 because the
    // hand lies at a slant to the stretch.
    EXPECT_NEAR(hand->getWorldScaleX(), 1.8027756, 1e-5);
}

// The parent's matrix still places the pin, so it lands at (10, 120) just as the arm does. Its
// axes ignore the parent, which leaves 15 degrees instead of 105.
TEST(BoneWorldTransform, OnlyTranslationIgnoresParentTurn)
{
    auto data = readJson(kChain);
    Skeleton s(data.get());
    Bone* pin = s.findBone("pin");
    EXPECT_NEAR(pin->worldX, 10, 1e-4);
    EXPECT_NEAR(pin->worldY, 120, 1e-4);
    EXPECT_NEAR(pin->getWorldRotationX(), 15, 1e-4);
}

// The scale given to the reader changes lengths only, so a skeleton read at half size keeps its
// proportions and angles.
TEST(BoneWorldTransform, ReaderScaleMultipliesPositionsNotScales)
{
    auto data = readJson(kChain, 0.5f);
    Skeleton s(data.get());
    Bone* hand = s.findBone("hand");
    EXPECT_NEAR(hand->worldX, 5, 1e-4);
    // All local positions are halved: the root is at y 10, the arm 50 further and the hand 25
    // along an axis of length 2, so 10 + 50 + 50 = 110.
    EXPECT_NEAR(hand->worldY, 110, 1e-4);
    EXPECT_NEAR(hand->getWorldScaleX(), 1.8027756, 1e-5);
}

TEST(BoneWorldTransform, PosedLocalValuesMoveChildren)
{
    auto data = readJson(kChain);
    Skeleton s(data.get());
    // Writing a local value does not move anything by itself. World values stay as they were until
    // updateWorldTransform is called.
    s.findBone("root")->rotation = 0;
    s.updateWorldTransform();
    EXPECT_NEAR(s.findBone("arm")->worldX, 110, 1e-4);
    EXPECT_NEAR(s.findBone("arm")->worldY, 20, 1e-4);
    // With the root unturned the chain lies along x: 10 + 100 puts the arm at 110, and 50 along
    // its doubled axis puts the hand at 210.
    EXPECT_NEAR(s.findBone("hand")->worldX, 210, 1e-4);
}

// ---- keyframe curves: one bone, keys at 0 (value 0) and 1 (value 100) ----------

struct CurveCase {
    const char* behaviour;
    // Goes into the json's "spine" field and so decides which key format and curve rules apply.
    // One row leaves it empty.
    const char* version;
    const char* timeline; // "rotate" keys, or a "translate" timeline when it starts with {
    float time;
    // Serves two meanings, chosen by the first character of the timeline: degrees for a bare key
    // list, x for a timeline object.
    float expectRotation; // or translate x
    float expectY;        // translate y (ignored for rotate)
};

// A case as a test line names it.
void PrintTo(const CurveCase& c, std::ostream* os)
{
    *os << (c.behaviour ? c.behaviour : "null");
}

// Rows with the same keys but another version or time belong together. 170 to -170 at the middle
// gives 180 under 3.8.99 and 0 under 4.1.23, and a stepped key gives 0 at 0.99 but 100 at exactly
// 1. In the 4.x rows the curve numbers are times and values, in the 3.x rows they are fractions of
// the span, so the shared 3.x curve gives 12.5 of 100 and 25 of 200.
const CurveCase kCurveCases[] = {
    {"LinearAtQuarter", "3.8.99", R"([{"time":0,"angle":0},{"time":1,"angle":100}])", 0.25f, 25, 0},
    {"LinearWithoutTimeIsZero", "3.8.99", R"([{"angle":0},{"time":1,"angle":100}])", 0.5f, 50, 0},
    {"SteppedHoldsUntilNextKey", "3.8.99", R"([{"time":0,"angle":0,"curve":"stepped"},{"time":1,"angle":100}])",
     0.99f, 0, 0},
    {"SteppedReachesNextKey", "3.8.99", R"([{"time":0,"angle":0,"curve":"stepped"},{"time":1,"angle":100}])", 1.0f,
     100, 0},
    // x(s) = s for control times 1/3 and 2/3; values 0 and 0 give y = s^3: 0.125 at the middle.
    {"NormalisedBezierArray", "3.6.53",
     R"([{"time":0,"angle":0,"curve":[0.3333333,0,0.6666667,0]},{"time":1,"angle":100}])", 0.5f, 12.5f, 0},
    {"NormalisedBezierCurveAndC2C3C4", "3.8.99",
     R"([{"time":0,"angle":0,"curve":0.3333333,"c3":0.6666667,"c4":0},{"time":1,"angle":100}])", 0.5f, 12.5f, 0},
    {"AbsoluteBezier4x", "4.1.23",
     R"([{"time":0,"value":0,"curve":[0.3333333,0,0.6666667,0]},{"time":1,"value":100}])", 0.5f, 12.5f, 0},
    {"ValueKeyWithoutVersion", "",
     R"([{"time":0,"value":0},{"time":1,"value":100}])", 0.75f, 75, 0},
    {"BeforeFirstKeyKeepsSetupPose", "3.8.99", R"([{"time":0.5,"angle":30},{"time":1,"angle":100}])", 0.25f, 0, 0},
    {"AfterLastKeyHoldsIt", "3.8.99", R"([{"time":0,"angle":0},{"time":1,"angle":100}])", 5.0f, 100, 0},
    // 3.x turns the short way: 170 to -170 passes 180.
    {"ThreeXRotationTakesShortWay", "3.8.99", R"([{"time":0,"angle":170},{"time":1,"angle":-170}])", 0.5f, 180, 0},
    {"FourXRotationIsPlain", "4.1.23", R"([{"time":0,"value":170},{"time":1,"value":-170}])", 0.5f, 0, 0},
    // One bezier per channel: x as above (12.5), y with control values 100, 100: 87.5.
    {"PerChannelBezier4x", "4.1.23",
     R"({"translate":[{"time":0,"x":0,"y":0,"curve":[0.3333333,0,0.6666667,0,0.3333333,100,0.6666667,100]},{"time":1,"x":100,"y":100}]})",
     0.5f, 12.5f, 87.5f},
    {"SharedNormalisedBezier3x", "3.8.99",
     R"({"translate":[{"time":0,"x":0,"y":0,"curve":[0.3333333,0,0.6666667,0]},{"time":1,"x":100,"y":200}]})", 0.5f,
     12.5f, 25},
};

class CurveTable : public ::testing::TestWithParam<CurveCase> {};

// Builds a whole skeleton file around the row's keys, so the reader's handling of the version is
// tested together with the curve evaluation.
TEST_P(CurveTable, GivesHandWorkedValue)
{
    const CurveCase& c = GetParam();
    // A bare key list is wrapped as a "rotate" timeline. A row that starts with a brace already
    // names its own timeline and is used unchanged.
    std::string timelines = c.timeline[0] == '{' ? std::string(c.timeline)
                                                 : std::string(R"({"rotate":)") + c.timeline + "}";
    // The four closing braces end, from the inside out, the bone map, animation "a", the animation
    // map and the document. A change to the nesting at the front needs the same change here.
    std::string json = std::string(R"({"skeleton":{"spine":")") + c.version +
                       R"("},"bones":[{"name":"root"}],"animations":{"a":{"bones":{"root":)" + timelines + "}}}}";
    std::string error;
    auto data = readJson(json, 1, &error);
    // The reader's error text goes into the failure message, since the json is assembled here and
    // cannot be looked up in a file.
    ASSERT_TRUE(data) << error;
    Skeleton s(data.get());
    // The animation is applied straight to a fresh skeleton, without an animation state. A time
    // before the first key therefore shows the setup value, 0, and not something left by an
    // earlier pose.
    data->animations[0]->apply(s, c.time);
    Bone* root = s.findBone("root");
    if (c.timeline[0] == '{') {
        EXPECT_NEAR(root->x, c.expectRotation, 2e-3);
        EXPECT_NEAR(root->y, c.expectY, 2e-3);
    } else {
        // Compares angles as directions: the remainder folds the difference into -180..180, so
        // -180 against an expected 180 differs by -360, which folds to 0.
        EXPECT_NEAR(std::remainder(root->rotation - c.expectRotation, 360.0f), 0, 2e-3) << root->rotation;
    }
}

// The behaviour text becomes part of the test's name, so it must be unique in the table and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Keys, CurveTable, ::testing::ValuesIn(kCurveCases),
                         [](const auto& info) { return std::string(info.param.behaviour); });

TEST(AnimationDuration, IsTheLargestKeyTimeOverAllTimelines)
{
    // The key times in "walk" all differ, so the result shows which timeline decided it: the event
    // at 2.5 beats the bone, slot and ik keys, the latest of which is at 1.75. The deform key at
    // 3.25 sits in its own animation because it would hide the event.
    auto data = readJson(R"({
      "bones": [{"name": "root"}, {"name": "t", "parent": "root"}],
      "slots": [{"name": "s", "bone": "root"}],
      "ik": [{"name": "x", "bones": ["root"], "target": "t"}],
      "skins": {"default": {"s": {"m": {"type": "mesh", "uvs": [0, 0, 1, 0, 1, 1], "vertices": [0, 0, 10, 0, 10, 10],
                                        "triangles": [0, 1, 2]}}}},
      "events": {"step": {}},
      "animations": {
        "walk": {
          "bones": {"root": {"rotate": [{"time": 0.5, "angle": 3}], "translate": [{"time": 1.25}]}},
          "slots": {"s": {"color": [{"time": 0.75, "color": "ff0000ff"}], "attachment": [{"time": 1.5, "name": null}]}},
          "events": [{"time": 2.5, "name": "step"}],
          "ik": {"x": [{"time": 1.75}]}
        },
        "still": {},
        "deformed": {"deform": {"default": {"s": {"m": [{"time": 3.25}]}}}}
      }
    })");
    ASSERT_TRUE(data);
    EXPECT_FLOAT_EQ(data->findAnimation("walk")->duration, 2.5f);
    // An animation without timelines is still read, with duration 0.
    EXPECT_FLOAT_EQ(data->findAnimation("still")->duration, 0.0f);
    EXPECT_FLOAT_EQ(data->findAnimation("deformed")->duration, 3.25f);
    // File order is kept.
    EXPECT_EQ(data->animations[0]->name, "walk");
    EXPECT_EQ(data->animations[2]->name, "deformed");
}

TEST(SlotTimelines, ColourAttachmentAndDrawOrderApply)
{
    // Slot "a" starts first in the draw order. Its offset of 2 moves it from index 0 to index 2,
    // and "b" and "c" close up in front of it.
    auto data = readJson(R"({
      "bones": [{"name": "root"}],
      "slots": [{"name": "a", "bone": "root", "attachment": "a"}, {"name": "b", "bone": "root"},
                {"name": "c", "bone": "root"}],
      "skins": {"default": {"a": {"a": {"width": 10, "height": 10}, "a2": {"width": 20, "height": 20}}}},
      "animations": {"x": {
        "slots": {"a": {"color": [{"time": 0, "color": "ffffffff"}, {"time": 1, "color": "00000000"}],
                        "attachment": [{"time": 0.5, "name": "a2"}]}},
        "drawOrder": [{"time": 0.5, "offsets": [{"slot": "a", "offset": 2}]}]
      }}
    })");
    ASSERT_TRUE(data);
    Skeleton s(data.get());
    const Animation& anim = *data->animations[0];
    // A quarter of the way from 1 to 0 the colour is 0.75. The attachment and draw order keys at
    // 0.5 have not been reached, so both still show the setup pose.
    anim.apply(s, 0.25f);
    EXPECT_NEAR(s.findSlot("a")->color.r, 0.75f, 1e-5);
    EXPECT_NEAR(s.findSlot("a")->color.a, 0.75f, 1e-5);
    EXPECT_EQ(s.findSlot("a")->getAttachmentName(), "a");
    EXPECT_EQ(s.getDrawOrder()[0]->getName(), "a");
    // A key takes effect at exactly its own time, not just after it.
    anim.apply(s, 0.5f);
    EXPECT_EQ(s.findSlot("a")->getAttachmentName(), "a2");
    // A matching name is not enough: "a2" must also have been found in the default skin, or there
    // would be nothing to draw.
    ASSERT_NE(s.findSlot("a")->getAttachment(), nullptr);
    EXPECT_EQ(s.getDrawOrder()[0]->getName(), "b");
    EXPECT_EQ(s.getDrawOrder()[1]->getName(), "c");
    EXPECT_EQ(s.getDrawOrder()[2]->getName(), "a");
}

} // namespace

namespace {

TEST(SlotTimelines, TintBlackKeysPlayTheirLightColour)
{
    // 4.x two-colour keys carry one bezier per channel for all seven channels.
    std::string curve = "[";
    // Four numbers per channel, 28 in all: four light channels, then three dark ones. The comma
    // goes in front of all groups but the first, which keeps the array valid json.
    for (int c = 0; c < 7; ++c)
        curve += std::string(c ? "," : "") + "0.3333333,1,0.6666667,0";
    curve += "]";
    std::string error;
    auto data = readJson(R"({"skeleton":{"spine":"4.1.23"},"bones":[{"name":"root"}],
      "slots":[{"name":"s","bone":"root"}],
      "animations":{"tint":{"slots":{"s":{"rgba2":[
        {"time":0,"light":"ffffffff","dark":"000000","curve":)" + curve + R"(},
        {"time":1,"light":"00000000","dark":"ffffff"}]}}}}})",
                         1, &error);
    ASSERT_TRUE(data) << error;
    Skeleton s(data.get());
    // Control times 1/3 and 2/3 make curve time equal to real time, so 0.5 s is also the middle of
    // the bezier. Only the light colour is checked, as that is what ends up in the slot's colour.
    data->animations[0]->apply(s, 0.5f);
    // Control values 1 and 0 from 1 down to 0: 0.125 + 0.375 = 0.5 at the middle.
    EXPECT_NEAR(s.findSlot("s")->color.r, 0.5f, 1e-3);
    EXPECT_NEAR(s.findSlot("s")->color.a, 0.5f, 1e-3);
}

} // namespace
