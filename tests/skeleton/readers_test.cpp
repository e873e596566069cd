// The atlas and skeleton readers: both atlas spellings, and malformed files
// rejected with a log line naming the file and the problem.
#include <gtest/gtest.h>

#include <string>

#include "platform/skeleton/atlas.h"
#include "platform/skeleton/attachment_loader.h"
#include "platform/skeleton/skeleton.h"
#include "skeleton_test_util.h"

using namespace lumen;
using skeleton_test::LogCapture;
using skeleton_test::readJson;

namespace {

// Feeds atlas text and skeleton JSON to the two readers and checks either the parsed values or the
// wording of the error. Good input goes through createFromText or readSkeletonData, and the tests
// compare page, region, bone and slot fields with numbers worked out from the inline text. Bad
// input comes from tables of BadFile rows, one test per row, where the result must be null and the
// error must contain the row's fragment. Tests that expect a failure create a LogCapture before
// reading, because it sees only lines logged during its life. Readers' results sit in the
// autorelease pool, so it is cleared after each test.
class Readers : public ::testing::Test {
protected:
    // Runs after the test body's own RefPtr variables have gone, so clearing the pool here can
    // drop the last reference to what the readers made.
    void TearDown() override { AutoreleasePool::getInstance().clear(); }
};

// The raw string starts with a newline, so the reader has to accept a blank line before the first
// page. The blank line ahead of second.png ends the first page's regions. Indentation sets region
// properties apart, and "size" occurs for both pages and regions.
const char* kAtlas3 = R"(
hero.png
size: 256,128
format: RGBA8888
filter: Linear,Linear
repeat: none
head
  rotate: false
  xy: 2, 4
  size: 64, 32
  orig: 70, 40
  offset: 3, 5
  index: -1
arm
  rotate: true
  xy: 100, 0
  size: 20, 50
  orig: 20, 50
  offset: 0, 0
  index: -1

second.png
size: 64,64
format: RGBA8888
filter: Linear,Linear
repeat: none
tail
  rotate: false
  xy: 0, 0
  size: 64, 64
  orig: 64, 64
  offset: 0, 0
  index: -1
)";

// Holds the same head and arm rectangles as kAtlas3 in the compact spelling. "bounds" packs x, y,
// width and height into one line, and "offsets" packs the two offsets and then the original size,
// so 3,5,70,40 means offset (3, 5) in a 70 x 40 image. The arm has no offsets line.
const char* kAtlas4 = R"(hero.png
size:256,128
filter:Linear,Linear
pma:true
head
bounds:2,4,64,32
offsets:3,5,70,40
arm
bounds:100,0,20,50
rotate:90
)";

TEST_F(Readers, AtlasThreeXFormat)
{
    // The last argument is a folder prefix: it goes in front of the page's image path, while the
    // page's name stays as written in the atlas.
    RefPtr<Atlas> atlas(Atlas::createFromText(kAtlas3, "hero.atlas", "chars/"));
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->getPages().size(), 2u);
    EXPECT_EQ(atlas->getPages()[0]->imagePath, "chars/hero.png");
    EXPECT_EQ(atlas->getPages()[1]->name, "second.png");
    const AtlasRegion* head = atlas->findRegion("head");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->x, 2);
    EXPECT_EQ(head->originalWidth, 70);
    EXPECT_EQ(head->offsetY, 5);
    // Texture coordinates are page pixels divided by the page size: the left edge is 2 / 256, and
    // the bottom edge is (4 + 32) / 128 = 36 / 128.
    EXPECT_FLOAT_EQ(head->u, 2.0f / 256);
    EXPECT_FLOAT_EQ(head->v2, 36.0f / 128);
    const AtlasRegion* arm = atlas->findRegion("arm");
    EXPECT_EQ(arm->degrees, 90);
    // Sideways on the page: 50 wide, 20 high there.
    EXPECT_FLOAT_EQ(arm->u2, 150.0f / 256);
    EXPECT_FLOAT_EQ(arm->v2, 20.0f / 128);
    // A region points at the page object the atlas holds, so comparing pointers proves that tail
    // was filed under the second page and not the first.
    EXPECT_EQ(atlas->findRegion("tail")->page, atlas->getPages()[1].get());
}

TEST_F(Readers, AtlasFourXFormat)
{
    RefPtr<Atlas> atlas(Atlas::createFromText(kAtlas4, "hero.atlas", ""));
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->getPages().size(), 1u);
    EXPECT_TRUE(atlas->getPages()[0]->premultipliedAlpha);
    const AtlasRegion* head = atlas->findRegion("head");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->width, 64);
    // The original height is the fourth number of "offsets", not of "bounds", whose fourth number
    // is the packed height of 32.
    EXPECT_EQ(head->originalHeight, 40);
    EXPECT_EQ(head->offsetX, 3);
    // The numeric spelling "rotate:90" must give the same degrees as "rotate: true" does in the
    // other format.
    EXPECT_EQ(atlas->findRegion("arm")->degrees, 90);
}

TEST_F(Readers, StrippedRegionKeepsTheAttachmentBox)
{
    RefPtr<Atlas> atlas(Atlas::createFromText(kAtlas3, "hero.atlas", ""));
    SkeletonJson reader(atlas.get());
    // The JSON gives the untrimmed 70 x 40 box, centred on the root bone at the origin. The atlas
    // supplies the trimmed 64 x 32 part and its offset, and the geometry has to combine the two.
    RefPtr<SkeletonData> data(reader.readSkeletonData(R"({
      "bones": [{"name": "root"}],
      "slots": [{"name": "head", "bone": "root", "attachment": "head"}],
      "skins": {"default": {"head": {"head": {"width": 70, "height": 40}}}}
    })", "hero.json"));
    ASSERT_TRUE(data) << reader.getError();
    Skeleton s(data.get());
    SlotGeometry g;
    ASSERT_TRUE(s.computeSlotGeometry(s.getSlots()[0], g));
    // The packed 64 x 32 part sits 3 right and 5 up from the 70 x 40 box's corner (-35, -20).
    EXPECT_FLOAT_EQ(g.positions[0], -32);
    EXPECT_FLOAT_EQ(g.positions[1], -15);
    // Positions 4 and 5 are the corner opposite the first one. The box has the region's original
    // size, so nothing is scaled: -32 + 64 = 32 and -15 + 32 = 17.
    EXPECT_FLOAT_EQ(g.positions[4], 32);
    EXPECT_FLOAT_EQ(g.positions[5], 17);
    EXPECT_EQ(data->getAtlas(), atlas.get());
}

// One row of a rejection table, used for atlases and skeletons alike. The behaviour becomes part
// of the test's name, so it must be unique in its table and hold only letters, digits or
// underscores. The problem is a fragment of the expected error, not the whole message.
struct BadFile {
    const char* behaviour;
    const char* text;
    const char* problem;
};

// A case as a test line names it.
void PrintTo(const BadFile& c, std::ostream* os)
{
    *os << (c.behaviour ? c.behaviour : "null");
}

// HugeNumber has twenty digits and exceeds even an unsigned 64-bit integer, so it must be reported
// like text that is no number at all. TooFewNumbers gives one of the two numbers a size needs. The
// text of BinaryData is replaced inside the test.
const BadFile kBadAtlases[] = {
    {"Empty", "", "no pages"},
    {"PropertyBeforePage", "size: 2,2\n", "before any page"},
    {"BadNumber", "p.png\nsize: 2,2\nr\n  xy: 1, x\n", "bad number in 'xy'"},
    {"TooFewNumbers", "p.png\nsize: 5\n", "'size' needs 2 numbers"},
    {"NegativeRegionSize", "p.png\nsize: 8,8\nr\n  size: -1, 4\n", "negative size"},
    {"BinaryData", "", "binary data"},
    {"HugeNumber", "p.png\nsize: 99999999999999999999,2\n", "bad number in 'size'"},
};

// Readers already derives from the googletest base class, so only the parameter interface is
// added; TestWithParam would bring in that base a second time.
class BadAtlas : public Readers, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadAtlas, IsRejectedWithItsNameAndProblem)
{
    LogCapture log;
    const BadFile& c = GetParam();
    std::string text = c.text;
    // A plain C string would end at the first zero byte, so this row's text is built here with an
    // explicit length: 6 characters for the page line, 2 zero bytes and 3 more characters make 11.
    if (std::string(c.behaviour) == "BinaryData")
        text = std::string("p.png\n\0\0:x\n", 11);
    EXPECT_EQ(Atlas::createFromText(text, "broken.atlas", ""), nullptr);
    EXPECT_NE(Atlas::lastError().find(c.problem), std::string::npos) << Atlas::lastError();
    // Exactly one line may name the atlas, so a failure that is logged twice on its way out fails
    // here too.
    EXPECT_EQ(log.count("Atlas 'broken.atlas'"), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, BadAtlas, ::testing::ValuesIn(kBadAtlases),
                         [](const auto& info) { return std::string(info.param.behaviour); });

// ChildBeforeParent expects the same error as ParentMissing, because a parent must be listed
// before its children. WeightedVerticesShort has two vertices by its uvs but five vertex numbers,
// so it reads as weighted: the first vertex announces 2 bones and the data stops after one. In
// WeightedBoneMissing the single vertex names bone 5 where only bone 0 exists.
const BadFile kBadSkeletons[] = {
    {"NotJson", "{\"bones\": [", "not valid JSON"},
    {"NotAnObject", "[1, 2]", "not a JSON object"},
    {"BonesNotArray", R"({"bones": {"a": 1}})", "'bones' is not an array"},
    {"ParentMissing", R"({"bones": [{"name": "a", "parent": "b"}]})", "parent 'b' not found"},
    {"ChildBeforeParent", R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})", "parent 'b' not found"},
    {"NumberIsText", R"({"bones": [{"name": "a", "x": "12"}]})", "'x' is not a number"},
    {"SlotBoneMissing", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "z"}]})", "bone 'z' not found"},
    {"BadColour", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "GG0000FF"}]})",
     "bad colour"},
    {"SkinSlotMissing", R"({"bones": [{"name": "a"}], "skins": {"default": {"nope": {}}}})", "slot 'nope' not found"},
    {"TriangleOutOfRange",
     R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"a"}],"skins":{"default":{"s":{"m":{"type":"mesh","uvs":[0,0,1,1],"vertices":[0,0,1,1],"triangles":[0,1,7]}}}}})",
     "triangle index out of range"},
    {"WeightedVerticesShort",
     R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"a"}],"skins":{"default":{"s":{"m":{"type":"mesh","uvs":[0,0,1,1],"vertices":[2,0,1,1,1],"triangles":[]}}}}})",
     "weighted vertices end early"},
    {"WeightedBoneMissing",
     R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"a"}],"skins":{"default":{"s":{"m":{"type":"mesh","uvs":[0,0],"vertices":[1,5,0,0,1],"triangles":[]}}}}})",
     "does not exist"},
    {"AnimationBoneMissing", R"({"bones":[{"name":"a"}],"animations":{"run":{"bones":{"leg":{"rotate":[]}}}}})",
     "bone 'leg' not found"},
    {"KeyTimesBackwards",
     R"({"bones":[{"name":"a"}],"animations":{"run":{"bones":{"a":{"rotate":[{"time":1},{"time":0.5}]}}}}})",
     "key times go backwards"},
    {"CurveWithFiveNumbers",
     R"({"bones":[{"name":"a"}],"animations":{"run":{"bones":{"a":{"rotate":[{"time":0,"curve":[1,2,3,4,5]},{"time":1}]}}}}})",
     "curve has 5 numbers"},
    {"UnknownCurveWord",
     R"({"bones":[{"name":"a"}],"animations":{"run":{"bones":{"a":{"rotate":[{"time":0,"curve":"wobbly"},{"time":1}]}}}}})",
     "unknown curve"},
    {"DrawOrderOffsetOutOfRange",
     R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"a"}],"animations":{"x":{"drawOrder":[{"offsets":[{"slot":"s","offset":4}]}]}}})",
     "out of range"},
    {"EventMissing", R"({"animations":{"x":{"events":[{"time":0,"name":"boom"}]}}})", "event 'boom' not found"},
    {"LinkedMeshParentMissing",
     R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"a"}],"skins":{"default":{"s":{"l":{"type":"linkedmesh","parent":"m"}}}}})",
     "parent mesh 'm' not found"},
};

class BadSkeleton : public Readers, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadSkeleton, IsRejectedWithItsNameAndProblem)
{
    LogCapture log;
    const BadFile& c = GetParam();
    std::string error;
    // The reader lives only inside readJson, so its error text is copied out through the last
    // argument. That helper always passes the name inline.json, which the checks below look for.
    auto data = readJson(c.text, 1, &error);
    EXPECT_FALSE(data);
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    EXPECT_NE(error.find("inline.json"), std::string::npos) << error;
    EXPECT_EQ(log.count("Skeleton 'inline.json'"), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, BadSkeleton, ::testing::ValuesIn(kBadSkeletons),
                         [](const auto& info) { return std::string(info.param.behaviour); });

TEST_F(Readers, RegionMissingFromAtlasIsAnError)
{
    LogCapture log;
    RefPtr<Atlas> atlas(Atlas::createFromText(kAtlas3, "hero.atlas", ""));
    SkeletonJson reader(atlas.get());
    // The attachment is keyed "s", but its "path" decides which region is looked up, so the error
    // must name "leg".
    EXPECT_EQ(reader.readSkeletonData(R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"a"}],
        "skins":{"default":{"s":{"s":{"path":"leg"}}}}})", "hero.json"), nullptr);
    EXPECT_NE(reader.getError().find("region 'leg' not found in atlas 'hero.atlas'"), std::string::npos)
        << reader.getError();
}

TEST_F(Readers, MissingFilesAreReportedByName)
{
    LogCapture log;
    EXPECT_EQ(Atlas::createFromFile("/nonexistent/Nope.atlas"), nullptr);
    EXPECT_NE(Atlas::lastError().find("Nope.atlas"), std::string::npos);
    SkeletonJson reader(static_cast<Atlas*>(nullptr));
    EXPECT_EQ(reader.readSkeletonDataFile("/nonexistent/Nope.json"), nullptr);
    EXPECT_NE(reader.getError().find("Nope.json': file not found"), std::string::npos) << reader.getError();
}

TEST_F(Readers, OlderInheritSwitchesAndDefaults)
{
    auto data = readJson(R"({"bones":[{"name":"a"},{"name":"b","parent":"a","inheritRotation":false}],
                              "slots":[{"name":"s","bone":"b","blend":"additive"}]})");
    ASSERT_TRUE(data);
    // Only inheritRotation is switched off and the scale switch is left out, which must map to the
    // mode that drops rotation but keeps scale.
    EXPECT_EQ(data->bones[1].transformMode, TransformMode::NoRotationOrReflection);
    EXPECT_EQ(data->bones[0].scaleX, 1.0f);
    EXPECT_EQ(data->slots[0].blendMode, BlendMode::Additive);
    EXPECT_EQ(data->slots[0].color, Color4F(1, 1, 1, 1));
}

} // namespace

// Name look-ups while reading were a scan per bone: 100,000 bones froze the
// title for 45 s. Each bone names the one before it as its parent.
TEST(LargeSkeleton, AHundredThousandBonesReadWithTheirParentsAndSlots)
{
    constexpr int kBones = 100000;
    std::string json = R"({"skeleton":{"spine":"3.8.99"},"bones":[{"name":"b0"})";
    // Builds one unbroken chain, so bone i has index i and parent i - 1. That lets the checks
    // below work out each expected index from the name.
    for (int i = 1; i < kBones; ++i)
        json += ",{\"name\":\"b" + std::to_string(i) + "\",\"parent\":\"b" + std::to_string(i - 1) + "\"}";
    json += R"(],"slots":[)";
    // Adds 100 slots, s0 to s99000, attached from the far end of the chain backwards: slot s(i)
    // sits on bone 99999 - i. Slot order and bone order therefore differ.
    for (int i = 0; i < kBones; i += 1000)
        json += std::string(i ? "," : "") + "{\"name\":\"s" + std::to_string(i) + "\",\"bone\":\"b" +
                std::to_string(kBones - 1 - i) + "\"}";
    json += "]}";
    SkeletonJson reader(static_cast<Atlas*>(nullptr));
    SkeletonData* data = reader.readSkeletonData(json, "many-bones.json");
    ASSERT_NE(data, nullptr) << reader.getError();
    ASSERT_EQ(data->getBones().size(), std::size_t(kBones));
    EXPECT_EQ(data->getBones()[kBones - 1].parent, kBones - 2);
    EXPECT_EQ(data->findBoneIndex("b54321"), 54321);
    // The last bone is b99999, so this name is one past the end and must give -1.
    EXPECT_EQ(data->findBoneIndex("b100000"), -1);
    EXPECT_EQ(data->findSlotIndex("s99000"), 99);
    // Slot 99 is s99000, so its bone is 99999 - 99000 = 999.
    EXPECT_EQ(data->getSlots()[99].bone, kBones - 1 - 99000);
    // This test has no fixture to clear the pool, and data is a plain pointer, so clearing has to
    // wait until the last check has used it.
    AutoreleasePool::getInstance().clear();
}
