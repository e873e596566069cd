/*
 * Checks that a lumen Value converts between scalar types, copies deeply and compares by type as
 * well as content, then that readPropertyList turns XML and binary property lists into such
 * Values. The reader tests build their input as text, through libplist or byte by byte, and
 * compare the resulting tree with expected Values, so they lean on the equality rules tested
 * first. Bad input must return false. The log sink and the stderr switch are shared by the whole
 * program, so tests that change them put them back at their end.
 */
#include "platform/value.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/log.h"

using lumen::readPropertyList;
using lumen::Value;
using lumen::ValueMap;
using lumen::ValueVector;

namespace {

// Copies by the string's length, so zero bytes inside it survive; a literal passed directly still
// ends at its first zero, because the std::string is built from a char pointer.
std::vector<uint8_t> bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

struct ConversionCase {
    const char* name;
    Value value;
    int asInt;
    float asFloat;
    bool asBool;
    const char* asString;
};

TEST(ValueTest, ScalarsConvertBetweenNumbersStringsAndBools)
{
    // Fractions are cut towards zero, so 2.5 gives 2 and -1.75 gives -1. Strings follow separate
    // rules for numbers and bools: "true" is 0 as a number yet true as a bool, while "false" is
    // false although it is not empty.
    const ConversionCase cases[] = {
        {"int", Value(42), 42, 42.0f, true, "42"},
        {"negative int", Value(-3), -3, -3.0f, true, "-3"},
        {"zero", Value(0), 0, 0.0f, false, "0"},
        {"unsigned", Value(7u), 7, 7.0f, true, "7"},
        {"byte", Value(static_cast<unsigned char>(200)), 200, 200.0f, true, "200"},
        {"float", Value(2.5f), 2, 2.5f, true, "2.5"},
        {"double", Value(-1.75), -1, -1.75f, true, "-1.75"},
        {"true", Value(true), 1, 1.0f, true, "true"},
        {"false", Value(false), 0, 0.0f, false, "false"},
        {"numeric string", Value("12"), 12, 12.0f, true, "12"},
        {"decimal string", Value("3.5"), 3, 3.5f, true, "3.5"},
        {"word true", Value("true"), 0, 0.0f, true, "true"},
        {"word false", Value("false"), 0, 0.0f, false, "false"},
        {"empty string", Value(""), 0, 0.0f, false, ""},
        {"none", Value(), 0, 0.0f, false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.asInt(), c.asInt) << c.name;
        // Exact comparison works here because the expected fractions, such as 2.5 and -1.75, have
        // exact binary forms.
        EXPECT_EQ(c.value.asFloat(), c.asFloat) << c.name;
        EXPECT_EQ(c.value.asBool(), c.asBool) << c.name;
        EXPECT_EQ(c.value.asString(), c.asString) << c.name;
    }
}

TEST(ValueTest, TypesAreReportedAndNullIsNone)
{
    EXPECT_TRUE(Value().isNull());
    EXPECT_EQ(Value(1).getType(), Value::Type::INTEGER);
    EXPECT_EQ(Value(1u).getType(), Value::Type::UNSIGNED);
    EXPECT_EQ(Value(1.0f).getType(), Value::Type::FLOAT);
    EXPECT_EQ(Value(1.0).getType(), Value::Type::DOUBLE);
    EXPECT_EQ(Value(true).getType(), Value::Type::BOOLEAN);
    EXPECT_EQ(Value("x").getType(), Value::Type::STRING);
    EXPECT_EQ(Value(ValueVector{}).getType(), Value::Type::VECTOR);
    EXPECT_EQ(Value(ValueMap{}).getType(), Value::Type::MAP);
}

TEST(ValueTest, CopiesAreDeepAndEqualityComparesContent)
{
    ValueMap inner{{"a", Value(1)}, {"b", Value(ValueVector{Value("x"), Value(2.0)})}};
    Value original(inner);
    Value copy = original;
    EXPECT_EQ(copy, original);
    // Writing through the copy must not reach the original, whose "a" stays 1; a shared map would
    // change both.
    copy.asValueMap()["a"] = Value(2);
    EXPECT_NE(copy, original);
    EXPECT_EQ(original.asValueMap().at("a").asInt(), 1);
    Value moved = std::move(copy);
    EXPECT_EQ(moved.asValueMap().at("a").asInt(), 2);
    // The type takes part in equality, so a signed 1 differs from an unsigned 1 and from true. The
    // property-list tests rely on this to check types too.
    EXPECT_NE(Value(1), Value(1u));
    EXPECT_NE(Value(1), Value(true));
    EXPECT_EQ(Value(), Value());
}

TEST(ValueTest, ContainerAccessOnOtherTypes)
{
    // The const matters: reading a container from a const Value of another type gives an empty one
    // and leaves the number as it was.
    const Value number(5);
    EXPECT_TRUE(number.asValueVector().empty());
    EXPECT_TRUE(number.asValueMap().empty());
    Value v("text");
    // On a non-const Value the same call turns it into an empty vector first, so the text is lost
    // and the size is 1 after one push.
    v.asValueVector().push_back(Value(1));
    EXPECT_EQ(v.getType(), Value::Type::VECTOR);
    EXPECT_EQ(v.asValueVector().size(), 1u);
}

TEST(PropertyListTest, ReadsAnXmlDictionary)
{
    const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>duration</key><real>-1</real>
<key>maxParticles</key><integer>50</integer>
<key>negative</key><integer>-7</integer>
<key>big</key><integer>4000000000</integer>
<key>on</key><true/>
<key>textureFileName</key><string>fire.png</string>
<key>texts</key><array><string>Play</string><string>Spielen</string></array>
<key>raw</key><data>AAEC/w==</data>
</dict></plist>)";
    Value root;
    ASSERT_TRUE(readPropertyList(bytes(xml), root));
    ASSERT_EQ(root.getType(), Value::Type::MAP);
    const auto& m = root.asValueMap();
    // The expected -1.0 is a double, so this also checks that a real does not come back as a
    // float.
    EXPECT_EQ(m.at("duration"), Value(-1.0));
    EXPECT_EQ(m.at("maxParticles"), Value(50));
    EXPECT_EQ(m.at("negative"), Value(-7));
    // 4000000000 is above the largest 32-bit int, 2147483647, so it must arrive as UNSIGNED, while
    // 50 and -7 arrive as INTEGER.
    EXPECT_EQ(m.at("big"), Value(4000000000u));
    EXPECT_EQ(m.at("on"), Value(true));
    EXPECT_EQ(m.at("textureFileName"), Value("fire.png"));
    EXPECT_EQ(m.at("texts"), Value(ValueVector{Value("Play"), Value("Spielen")}));
    // The base64 text decodes to the bytes 0, 1, 2 and 255. The explicit length of 4 is needed
    // because the first byte is zero and would otherwise end the string at once.
    EXPECT_EQ(m.at("raw").asString(), std::string("\x00\x01\x02\xff", 4));
}

TEST(PropertyListTest, ReadsABinaryPropertyListWrittenByLibplist)
{
    plist_t dict = plist_new_dict();
    // The dictionary takes ownership of each item given to it, as the array below does, so the
    // single plist_free of dict releases them all.
    plist_dict_set_item(dict, "Scale", plist_new_real(0.75));
    plist_dict_set_item(dict, "Count", plist_new_uint(12));
    plist_dict_set_item(dict, "Name", plist_new_string("Kitchen"));
    plist_dict_set_item(dict, "Flag", plist_new_bool(1));
    plist_t arr = plist_new_array();
    plist_array_append_item(arr, plist_new_string("a"));
    plist_array_append_item(arr, plist_new_uint(2));
    plist_dict_set_item(dict, "List", arr);
    char* bin = nullptr;
    uint32_t length = 0;
    plist_to_bin(dict, &bin, &length);
    plist_free(dict);
    ASSERT_NE(bin, nullptr);
    // The bytes are copied out before libplist's buffer is released.
    std::vector<uint8_t> data(bin, bin + length);
    plist_to_bin_free(bin);
    // Makes sure the reader gets the binary form, since it accepts XML as well.
    ASSERT_EQ(std::memcmp(data.data(), "bplist00", 8), 0);

    Value root;
    ASSERT_TRUE(readPropertyList(data, root));
    const auto& m = root.asValueMap();
    EXPECT_EQ(m.at("Scale"), Value(0.75));
    // Written as unsigned, but a number that fits an int is read back as INTEGER, so plain
    // Value(12) is equal to it.
    EXPECT_EQ(m.at("Count"), Value(12));
    EXPECT_EQ(m.at("Name"), Value("Kitchen"));
    EXPECT_EQ(m.at("Flag"), Value(true));
    EXPECT_EQ(m.at("List"), Value(ValueVector{Value("a"), Value(2)}));
}

TEST(PropertyListTest, MalformedDataIsRejectedAndLogged)
{
    std::vector<std::string> log;
    lumen::setLogSink([&](const std::string& line) { log.push_back(line); });
    lumen::setLogToStderr(false);
    const std::string inputs[] = {
        "",
        "hello world",
        "<plist><dict><key>a</key><integer>1</integer>",
        "<?xml version=\"1.0\"?><plist><dict><key>a</key></plist>",
        std::string("bplist00\xff\xff\xff", 11),
        "<<<<>>>>",
    };
    for (const auto& input : inputs) {
        // Starts as 5 so that the null check proves a failed read clears the output instead of
        // leaving it alone.
        Value out(5);
        EXPECT_FALSE(readPropertyList(bytes(input), out)) << input;
        EXPECT_TRUE(out.isNull()) << input;
    }
    // The sink refers to the local vector, so it is removed before that vector goes away.
    lumen::setLogSink(nullptr);
    lumen::setLogToStderr(true);
    // One line for each of the six inputs: a refusal is neither silent nor reported twice.
    EXPECT_EQ(log.size(), std::size(inputs));
}

TEST(PropertyListTest, TruncatedBinaryNeverCrashes)
{
    plist_t arr = plist_new_array();
    for (int i = 0; i < 20; ++i)
        plist_array_append_item(arr, plist_new_string(("item " + std::to_string(i)).c_str()));
    char* bin = nullptr;
    uint32_t length = 0;
    plist_to_bin(arr, &bin, &length);
    plist_free(arr);
    std::vector<uint8_t> full(bin, bin + length);
    plist_to_bin_free(bin);
    lumen::setLogToStderr(false);
    // Starts at 8 to keep the "bplist00" header whole, so that each cut is still taken for a
    // binary list. The results are ignored, as only surviving the read counts here; the full list
    // is read afterwards to show that the data was good.
    for (size_t cut = 8; cut < full.size(); cut += 7) {
        Value out;
        std::vector<uint8_t> part(full.begin(), full.begin() + static_cast<long>(cut));
        readPropertyList(part, out);
    }
    lumen::setLogToStderr(true);
    Value out;
    EXPECT_TRUE(readPropertyList(full, out));
    EXPECT_EQ(out.asValueVector().size(), 20u);
}


// A binary property list of `depth` arrays, each holding the next (the last
// is empty); `loop` makes the last one point back at the first.
std::vector<uint8_t> nestedBinaryArrays(uint32_t depth, bool loop = false)
{
    std::vector<uint8_t> out(bytes("bplist00"));
    std::vector<uint32_t> offsets;
    auto put32 = [&](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(uint8_t(v >> shift));
    };
    for (uint32_t i = 0; i < depth; ++i) {
        // A linking array takes 5 bytes, a marker and a 4-byte reference, and the final empty one
        // takes 1. With depth 3 the arrays start at 8, 13 and 18, and the offset table at 19.
        offsets.push_back(uint32_t(out.size()));
        const bool last = i + 1 == depth;
        if (last && !loop) {
            out.push_back(0xA0);
        } else {
            out.push_back(0xA1);
            // References are object indexes, not byte offsets: array 0 names 1, array 1 names 2,
            // and in a loop the last one names 0.
            put32(last ? 0 : i + 1);
        }
    }
    const uint32_t table = uint32_t(out.size());
    for (uint32_t offset : offsets)
        put32(offset);
    // The trailer must be the final 32 bytes: six unused, two sizes, then the object count, the
    // index of the top object and the table's position, with the most significant byte first.
    for (int i = 0; i < 6; ++i)
        out.push_back(0);
    out.push_back(4); // offset size
    out.push_back(4); // reference size
    auto put64 = [&](uint64_t v) {
        for (int shift = 56; shift >= 0; shift -= 8)
            out.push_back(uint8_t(v >> shift));
    };
    put64(depth);
    put64(0);
    put64(table);
    return out;
}

std::string nestedXmlArrays(int depth)
{
    std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    // Arrays and dictionaries alternate so that both count towards the depth. Depth 2 opens
    // <array><dict> with a key, and the loop after the integer closes them in reverse order.
    for (int i = 0; i < depth; ++i)
        xml += i % 2 ? "<dict><key>k</key>" : "<array>";
    xml += "<integer>7</integer>";
    for (int i = depth; i-- > 0;)
        xml += i % 2 ? "</dict>" : "</array>";
    return xml + "</plist>";
}

// One array holding `count` empty arrays and dictionaries.
std::string emptyContainers(int count)
{
    std::string xml = "<plist><array>";
    // With 2000 this makes 4000 siblings only one level below the outer array, so a reader that
    // took self-closing tags for opening ones would pass the limit.
    for (int i = 0; i < count; ++i)
        xml += "<array/><dict />";
    return xml + "</array></plist>";
}

// libplist parses and frees by recursion: a 200,000-deep nest crashed it.
TEST(PropertyListTest, NestsDeeperThanTheLimitAreRefusedBeforeParsing)
{
    std::vector<std::string> log;
    lumen::setLogSink([&](const std::string& line) { log.push_back(line); });
    lumen::setLogToStderr(false);
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        bool reads;
    };
    // The pair 512 and 513 pins the limit exactly. The cycle has only three arrays, but following
    // its references would never end.
    const Case cases[] = {
        {"xml_100_deep", bytes(nestedXmlArrays(100)), true},
        {"xml_512_deep", bytes(nestedXmlArrays(512)), true},
        {"xml_513_deep", bytes(nestedXmlArrays(513)), false},
        {"xml_200000_deep", bytes(nestedXmlArrays(200000)), false},
        {"xml_empty_containers_do_not_nest", bytes(emptyContainers(2000)), true},
        {"xml_comment_is_skipped", bytes("<plist><!-- <array><array><array> --><array></array></plist>"), true},
        {"binary_100_deep", nestedBinaryArrays(100), true},
        {"binary_200000_deep", nestedBinaryArrays(200000), false},
        {"binary_cycle", nestedBinaryArrays(3, true), false},
    };
    for (const Case& c : cases) {
        log.clear();
        Value out;
        EXPECT_EQ(readPropertyList(c.data, out), c.reads) << c.name;
        if (!c.reads) {
            // Each refusal must log exactly one line; the log is emptied at the start of every
            // case to make this countable.
            ASSERT_EQ(log.size(), 1u) << c.name;
            EXPECT_NE(log[0].find("property list"), std::string::npos) << c.name;
        }
    }
    lumen::setLogSink(nullptr);
    lumen::setLogToStderr(true);
    Value out;
    ASSERT_TRUE(readPropertyList(nestedBinaryArrays(100), out));
    int depth = 0;
    for (const Value* v = &out; v->getType() == Value::Type::VECTOR && !v->asValueVector().empty(); v = &v->asValueVector()[0])
        ++depth;
    // The walk counts arrays that hold something, and the innermost of the 100 is empty, so it
    // ends at 99.
    EXPECT_EQ(depth, 99);
}


// Found by the property-list fuzzer: libplist's own getters assert (and abort
// the game) on a NUL inside a string or a UTF-16 dictionary key.
TEST(PropertyListTest, ANulInsideAStringOrKeyNeverAborts)
{
    lumen::setLogToStderr(false);
    const char raw[] = "<plist><dict><key>k</key><string>a\0b</string></dict></plist>";
    // Takes the length from the array, dropping only the terminating zero and keeping the one
    // inside the string.
    const std::string xml(raw, sizeof raw - 1);
    Value out;
    ASSERT_TRUE(readPropertyList(bytes(xml), out));
    // Only the part before the zero is fixed; what the reader does with the rest is left open.
    EXPECT_EQ(out.asValueMap().at("k").asString().substr(0, 1), "a");
    // {"k\0é": "a\0é"} as a binary list with UTF-16 strings.
    const std::vector<uint8_t> utf16Key = {
        0x62, 0x70, 0x6c, 0x69, 0x73, 0x74, 0x30, 0x30, 0xd1, 0x01, 0x02, 0x63, 0x00, 0x6b, 0x00, 0x00, 0x00,
        0xe9, 0x63, 0x00, 0x61, 0x00, 0x00, 0x00, 0xe9, 0x08, 0x0b, 0x12, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x19};
    // Here the whole list is expected to be refused, unlike the XML one, whose key has no zero in
    // it.
    EXPECT_FALSE(readPropertyList(utf16Key, out));
    lumen::setLogToStderr(true);
}

} // namespace
