// The node-building, skeleton, sound and press-effect helpers, one table of
// the cases they must get right.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <functional>
#include <string>

#include "common/DesignSpace.h"
#include "common/FormattedText.h"
#include "common/Globals.h"
#include "common/NodeHelpers.h"
#include "common/PhysicsHelpers.h"
#include "common/PropTable.h"
#include "common/SkeletonHelpers.h"
#include "common/TapHelpers.h"
#include "harness/harness.h"
#include "platform/actions.h"
#include "platform/layer.h"
#include "platform/scene.h"
#include "tests/game/common_test_skeleton.h"

using namespace lumen;
using plumtuft::test::HarnessTest;

namespace {

// Declared ahead because each breaks a circle: the case row below takes a HelperTest& in its
// function, while the fixture names HelperCase as its parameter type.
class HelperTest;

// One row of the table: a name and the check to run. The check gets the live fixture, so a row can
// use the scene, layer, log and clock that SetUp has just made fresh for it.
struct HelperCase {
    const char* name;
    std::function<void(HelperTest&)> check;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// HelperCase. Without it a failing row would be printed as the raw bytes of the struct.
void PrintTo(const HelperCase& c, std::ostream* out)
{
    *out << c.name;
}

// Fixture shared by all rows. Its members are public because the checks are plain lambdas outside
// the class and reach them through the reference they are given.
class HelperTest : public HarnessTest, public ::testing::WithParamInterface<HelperCase> {
public:
    // Each row starts with no skeleton data left from an earlier test, then gets a new scene that
    // is already running. The layer is the parent most checks build under, and the time-based ones
    // need it inside the running scene for actions and particles to advance.
    void SetUp() override
    {
        common_test::forgetCachedSkeletons();
        HarnessTest::SetUp();
        scene = Scene::create();
        layer = Layer::create();
        scene->addChild(layer);
        run(scene);
    }

    // Changes the design resolution, which is what the scale helpers are expected to follow. Call
    // it before building nodes, since a helper puts the factors on a node at the moment it creates
    // it.
    void setWindow(float width, float height)
    {
        director()->getOpenGLView()->setDesignResolutionSize(width, height, ResolutionPolicy::EXACT_FIT);
    }

    // Writes the small test skeleton to the writable directory and loads it at scale 1. The layer
    // holds the node, so the plain pointer stays good as long as the layer keeps its child.
    SkeletonAnimation* skeleton()
    {
        auto files = common_test::writeSkeleton(writableDir(), "helper");
        SkeletonAnimation* node = SkeletonAnimation::createWithJsonFile(files.json, files.atlas, 1);
        layer->addChild(node);
        return node;
    }

    // The slot name must exist in the test skeleton, because the lookup result is used at once.
    // Shown slots read 1 and hidden ones 0.
    float alpha(SkeletonAnimation* node, const std::string& slot) { return node->findSlot(slot)->getColor().a; }

    Scene* scene = nullptr;
    Layer* layer = nullptr;
};

// The one test body, run once for each row of kCases with a new fixture each time.
TEST_P(HelperTest, Behaves)
{
    GetParam().check(*this);
}

// Compares both axes, since the window factors can differ between x and y. A mismatch is reported
// at these lines, not at the caller, and the calling check goes on.
void expectScale(Node* node, float x, float y)
{
    EXPECT_FLOAT_EQ(node->getScaleX(), x);
    EXPECT_FLOAT_EQ(node->getScaleY(), y);
}

// The rows capture nothing and get all their state from the fixture argument, so they don't depend
// on each other's order. To add a case, add a row; the instantiation at the end picks it up.
const HelperCase kCases[] = {
    {"DesignFactorsFollowTheWindowShape",
     [](HelperTest& t) {
         // The longer side is measured against 1024 and the shorter against 768, so 768x1024 gives
         // 768/768 = 1 and 1024/1024 = 1. A square window counts both sides as long: 512/1024 =
         // 0.5 on each axis. The 2048x768 row shows that the axes are worked out separately.
         struct { float w, h, sx, sy; } windows[] = {
             {1024, 768, 1, 1}, {2048, 1536, 2, 2}, {768, 1024, 1, 1}, {384, 512, 0.5f, 0.5f},
             {2048, 768, 2, 1}, {512, 512, 0.5f, 0.5f},
         };
         for (auto w : windows) {
             t.setWindow(w.w, w.h);
             EXPECT_FLOAT_EQ(DesignScaleX(), w.sx) << w.w << "x" << w.h;
             EXPECT_FLOAT_EQ(DesignScaleY(), w.sy) << w.w << "x" << w.h;
             // The single factor is the mean of the two axes, so 2048x768 gives (2 + 1) / 2 = 1.5.
             EXPECT_FLOAT_EQ(DesignScale(), (w.sx + w.sy) / 2) << w.w << "x" << w.h;
         }
     }},
    {"SpriteUnderALayerAtTheDesignResolutionHasScaleOne",
     [](HelperTest& t) {
         // Leaves out the last argument, so this also pins the default z order of 0 checked below.
         Sprite* sprite = createSprite(t.layer, "indcator.png", Vec2(100, 200));
         expectScale(sprite, 1, 1);
         EXPECT_EQ(sprite->getPosition(), Vec2(100, 200));
         EXPECT_EQ(sprite->getParent(), t.layer);
         EXPECT_EQ(sprite->getLocalZOrder(), 0);
     }},
    {"SpriteUnderALayerTakesTheWindowFactors",
     [](HelperTest& t) {
         t.setWindow(2048, 768);
         // The wide window makes the axes differ: 2048/1024 = 2 and 768/768 = 1. A helper that
         // used the mean would give 1.5 on both and fail here.
         expectScale(createSprite(t.layer, "indcator.png", Vec2(1, 2), 7), 2, 1);
     }},
    {"SpriteUnderAPlainNodeOrASpriteKeepsScaleOne",
     [](HelperTest& t) {
         // With this window a layer's child would get scale 2, so the 1 expected below can come
         // only from the kind of parent.
         t.setWindow(2048, 1536);
         Node* plain = Node::create();
         t.layer->addChild(plain);
         // Uses the overload with separate x and y, while the next line uses the Vec2 one; both
         // must follow the same parent rule.
         Sprite* underNode = createSprite(plain, "indcator.png", 5, 6, 3);
         Sprite* underSprite = createSprite(underNode, "indcator.png", Vec2(7, 8), 4);
         expectScale(underNode, 1, 1);
         expectScale(underSprite, 1, 1);
         EXPECT_EQ(underNode->getPosition(), Vec2(5, 6));
         EXPECT_EQ(underNode->getLocalZOrder(), 3);
         EXPECT_EQ(underSprite->getLocalZOrder(), 4);
     }},
    {"LabelGetsItsAnchorZTagColourAndFactorsWhateverTheParent",
     [](HelperTest& t) {
         t.setWindow(2048, 1536);
         Node* plain = Node::create();
         t.layer->addChild(plain);
         // The cast gives both list entries the type Node*, without which the loop's list type
         // could not be deduced. Running the same checks under a layer and a plain node shows that
         // the parent's kind makes no difference for labels.
         for (Node* parent : {static_cast<Node*>(t.layer), plain}) {
             Label* label = createLabel(parent, "Hello", "fonts/DejaVuSans.ttf", 30, 40, 24, Color3B(10, 20, 30), 77);
             EXPECT_EQ(label->getParent(), parent);
             // The anchor is set above the middle, at 0.7 of the height, so the label's position
             // is not its centre.
             EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.7f));
             EXPECT_EQ(label->getLocalZOrder(), 1);
             EXPECT_EQ(label->getTag(), 77);
             EXPECT_EQ(label->getColor(), Color3B(10, 20, 30));
             EXPECT_EQ(label->getPosition(), Vec2(30, 40));
             EXPECT_EQ(label->getString(), "Hello");
             EXPECT_FLOAT_EQ(label->getFontSize(), 24);
             EXPECT_EQ(label->getDimensions(), Size::ZERO);
             EXPECT_EQ(label->getHorizontalAlignment(), TextHAlignment::LEFT);
             EXPECT_EQ(label->getVerticalAlignment(), TextVAlignment::TOP);
             // 2048/1024 and 1536/768 both give 2, also under the plain node, where a sprite would
             // have stayed at 1.
             expectScale(label, 2, 2);
         }
     }},
    {"StoppedParticleStaysAndEmitsNothingUntilReset",
     [](HelperTest& t) {
         t.setWindow(2048, 1536);
         // The first flag creates the system stopped and the second asks for removal when it is
         // done. The doubled window is there to show that particles, unlike sprites under a layer,
         // keep scale 1.
         ParticleSystemQuad* particle = AddParticle(t.layer, "eventPartical1.plist", Vec2(300, 200), true, false, 12);
         EXPECT_EQ(particle->getParent(), t.layer);
         EXPECT_EQ(particle->getLocalZOrder(), 12);
         EXPECT_EQ(particle->getPosition(), Vec2(300, 200));
         expectScale(particle, 1, 1);
         // A full second is time enough for a running emitter to show particles, so a count of 0
         // means it really was stopped. It also shows that a stopped system is not taken for a
         // finished one and removed.
         t.advanceSeconds(1);
         EXPECT_EQ(particle->getParticleCount(), 0);
         EXPECT_EQ(particle->getParent(), t.layer);
         // A reset starts the stopped system, and a few frames later it must have live particles.
         particle->resetSystem();
         t.advance(5);
         EXPECT_GT(particle->getParticleCount(), 0);
     }},
    {"RemoveWhenDoneParticleLeavesItsParentOnceFinished",
     [](HelperTest& t) {
         // The references keep both systems alive after a removal, so their parent can still be
         // read. Without one, the system that leaves the layer could be freed before the check.
         RefPtr<ParticleSystemQuad> removing(AddParticle(t.layer, "eventPartical1.plist", Vec2(1, 1), false, true, 0));
         RefPtr<ParticleSystemQuad> staying(AddParticle(t.layer, "eventPartical1.plist", Vec2(1, 1), false, false, 0));
         t.advance(5);
         // Proves that the system did emit before it left, so the later removal is not that of an
         // effect that never started.
         EXPECT_GT(removing->getParticleCount(), 0);
         // Long enough for this effect to run out. Both systems end, and the removal flag alone
         // decides which one leaves the layer.
         t.advanceSeconds(3);
         EXPECT_EQ(removing->getParent(), nullptr);
         EXPECT_EQ(staying->getParent(), t.layer);
         EXPECT_TRUE(staying->isFinished());
     }},
    {"WallIsAStaticBoxInMetres",
     [](HelperTest&) {
         b2World world(b2Vec2(0, -10));
         // The arguments after the world are half width, half height, x and y in points, at 32
         // points to the metre. So 512/32 = 16 m for x, and 160/32 = 5 m on each side of the
         // centre makes the wall 10 m wide.
         b2Body* wall = AddWall(&world, 160, 50, 512, 0);
         EXPECT_EQ(wall->GetType(), b2_staticBody);
         EXPECT_FLOAT_EQ(wall->GetPosition().x, 16);
         EXPECT_FLOAT_EQ(wall->GetPosition().y, 0);
         EXPECT_FLOAT_EQ(wall->GetAngle(), 0);
         EXPECT_TRUE(wall->IsSleepingAllowed());
         // Asked for awake; Box2D keeps static bodies out of the awake set.
         EXPECT_FALSE(wall->IsAwake());
         EXPECT_TRUE(wall->IsEnabled());
         EXPECT_FLOAT_EQ(wall->GetGravityScale(), 1);
         EXPECT_FLOAT_EQ(wall->GetLinearDamping(), 0);
         EXPECT_FLOAT_EQ(wall->GetAngularDamping(), 0);
         b2Fixture* fixture = wall->GetFixtureList();
         ASSERT_NE(fixture, nullptr);
         // One fixture makes up the whole wall, so the checks below cover all of its shape and
         // material.
         EXPECT_EQ(fixture->GetNext(), nullptr);
         EXPECT_FLOAT_EQ(fixture->GetFriction(), 1.0f);
         EXPECT_FLOAT_EQ(fixture->GetRestitution(), 0.1f);
         EXPECT_FLOAT_EQ(fixture->GetDensity(), 1.0f);
         EXPECT_FALSE(fixture->IsSensor());
         // These are Box2D's default filter values: category 1 and a full mask let the wall
         // collide with any fixture whose own mask accepts category 1.
         EXPECT_EQ(fixture->GetFilterData().categoryBits, 1);
         EXPECT_EQ(fixture->GetFilterData().maskBits, 0xFFFF);
         EXPECT_EQ(fixture->GetFilterData().groupIndex, 0);
         b2AABB box = fixture->GetAABB(0);
         // 10 m wide, 3.125 m high, less Box2D's skin radius round polygons.
         EXPECT_NEAR(box.upperBound.x - box.lowerBound.x, 10.0f, 0.05f);
         // Twice the half height: 2 * 50/32 = 3.125 m.
         EXPECT_NEAR(box.upperBound.y - box.lowerBound.y, 3.125f, 0.05f);
         // The centre can be held to a much tighter limit than the size, because the skin is equal
         // on opposite sides and cancels out in the mean.
         EXPECT_NEAR((box.upperBound.x + box.lowerBound.x) / 2, 16.0f, 1e-4f);
         EXPECT_NEAR((box.upperBound.y + box.lowerBound.y) / 2, 0.0f, 1e-4f);
     }},
    {"IntersectOnADirectChildUsesTheScaledRotatedBoundingBox",
     [](HelperTest& t) {
         // A 100 point square centred on (200, 200) covers 150 to 250 on both axes. So (250, 250)
         // is its very corner and counts as inside, while x = 290 lies outside.
         Node* node = Node::create();
         node->setContentSize(Size(100, 100));
         node->setAnchorPoint(Vec2(0.5f, 0.5f));
         node->setPosition(Vec2(200, 200));
         t.layer->addChild(node);
         EXPECT_TRUE(isObjectIntersect(Vec2(250, 250), node, t.layer));
         EXPECT_FALSE(isObjectIntersect(Vec2(290, 200), node, t.layer));
         // Doubling the scale widens the box to 100..300, which now takes in 290.
         node->setScale(2);
         EXPECT_TRUE(isObjectIntersect(Vec2(290, 290), node, t.layer));
         EXPECT_TRUE(isObjectIntersect(Vec2(300, 300), node, t.layer)); // the edge counts
         node->setScale(1);
         // Turned by 45 degrees, the square's bounding box reaches 50 * 1.414 = 70.7 from the
         // centre, to about 270.7. The point at 265 is inside that but outside the unrotated edge
         // at 250.
         node->setRotation(45);
         EXPECT_TRUE(isObjectIntersect(Vec2(265, 200), node, t.layer));
     }},
    {"IntersectOnADeeperNodeUsesItsUnscaledSizeRoundTheConvertedPosition",
     [](HelperTest& t) {
         // The node sits at (100 + 20, 50 + 30) = (120, 80) in the layer. With 40 points of
         // unscaled size centred there, the box is 100..140 by 60..100, edges included.
         Node* middle = Node::create();
         middle->setPosition(Vec2(100, 50));
         t.layer->addChild(middle);
         Node* node = Node::create();
         node->setContentSize(Size(40, 40));
         node->setAnchorPoint(Vec2(0, 0)); // ignored: the box is centred
         node->setPosition(Vec2(20, 30));
         // The scale and rotation are there to be ignored. If the tripled size were used, the box
         // would reach at least 60 points each way and (150, 110) below would wrongly count as a
         // hit.
         node->setScale(3);
         node->setRotation(30);
         middle->addChild(node);
         EXPECT_TRUE(isObjectIntersect(Vec2(120, 80), node, t.layer));
         EXPECT_TRUE(isObjectIntersect(Vec2(140, 100), node, t.layer));
         EXPECT_TRUE(isObjectIntersect(Vec2(100, 60), node, t.layer));
         // One point past the right edge at 140 while y is at the centre, so this miss depends on
         // x alone.
         EXPECT_FALSE(isObjectIntersect(Vec2(141, 80), node, t.layer));
         EXPECT_FALSE(isObjectIntersect(Vec2(150, 110), node, t.layer));
     }},
    {"FormattedTextHoldsTheValueUntilTheFrameEnds",
     [](HelperTest&) {
         // Drops objects left over from set-up first; otherwise their release in the second clear
         // would upset the count.
         AutoreleasePool::getInstance().clear();
         long before = Ref::liveCount();
         EXPECT_STREQ(getFormatedString("%d", 7), "7");
         EXPECT_STREQ(getFormatedString("Food_Item_%d", 12), "Food_Item_12");
         EXPECT_STREQ(getFormatedString("%03d%%", 5), "005%");
         // One live object per call, held by the autorelease pool. The returned text is good until
         // the pool is cleared, so a caller that needs it longer must copy it.
         EXPECT_EQ(Ref::liveCount(), before + 3);
         AutoreleasePool::getInstance().clear();
         EXPECT_EQ(Ref::liveCount(), before);
     }},
    {"FormatMustHoldExactlyOneIntConversion",
     [](HelperTest&) {
         // These are checked while compiling, so a wrong result stops the build instead of failing
         // at run time. The second argument is the length without the closing zero: 2 for "%d".
         static_assert(IntFormat::hasOneIntConversion("%d", 2));
         static_assert(IntFormat::hasOneIntConversion("Sparkle %d.mp3", 14));
         // Flags, width and precision are allowed between the percent sign and the conversion
         // letter.
         static_assert(IntFormat::hasOneIntConversion("%-5.2x", 6));
         static_assert(!IntFormat::hasOneIntConversion("%s", 2));
         static_assert(!IntFormat::hasOneIntConversion("%d%d", 4));
         // A doubled percent sign prints one and takes no argument, so the number of int
         // conversions here is 0, not 1.
         static_assert(!IntFormat::hasOneIntConversion("100%%", 5));
         // The l modifier asks for a long, which does not match the int that is passed.
         static_assert(!IntFormat::hasOneIntConversion("%ld", 3));
         static_assert(!IntFormat::hasOneIntConversion("%", 1));
     }},
    {"HideSlotSubStrHidesEveryCapVariantAndLogsEachSlot",
     [](HelperTest& t) {
         SkeletonAnimation* node = t.skeleton();
         // Cleared after the skeleton is built, so the counts below see just the lines of the call
         // under test.
         t.clearLog();
         HideSlotSubStr(node, "Dressup/Cap");
         EXPECT_EQ(t.alpha(node, "Dressup/Cap/1"), 0);
         EXPECT_EQ(t.alpha(node, "Dressup/Cap/2"), 0);
         EXPECT_EQ(t.alpha(node, "Dressup/Cap/10"), 0);
         EXPECT_EQ(t.alpha(node, "Dressup/Eye/1"), 1);
         EXPECT_EQ(t.alpha(node, "Body"), 1);
         int slots = int(node->getSlotsData().size());
         // The searched text is logged once for each slot looked at, match or not, so the count
         // equals the number of slots.
         EXPECT_EQ(t.logCount("Str Dressup/Cap"), slots);
         EXPECT_EQ(t.logCount("Slot Body"), 1);
         // Keeps just the lines that begin with "Hidden ", as the call also logs the searched text
         // and the slot names. The numbers are positions in the slot list; the jump from 2 to 6
         // shows that the search goes on past slots that do not match.
         std::vector<std::string> hidden;
         for (const auto& line : t.logLines())
             if (line.rfind("Hidden ", 0) == 0)
                 hidden.push_back(line);
         EXPECT_EQ(hidden, (std::vector<std::string>{"Hidden 1", "Hidden 2", "Hidden 6"}));
     }},
    {"HideSlotSubStrOfTheEyeFamilyAlsoHidesTheSecondEyes",
     [](HelperTest& t) {
         SkeletonAnimation* node = t.skeleton();
         HideSlotSubStr(node, "Dressup/Eye");
         EXPECT_EQ(t.alpha(node, "Dressup/Eye/1"), 0);
         // "Dressup/Eye/1_2" contains the searched text as well, so a family name takes its second
         // parts with it.
         EXPECT_EQ(t.alpha(node, "Dressup/Eye/1_2"), 0);
         EXPECT_EQ(t.alpha(node, "Dressup/Cap/1"), 1);
     }},
    {"HideSlotSubStrOfAnEmptyTextHidesEverySlot",
     [](HelperTest& t) {
         SkeletonAnimation* node = t.skeleton();
         // An empty text is found in any name, so this call works as hide-all; the show case below
         // uses it that way.
         HideSlotSubStr(node, "");
         for (const SlotData& slot : node->getSlotsData())
             EXPECT_EQ(t.alpha(node, slot.name), 0) << slot.name;
     }},
    {"ShowSlotSubStrShowsMatchesAndLogsTheirIndexes",
     [](HelperTest& t) {
         SkeletonAnimation* node = t.skeleton();
         // Hides everything first, as slots start at alpha 1 and showing them would otherwise
         // change nothing visible.
         HideSlotSubStr(node, "");
         t.clearLog();
         ShowSlotSubStr(node, "Dressup/Eye");
         EXPECT_EQ(t.alpha(node, "Dressup/Eye/1"), 1);
         EXPECT_EQ(t.alpha(node, "Dressup/Eye/1_2"), 1);
         EXPECT_EQ(t.alpha(node, "Body"), 0);
         // Compares the whole log: showing writes a line for each match and nothing for the other
         // slots, unlike hiding.
         EXPECT_EQ(t.logLines(), (std::vector<std::string>{"show 3", "show 4"}));
     }},
    {"ShowSlotAfterHideSlotRestoresAlphaButNotTheTint",
     [](HelperTest& t) {
         SkeletonAnimation* node = t.skeleton();
         Slot* dirt = node->findSlot("Dirt");
         // Three different channel values, so a swapped or reset channel would be noticed. Each is
         // exact in binary, which allows the plain equality checks below.
         dirt->setColor(Color4F(0.5f, 0.25f, 0.75f, 1));
         HideSlot(node, "Dirt");
         EXPECT_EQ(dirt->getColor().a, 0);
         EXPECT_EQ(dirt->getColor().r, 0.5f);
         ShowSlot(node, "Dirt");
         EXPECT_EQ(dirt->getColor().a, 1);
         EXPECT_EQ(dirt->getColor().r, 0.5f);
         EXPECT_EQ(dirt->getColor().g, 0.25f);
         EXPECT_EQ(dirt->getColor().b, 0.75f);
         EXPECT_EQ(t.alpha(node, "Body"), 1);
     }},
    {"SlotNamesAreExactAndUnknownOnesChangeNothing",
     [](HelperTest& t) {
         SkeletonAnimation* node = t.skeleton();
         // One name with the wrong case, one that is just the start of real names and one text
         // found nowhere. The single-slot helper must not fall back on partial matching the way
         // the SubStr one does.
         HideSlot(node, "dirt");
         HideSlot(node, "Dressup/Cap");
         HideSlotSubStr(node, "No such text");
         for (const SlotData& slot : node->getSlotsData())
             EXPECT_EQ(t.alpha(node, slot.name), 1) << slot.name;
     }},
    {"AnimationDurationIsExactCaseSensitiveAndZeroWhenAbsent",
     [](HelperTest& t) {
         SkeletonAnimation* node = t.skeleton();
         // Doubling the playback speed must not halve the result: the duration comes from the
         // skeleton data, not from how fast the node plays it.
         node->setTimeScale(2);
         EXPECT_FLOAT_EQ(GetAnimationDuration(node, "Idle"), 1.0f);
         EXPECT_FLOAT_EQ(GetAnimationDuration(node, "Walk"), 0.5f);
         EXPECT_EQ(GetAnimationDuration(node, "idle"), 0.0f);
         // An unknown name gives 0, so a caller that waits for this long goes on at once.
         EXPECT_EQ(GetAnimationDuration(node, "Run"), 0.0f);
     }},
    {"TapEffectEndsAtTheDesignScaleFromAnyScaleAndLeavesOtherActions",
     [](HelperTest& t) {
         Node* node = Node::create();
         node->setScale(0.3f);
         t.layer->addChild(node);
         // Two seconds is longer than the whole check, so this move must still be running at the
         // end. It would be gone if the effect stopped all the node's actions.
         node->runAction(MoveBy::create(2, Vec2(100, 0)));
         TapEffect(node);
         t.advanceSeconds(0.2);
         EXPECT_GT(node->getScaleX(), 0.3f);
         // Brings the total to 0.45 s, by when the effect has ended. The window is unchanged, so
         // the design scale it settles on is 1, not the 0.3 it began with.
         t.advanceSeconds(0.25);
         EXPECT_FLOAT_EQ(node->getScaleX(), 1);
         EXPECT_FLOAT_EQ(node->getScaleY(), 1);
         // Just the move is left: the effect's own action has finished and been taken off.
         EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
     }},
    {"ScaleInOutEffectOnceIsAnUneasedPulseTagged5556",
     [](HelperTest& t) {
         Node* node = Node::create();
         // Starts far from 1 to show that the pulse ends at 1 instead of returning to the scale it
         // found.
         node->setScale(2);
         t.layer->addChild(node);
         ScaleInOutEffectOnce(node);
         EXPECT_NE(node->getActionByTag(5556), nullptr);
         // Twelve frames of 1/60 s make 0.2 s; the extra frame just starts the action without
         // moving it on.
         t.advance(13); // 0.2 s: the first half has run
         EXPECT_NEAR(node->getScaleX(), 1.1f, 1e-4f);
         t.advanceSeconds(0.25);
         EXPECT_FLOAT_EQ(node->getScaleX(), 1);
         EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
     }},
    {"TapSoundsPlayTheirEffectsOnceAtPitchOne",
     [](HelperTest& t) {
         TapSound();
         TapButtonSound();
         const auto& calls = t.audioLog().calls();
         // Stops here on a wrong count, since each sound must make exactly one call. The loop
         // below then checks both calls.
         ASSERT_EQ(calls.size(), 2u);
         EXPECT_EQ(t.audioLog().effectsPlayed("Other button.mp3"), 1);
         EXPECT_EQ(t.audioLog().effectsPlayed("Tap Button.mp3"), 1);
         for (const AudioCall& call : calls) {
             EXPECT_EQ(call.kind, "playEffect");
             EXPECT_FALSE(call.loop);
             EXPECT_FLOAT_EQ(call.value, 1.0f);
         }
     }},
    {"PropRowsAreBuiltInTableOrderAtTheirEdgeOverTheDesignScale",
     [](HelperTest& t) {
         // The inset is a global that other tests share, so its old value is kept to be put back.
         const int inset = I5_Width;
         I5_Width = 132;
         t.setWindow(2048, 768);
         Sprite* middle = nullptr;
         Sprite* left = nullptr;
         Sprite* right = nullptr;
         // Each row holds the address of the pointer to fill in, so the pointers must outlive the
         // build. The first row gives no edge, z, scale or anchor and so also checks their
         // defaults.
         const PropRow rows[] = {
             {&middle, "indcator.png", {100, 200}},
             {&left, "General_shadow.png", {100, 300}, PropEdge::Left, 3},
             {&right, "indcator.png", {900, 400}, PropEdge::Right, 2, 0.5f, {0.5f, 0}},
         };
         BuildProps(t.layer, rows);
         // Put back before the first ASSERT, which returns from the check on failure and would
         // leave 132 behind for later tests.
         I5_Width = inset;
         ASSERT_TRUE(middle && left && right);
         EXPECT_EQ(t.layer->getChildrenCount(), 3u);
         // Order of arrival decides which of two siblings with equal z is drawn on top, so the
         // table order is also the drawing order.
         EXPECT_LT(middle->getOrderOfArrival(), left->getOrderOfArrival());
         EXPECT_LT(left->getOrderOfArrival(), right->getOrderOfArrival());
         EXPECT_EQ(middle->getPosition(), Vec2(100, 200));
         // A left prop moves outwards by the inset, to -32, and a right one to 1032. The inset is
         // added as it stands, not multiplied by the window factor of 2.
         EXPECT_EQ(left->getPosition(), Vec2(100 - 132, 300));
         EXPECT_EQ(right->getPosition(), Vec2(900 + 132, 400));
         EXPECT_EQ(left->getFileName(), "General_shadow.png");
         EXPECT_EQ(left->getLocalZOrder(), 3);
         EXPECT_EQ(right->getLocalZOrder(), 2);
         expectScale(middle, 2, 1);
         // The row's 0.5 multiplies the window factors: 2 * 0.5 = 1 across and 1 * 0.5 = 0.5 up.
         expectScale(right, 1, 0.5f);
         EXPECT_EQ(middle->getAnchorPoint(), Vec2(0.5f, 0.5f));
         EXPECT_EQ(right->getAnchorPoint(), Vec2(0.5f, 0));
     }},
    {"PropRowOnASpriteScalesFromOne",
     [](HelperTest& t) {
         t.setWindow(2048, 1536);
         Sprite* base = createSprite(t.layer, "indcator.png", Vec2(1, 2));
         Sprite* onBase = nullptr;
         // The macro takes onBase by reference, so the comparison reads it after MakeProp has
         // filled it in. The returned sprite and the stored one must be the same.
         EXPECT_EQ(MakeProp(base, {&onBase, "indcator.png", {7, 8}, PropEdge::None, -1, 0.8f}), onBase);
         ASSERT_NE(onBase, nullptr);
         EXPECT_EQ(onBase->getParent(), base);
         EXPECT_EQ(onBase->getLocalZOrder(), -1);
         // The window factor is 2, but a sprite's child starts from 1, so 1 * 0.8 remains.
         expectScale(onBase, 0.8f, 0.8f);
     }},
};

// The row's name replaces the default index in the test name. GoogleTest needs these names to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Helpers, HelperTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HelperCase>& info) { return info.param.name; });

} // namespace
