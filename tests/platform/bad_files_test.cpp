// Outside files that crashed, froze or exhausted the game: particle numbers
// out of range, compressed texture bombs, images whose header claims a size
// no device holds, and placeholder sizes to match. Each input below is the
// one that showed the fault.
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "node_test_support.h"
#include "platform/files.h"
#include "platform/particle.h"
#include "platform/texture.h"

namespace lumen {
namespace {

using testing_support::NodeTest;

std::string base64(const std::vector<uint8_t>& in)
{
    static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const std::size_t n = in.size();
    std::string out;
    for (std::size_t i = 0; i < n; i += 3) {
        uint32_t v = uint32_t(in[i]) << 16 | (i + 1 < n ? uint32_t(in[i + 1]) << 8 : 0) | (i + 2 < n ? in[i + 2] : 0);
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += i + 1 < n ? kDigits[(v >> 6) & 63] : '=';
        out += i + 2 < n ? kDigits[v & 63] : '=';
    }
    return out;
}

std::vector<uint8_t> zlibCompress(const std::vector<uint8_t>& in)
{
    uLongf size = compressBound(uLong(in.size()));
    std::vector<uint8_t> out(size);
    compress2(out.data(), &size, in.data(), uLong(in.size()), 9);
    out.resize(size);
    return out;
}

// The start of a PNG whose header claims width x height (no pixel data).
std::vector<uint8_t> pngHeader(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            png.push_back(uint8_t(v >> shift));
    for (uint8_t b : {8, 6, 0, 0, 0, 0, 0, 0, 0})
        png.push_back(b); // depth, colour type, methods, a CRC nobody checks first
    return png;
}

class BadFiles : public NodeTest {};

TEST_F(BadFiles, ParticleNumbersAreCheckedAndClampedBeforeConversion)
{
    struct Case {
        const char* name;
        ValueMap description;
        int total;
        BlendFunc blend;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        // 2,000,000,000 aborted with std::bad_alloc; 1e12 was an undefined cast.
        {"two_billion", {{"maxParticles", Value(2000000000)}}, 10000, {}},
        {"one_e12", {{"maxParticles", Value(1e12)}}, 10000, {}},
        {"negative", {{"maxParticles", Value(-5)}}, 0, {}},
        {"not_finite", {{"maxParticles", Value(inf)}, {"particleLifespan", Value(std::nan(""))}}, 0, {}},
        // Negative blend factors were undefined casts.
        {"negative_blend", {{"maxParticles", Value(5)}, {"blendFuncSource", Value(-1)}, {"blendFuncDestination", Value(-7.5)}}, 5, {}},
        {"valid_blend", {{"maxParticles", Value(5)}, {"blendFuncSource", Value(770)}, {"blendFuncDestination", Value(1)}}, 5, {770, 1}},
        {"invalid_blend", {{"maxParticles", Value(5)}, {"blendFuncSource", Value(12345)}, {"blendFuncDestination", Value(1e30)}}, 5, {}},
    };
    for (const Case& c : cases) {
        ParticleSystemQuad* system = ParticleSystemQuad::create(c.description);
        ASSERT_NE(system, nullptr) << c.name;
        EXPECT_EQ(system->getTotalParticles(), c.total) << c.name;
        if (c.blend.src || c.blend.dst)
            EXPECT_EQ(system->getBlendFunc(), c.blend) << c.name;
        else
            EXPECT_EQ(system->getBlendFunc(), ParticleSystemQuad::create()->getBlendFunc()) << c.name;
        EXPECT_TRUE(std::isfinite(system->getLife())) << c.name;
    }
}

// 10,000,000 particles living 1e-9 s (an emission rate of 1e16 a second)
// froze the frame for good; a step now emits at most the total.
TEST_F(BadFiles, AStepEmitsAtMostMaxParticles)
{
    ValueMap description{{"maxParticles", Value(10000000)}, {"particleLifespan", Value(1e-9)},
                         {"emissionRate", Value(1e16)}, {"duration", Value(-1.0)}};
    ParticleSystemQuad* system = ParticleSystemQuad::create(description);
    scene->addChild(system);
    for (int i = 0; i < 5; ++i) {
        frames(1);
        EXPECT_LE(system->getParticleCount(), 10000);
    }
    EXPECT_EQ(system->getTotalParticles(), 10000);
}

// A 1 GB gzip bomb as a particle's embedded texture inflated in full.
TEST_F(BadFiles, EmbeddedTextureBombsStopEarly)
{
    std::vector<uint8_t> claimsHuge = pngHeader(100000, 100000);
    claimsHuge.resize(8u << 20, 0);
    std::vector<uint8_t> zeros(16u << 20, 0);
    int n = 0;
    for (std::vector<uint8_t>* payload : {&claimsHuge, &zeros}) {
        const std::string name = "bomb" + std::to_string(n++) + ".png";
        ValueMap description{{"maxParticles", Value(3)}, {"textureFileName", Value(name)},
                             {"textureImageData", Value(base64(zlibCompress(*payload)))}};
        ParticleSystemQuad* system = ParticleSystemQuad::create(description);
        ASSERT_NE(system, nullptr);
        ASSERT_NE(system->getTexture(), nullptr);
        EXPECT_TRUE(system->getTexture()->isPlaceholder()) << name;
        EXPECT_EQ(logCount(name), 1) << name;
    }
}

TEST_F(BadFiles, AnImageWhoseHeaderClaimsTooMuchIsRefusedBeforeDecoding)
{
    const std::string folder = FileUtils::getInstance()->getWritablePath() + "art/";
    std::filesystem::create_directories(folder);
    auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(folder + name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                            std::streamsize(bytes.size()));
    };
    write("huge.png", pngHeader(100000, 100000));    // exhausted memory
    write("wide.png", pngHeader(8193, 16));          // one past the side
    std::ofstream(folder + "placeholders.tsv") << "huge.png\t120\t40\nlisted_huge.png\t100000\t100000\n";
    FileUtils::getInstance()->addSearchPath(folder, true);
    struct Case {
        const char* file;
        Size placeholder;
    };
    for (const Case& c : {Case{"huge.png", Size(120, 40)}, Case{"wide.png", Size(64, 64)},
                          Case{"listed_huge.png", Size(64, 64)}}) {
        Texture2D* texture = cache()->addImage(c.file);
        ASSERT_NE(texture, nullptr) << c.file;
        EXPECT_TRUE(texture->isPlaceholder()) << c.file;
        EXPECT_EQ(texture->getContentSize(), c.placeholder) << c.file;
        EXPECT_GE(logCount(c.file), 1) << c.file;
    }
    EXPECT_EQ(logCount("Too large"), 2);
    EXPECT_EQ(logCount("Placeholder size of \"listed_huge.png\""), 1);
}

} // namespace
} // namespace lumen
