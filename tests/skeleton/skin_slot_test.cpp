// Slots, colours, skins (both file layouts) and attachment geometry.
#include <gtest/gtest.h>

#include <string>

#include "platform/skeleton/skeleton.h"
#include "skeleton_test_util.h"

using namespace lumen;
using skeleton_test::LogCapture;
using skeleton_test::readJson;
using skeleton_test::readPlaceholder;

namespace {

// Checks how a skeleton's slots, colours and skins behave at run time and what geometry its
// attachments give. The Cat tests share a fixture that reads the generated placeholder and builds
// a Skeleton on it; the others read inline JSON whose boxes and vertices can be worked out by
// hand. Setting a skin changes slot attachments, and getBounds and computeSlotGeometry then turn
// attachments and bone transforms into positions. A Skeleton is built from a plain pointer to its
// data, so the data must stay alive as long as the Skeleton is used.
class CatSlots : public ::testing::Test {
protected:
    void SetUp() override
    {
        data = readPlaceholder("Cat");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use skeleton
        // without checking it.
        ASSERT_TRUE(data);
        skeleton = std::make_unique<Skeleton>(data.get());
    }
    void TearDown() override
    {
        // The skeleton goes first because it was built on data, and the pool is cleared last, once
        // the fixture's own references are gone.
        skeleton.reset();
        data.reset();
        AutoreleasePool::getInstance().clear();
    }
    RefPtr<SkeletonData> data;
    std::unique_ptr<Skeleton> skeleton;
};

TEST_F(CatSlots, CatHasTheSlotsBonesAndSkinsTheGameNames)
{
    // Game code finds these slots by exact text, so a renamed slot shows up here by name and not
    // as a null pointer in the game.
    for (const char* slot : {"Dressup/Dress/1", "Dressup/Dress/8", "Dressup/Sleves/Left/3", "Dressup/Sleves/Right/8",
                             "Dressup/Cap/8", "Dressup/Bow/1", "Dressup/Eye/1", "Dressup/Eye/1_2", "Dressup/Eye/8_2",
                             "Dirt", "Fever", "Fever/red-part", "T_Injury", "Face_Injury", "injury-of-character",
                             "apron", "left-eye", "right-eye", "Char1_nose"})
        EXPECT_NE(skeleton->findSlot(slot), nullptr) << slot;
    for (const char* bone : {"bone2", "eye open shadow", "Body", "Tail"})
        EXPECT_NE(skeleton->findBone(bone), nullptr) << bone;
    // Skins are named by number, "1" to "9". A later test relies on "10" being absent.
    for (int k = 1; k <= 9; ++k)
        EXPECT_NE(data->findSkin(std::to_string(k)), nullptr) << k;
    for (const char* anim : {"Idle", "Walk_Sad", "Tap_6", "Angry_4", "Dance_13", "MN_3_get up", "Fever_Sad_NO"})
        EXPECT_NE(data->findAnimation(anim), nullptr) << anim;
}

TEST_F(CatSlots, FindSlotIsExactAndCaseSensitive)
{
    EXPECT_NE(skeleton->findSlot("Dressup/Cap/1"), nullptr);
    EXPECT_EQ(skeleton->findSlot("dressup/cap/1"), nullptr);
    // A name that is only the leading part of existing slot names must not match.
    EXPECT_EQ(skeleton->findSlot("Dressup/Cap"), nullptr);
    EXPECT_EQ(data->findAnimation("idle"), nullptr);
}

TEST_F(CatSlots, SlotsComeInSetupOrder)
{
    const auto& slots = skeleton->getSlots();
    ASSERT_EQ(slots.size(), data->slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i) {
        EXPECT_EQ(slots[i].getName(), data->slots[i].name);
        // The stored index must equal the slot's place in the list, or code that uses it to
        // address a slot would reach the wrong one.
        EXPECT_EQ(data->slots[i].index, int(i));
    }
    EXPECT_EQ(slots.front().getName(), "Body");
}

TEST_F(CatSlots, AlphaReadsBackExactlyAsSet)
{
    Slot* fever = skeleton->findSlot("Fever");
    // The expected value goes through the same float subtractions in the same order, so exact
    // equality is fair; computing 1 - 0.66 in one step could round differently. After two rounds
    // alpha is about 0.34, and one more 0.32 leaves about 0.02, on the other side of 0.2.
    float expected = 1.0f;
    fever->color.a = 1.0f;
    for (int i = 0; i < 2; ++i) {
        fever->color.a -= 0.32f;
        expected -= 0.32f;
        fever->color.a -= 0.01f;
        expected -= 0.01f;
        EXPECT_EQ(fever->color.a, expected);
    }
    EXPECT_GE(fever->color.a, 0.2f);
    fever->color.a -= 0.32f;
    EXPECT_LT(fever->color.a, 0.2f);
}

TEST_F(CatSlots, SettingASkinSwapsTheFurAndKeepsColours)
{
    Slot* body = skeleton->findSlot("Body");
    Slot* cap = skeleton->findSlot("Dressup/Cap/2");
    // Both colours differ from full white, so a setSkin that reset slots to their setup colours
    // would be caught.
    cap->color = Color4F(0.5f, 0.25f, 0.125f, 0);
    body->color.a = 0.68f;
    ASSERT_TRUE(skeleton->setSkin("2"));
    ASSERT_NE(body->getAttachment(), nullptr);
    EXPECT_EQ(body->getAttachment()->path, "Body_2");
    EXPECT_EQ(cap->color, Color4F(0.5f, 0.25f, 0.125f, 0));
    EXPECT_EQ(body->color.a, 0.68f);
    // Slots the skin does not cover keep the default skin's attachment.
    ASSERT_NE(cap->getAttachment(), nullptr);
    EXPECT_EQ(cap->getAttachment()->name, "Dressup/Cap/2");
    // Changes from skin 2 straight to skin 9, which shows that an attachment from the previous
    // skin is replaced and not only one from the default skin.
    ASSERT_TRUE(skeleton->setSkin("9"));
    EXPECT_EQ(body->getAttachment()->path, "Body_9");
}

TEST_F(CatSlots, UnknownSkinChangesNothing)
{
    ASSERT_TRUE(skeleton->setSkin("3"));
    // A failed change must leave both the current skin and the attachments as they were, which is
    // why skin 3 is set first.
    EXPECT_FALSE(skeleton->setSkin("10"));
    EXPECT_EQ(skeleton->getSkin()->name, "3");
    EXPECT_EQ(skeleton->findSlot("Body")->getAttachment()->path, "Body_3");
}

TEST_F(CatSlots, CatStandsAbout500By750AboveItsFeet)
{
    Rect bounds;
    ASSERT_TRUE(skeleton->getBounds(bounds));
    EXPECT_NEAR(bounds.size.width, 500, 1e-3);
    EXPECT_NEAR(bounds.size.height, 750, 1e-3);
    // The box starts at y = 0 and is centred on x = 0, so the skeleton's origin lies between the
    // feet.
    EXPECT_NEAR(bounds.getMinY(), 0, 1e-3);
    EXPECT_NEAR(bounds.getMidX(), 0, 1e-3);
    // The mouth bone sits near the head, in the upper part of the box.
    Bone* mouth = skeleton->findBone("bone2");
    EXPECT_GT(mouth->worldY, 500);
    EXPECT_LT(mouth->worldY, 750);
}

TEST_F(CatSlots, HiddenSlotsStillCountForBounds)
{
    Rect before;
    skeleton->getBounds(before);
    // Every slot is made fully transparent, and the box must not shrink: bounds depend on
    // attachments, not on visibility.
    for (Slot& s : skeleton->getSlots())
        s.color.a = 0;
    Rect after;
    ASSERT_TRUE(skeleton->getBounds(after));
    EXPECT_EQ(before, after);
}

// The same skeleton with skins as an object (older exporters) and as an array.
const char* kSkinsObject = R"({
  "bones": [{"name": "root"}],
  "slots": [{"name": "hat", "bone": "root", "attachment": "hat"}],
  "skins": {
    "default": {"hat": {"hat": {"x": 5, "width": 10, "height": 20}}},
    "red": {"hat": {"hat": {"x": 50, "width": 30, "height": 40, "name": "hat_red"}}}
  }
})";
// Holds the same two skins as kSkinsObject, but each array entry carries its own name and keeps
// its slots under "attachments".
const char* kSkinsArray = R"({
  "skeleton": {"spine": "4.1.23"},
  "bones": [{"name": "root"}],
  "slots": [{"name": "hat", "bone": "root", "attachment": "hat"}],
  "skins": [
    {"name": "default", "attachments": {"hat": {"hat": {"x": 5, "width": 10, "height": 20}}}},
    {"name": "red", "attachments": {"hat": {"hat": {"x": 50, "width": 30, "height": 40, "name": "hat_red"}}}}
  ]
})";

// The parameter is the whole JSON text, so one set of checks runs on both layouts and any
// difference between them shows as one failing case.
class SkinLayouts : public ::testing::TestWithParam<const char*> {};

TEST_P(SkinLayouts, ReadTheSameSkins)
{
    std::string error;
    auto data = readJson(GetParam(), 1, &error);
    ASSERT_TRUE(data) << error;
    ASSERT_EQ(data->skins.size(), 2u);
    ASSERT_NE(data->getDefaultSkin(), nullptr);
    Skeleton s(data.get());
    // A failed ASSERT inside the lambda leaves only the lambda, and the test carries on after the
    // call.
    auto expectBox = [&](const Rect& want) {
        Rect box;
        ASSERT_TRUE(s.getBounds(box));
        EXPECT_NEAR(box.getMinX(), want.getMinX(), 1e-4);
        EXPECT_NEAR(box.getMinY(), want.getMinY(), 1e-4);
        EXPECT_NEAR(box.size.width, want.size.width, 1e-4);
        EXPECT_NEAR(box.size.height, want.size.height, 1e-4);
    };
    // The default hat is 10 x 20 around (5, 0), so it spans 0 to 10 across and -10 to 10 up.
    expectBox(Rect(0, -10, 10, 20));
    ASSERT_TRUE(s.setSkin("red"));
    // The skin still finds the attachment under the key "hat", while its own "name" field decides
    // what it is called.
    EXPECT_EQ(s.findSlot("hat")->getAttachment()->name, "hat_red");
    // The red hat is 30 x 40 around (50, 0), so its lower left corner is (50 - 15, 0 - 20) = (35,
    // -20).
    expectBox(Rect(35, -20, 30, 40));
}

INSTANTIATE_TEST_SUITE_P(Both, SkinLayouts, ::testing::Values(kSkinsObject, kSkinsArray));

TEST(Attachments, MeshWeightedAndRotatedRegionGeometry)
{
    // A weighted vertex is a bone count followed by bone index, x, y and weight for each bone. The
    // third one, 2, 0, 0,0, 0.5, 1, 0,0, 0.5, mixes bones 0 and 1 half and half. The plain mesh
    // has as many vertex numbers as uvs and so carries no weights.
    auto data = readJson(R"({
      "bones": [{"name": "root"}, {"name": "up", "parent": "root", "y": 100}],
      "slots": [{"name": "plain", "bone": "root", "attachment": "m"},
                {"name": "weighted", "bone": "root", "attachment": "w"},
                {"name": "turned", "bone": "root", "attachment": "r"},
                {"name": "box", "bone": "root", "attachment": "b"}],
      "skins": {"default": {
        "plain": {"m": {"type": "mesh", "uvs": [0,0, 1,0, 0,1], "triangles": [0,1,2], "vertices": [0,0, 10,0, 0,10], "hull": 3}},
        "weighted": {"w": {"type": "mesh", "uvs": [0,0, 1,0, 0,1], "triangles": [0,1,2],
                           "vertices": [1, 0, 1,2, 1,  1, 1, 3,4, 1,  2, 0, 0,0, 0.5, 1, 0,0, 0.5]}},
        "turned": {"r": {"rotation": 90, "width": 20, "height": 10}},
        "box": {"b": {"type": "boundingbox", "vertexCount": 1, "vertices": [1000, 1000]}}
      }}
    })");
    ASSERT_TRUE(data);
    Skeleton s(data.get());
    SlotGeometry g;
    ASSERT_TRUE(s.computeSlotGeometry(*s.findSlot("weighted"), g));
    ASSERT_EQ(g.positions.size(), 6u);
    const float expected[6] = {1, 2,    // bone root at (0, 0): (1, 2)
                               3, 104,  // bone up at (0, 100): (3, 104)
                               0, 50};  // half each: (0, 50)
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(g.positions[std::size_t(i)], expected[i], 1e-4) << i;
    ASSERT_TRUE(s.computeSlotGeometry(*s.findSlot("turned"), g));
    // A 20 x 10 box turned 90 degrees spans 10 wide and 20 high.
    EXPECT_NEAR(g.positions[0], 5, 1e-4);
    // The first corner is (-10, -5) before turning, and a quarter turn takes (x, y) to (-y, x),
    // which gives (5, -10).
    EXPECT_NEAR(g.positions[1], -10, 1e-4);
    // A bounding box is not drawn, so it yields no geometry. Its point at (1000, 1000) must not
    // stretch the bounds checked below either.
    EXPECT_FALSE(s.computeSlotGeometry(*s.findSlot("box"), g));
    Rect box;
    ASSERT_TRUE(s.getBounds(box));
    // Each edge comes from a different slot: the top at 104 from the weighted mesh, the left at -5
    // from the turned box and the right at 10 from the plain mesh.
    EXPECT_NEAR(box.getMaxY(), 104, 1e-4);
    EXPECT_NEAR(box.getMinX(), -5, 1e-4);
    EXPECT_NEAR(box.getMaxX(), 10, 1e-4);
}

} // namespace

namespace {

// Names that must exist in one generated skeleton. The file has no extension, because
// readPlaceholder adds .atlas and .json itself.
struct PlaceholderNames {
    const char* file;
    std::vector<const char*> animations;
    std::vector<const char*> bones;
};

// A case as a test line names it.
void PrintTo(const PlaceholderNames& c, std::ostream* os)
{
    *os << (c.file ? c.file : "null");
}

class Placeholders : public ::testing::TestWithParam<PlaceholderNames> {
protected:
    void TearDown() override { AutoreleasePool::getInstance().clear(); }
};

TEST_P(Placeholders, HoldTheNamesTheGameUses)
{
    const PlaceholderNames& p = GetParam();
    auto data = readPlaceholder(p.file);
    ASSERT_TRUE(data) << p.file;
    for (const char* a : p.animations) {
        ASSERT_NE(data->findAnimation(a), nullptr) << a;
        // An animation of zero length would pass the look-up alone, so the duration is checked as
        // well.
        EXPECT_GT(data->findAnimation(a)->duration, 0) << a;
    }
    for (const char* b : p.bones)
        EXPECT_NE(data->findBone(b), nullptr) << b;
}

INSTANTIATE_TEST_SUITE_P(Files, Placeholders,
                         ::testing::Values(PlaceholderNames{"Butterfly", {"Fly_orangeBlue1", "Fly_pinkBlueButterfly1"}, {"root"}},
                                           PlaceholderNames{"Fish 6", {"Idle", "Idle_EB"}, {"root"}},
                                           PlaceholderNames{"Cat", {"Idle", "Hangging_Hand_&_Leg_Move", "Sofa_Jump_2_Continue"},
                                                            {"bone2", "eye open shadow"}}),
                         [](const auto& info) {
                             // Test names may not contain spaces, so "Fish 6" becomes "Fish_6" in
                             // the name only; the file is still opened under its real name.
                             std::string name = info.param.file;
                             for (char& c : name)
                                 if (c == ' ')
                                     c = '_';
                             return name;
                         });

} // namespace
