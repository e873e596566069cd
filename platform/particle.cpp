/*
 * Turns particle descriptions into running emitters and draws them. A description's numbers are
 * bounded and its texture is found or decoded, after which update() emits, ages and moves
 * particles and draw() turns each into a textured quad. Positions are kept in the node's own space
 * along with the emitter's origin at birth, and the shift between that origin and the present one
 * lets particles stay behind a moving emitter. _updating mirrors the scheduled update, which is
 * started for a running node with work left and dropped once the system is idle; resetSystem()
 * starts a settled system again.
 */
#include "platform/particle.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/director.h"
#include "platform/files.h"
#include "platform/image_size.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/renderer.h"
#include "platform/scheduler.h"

namespace lumen {

namespace {

// Uniform in [-1, 1).
float randomMinus1To1() { return random01() * 2 - 1; }

// Every number of a description is checked before it is converted: a value
// that is not finite takes the fallback, and each is held to a sane range.
constexpr double kLargestMagnitude = 1e6;  // positions, speeds, sizes, angles, times
constexpr int kMostParticles = 10000;

// The fallback is returned as given, without clamping, so a caller can pass a sentinel outside its
// own range. Infinities and NaN take the fallback, because clamp would pass NaN through and later
// integer conversions need a bounded value.
float number(const ValueMap& d, const char* key, float fallback = 0, double lowest = -kLargestMagnitude,
             double highest = kLargestMagnitude)
{
    auto it = d.find(key);
    if (it == d.end())
        return fallback;
    const double v = it->second.asDouble();
    if (!std::isfinite(v))
        return fallback;
    return static_cast<float>(std::clamp(v, lowest, highest));
}

// A blend factor among glBlendFunc's, else the fallback.
uint32_t blendFactor(const ValueMap& d, const char* key, uint32_t fallback)
{
    auto it = d.find(key);
    if (it == d.end())
        return fallback;
    // The comparison is made in double against the listed values, so 1.5, a negative or NaN
    // matches nothing and takes the fallback, with no narrowing conversion on the way.
    const double v = it->second.asDouble();
    static const uint32_t kFactors[] = {0, 1, 0x300, 0x301, 0x302, 0x303, 0x304, 0x305, 0x306, 0x307, 0x308};
    for (uint32_t factor : kFactors)
        if (v == static_cast<double>(factor))
            return factor;
    return fallback;
}

std::string text(const ValueMap& d, const char* key)
{
    auto it = d.find(key);
    return it == d.end() ? std::string() : it->second.asString();
}

Color4F colour(const ValueMap& d, const std::string& prefix)
{
    return Color4F(number(d, (prefix + "Red").c_str()), number(d, (prefix + "Green").c_str()),
                   number(d, (prefix + "Blue").c_str()), number(d, (prefix + "Alpha").c_str()));
}

// Each character adds 6 bits and a byte is taken from the top whenever 8 or more are waiting. For
// "TW", 19 and 22 give 19 * 64 + 22 = 1238 with 12 bits held; shifting right by 4 yields 77, and 4
// bits stay for the next byte. Bits left over at the end are dropped.
std::vector<uint8_t> decodeBase64(const std::string& in)
{
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 26;
        if (c >= '0' && c <= '9')
            return c - '0' + 52;
        if (c == '+')
            return 62;
        if (c == '/')
            return 63;
        return -1;
    };
    std::vector<uint8_t> out;
    unsigned int bits = 0;
    int count = 0;
    for (char c : in) {
        int v = value(c);
        if (v < 0)
            continue; // padding, line breaks and spaces
        // Bytes already written drift out of the top of the unsigned value, which is well defined;
        // at most 12 low bits matter at one time.
        bits = (bits << 6) | unsigned(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(uint8_t((bits >> count) & 0xFF));
        }
    }
    return out;
}

// Inflates gzip or zlib data holding an image file; empty on failure. It stops
// as soon as the image's header claims more than the engine decodes, and a
// stream that shows no image header in its first 64 KB (a bomb of zeros) or
// grows past what the largest allowed image could need is dropped.
std::vector<uint8_t> inflateImageBytes(const std::vector<uint8_t>& in)
{
    constexpr std::size_t kHeaderWindow = 64 * 1024;
    // Four bytes for each allowed pixel, plus 1 MiB of room for headers and other overhead.
    constexpr std::size_t kMostBytes = std::size_t(kMaxImagePixels) * 4 + (1u << 20);
    std::vector<uint8_t> out;
    z_stream stream{};
    // avail_in is a 32-bit count, so longer input is refused before zlib is set up and there is
    // nothing to end. Window bits 15 + 32 make zlib detect a gzip or zlib header by itself.
    if (in.size() > UINT32_MAX || inflateInit2(&stream, 15 + 32) != Z_OK)
        return out;
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = uInt(in.size());
    uint8_t chunk[16384];
    int status = Z_OK;
    bool sized = false;
    // Truncated input ends the loop too: with no input left inflate reports Z_BUF_ERROR, which is
    // not Z_STREAM_END, so the partial output is cleared below.
    while (status == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            break;
        out.insert(out.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
        long long width = 0, height = 0;
        // The header is retried after each chunk until enough bytes are there to read a size; once
        // found, the size is not checked again.
        if (!sized && readImageSize(out.data(), out.size(), width, height)) {
            sized = true;
            if (!imageSizeAllowed(width, height)) {
                // The error has to replace the status, since this same chunk may have ended with
                // Z_STREAM_END and the oversized output would then be kept.
                status = Z_DATA_ERROR;
                break;
            }
        }
        // A TIFF may keep its dimensions anywhere in the file, so it is excused from the 64 KB
        // header window but not from the total limit.
        const bool tiff = out.size() >= 4 && (std::memcmp(out.data(), "II*\0", 4) == 0 || std::memcmp(out.data(), "MM\0*", 4) == 0);
        if ((!sized && !tiff && out.size() >= kHeaderWindow) || out.size() > kMostBytes) {
            status = Z_DATA_ERROR;
            break;
        }
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END)
        out.clear();
    return out;
}

// Recognises the two gzip magic bytes, or the zlib first byte for deflate with a 32 KB window.
// Other data goes to the image loader as it is.
bool looksCompressed(const std::vector<uint8_t>& bytes)
{
    return bytes.size() >= 2 && ((bytes[0] == 0x1F && bytes[1] == 0x8B) || (bytes[0] == 0x78));
}

// The trailing slash is kept so a file name can be appended directly: "a/b.plist" gives "a/". A
// path without a slash gives an empty string.
std::string directoryOf(const std::string& path)
{
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Maps a vector through the linear part of a transform.
Vec2 applyLinear(const AffineTransform& t, const Vec2& v) { return {t.a * v.x + t.c * v.y, t.b * v.x + t.d * v.y}; }

// Converts a 0..1 colour part to a byte under a tint, where scale is the tint's own byte value:
// 0.5 under a tint of 128 gives 64. The clamp keeps the rounded result within a byte.
uint8_t channel(float v, float scale) { return uint8_t(std::lround(clampf(v, 0.0f, 1.0f) * scale)); }

// Returns indices for at least the given number of quads, two triangles each, from a shared table
// that is rebuilt only when a larger count is asked for. Growing may move the table, so a pointer
// from an earlier call must not be kept across a larger one.
const uint16_t* quadIndices(int quads)
{
    static std::vector<uint16_t> indices;
    if (int(indices.size()) < quads * 6) {
        indices.clear();
        for (int i = 0; i < quads; ++i) {
            uint16_t b = uint16_t(i * 4);
            uint16_t quad[6] = {b, uint16_t(b + 1), uint16_t(b + 2), uint16_t(b + 2), uint16_t(b + 1), uint16_t(b + 3)};
            indices.insert(indices.end(), quad, quad + 6);
        }
    }
    return indices.data();
}

// 16383 quads use 65532 vertices, so the highest index is 65531 and fits in 16 bits.
constexpr int kQuadsPerBatch = 16383; // 16-bit indices

} // namespace

// ---- creation ---------------------------------------------------------------

ParticleSystem* ParticleSystem::create(const std::string& plistFile)
{
    // A failed allocation yields null instead of throwing, and the && below then skips the init
    // call. The other create functions follow the same pattern.
    auto* system = new (std::nothrow) ParticleSystem();
    return finishCreate(system, system && system->initWithFile(plistFile));
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int numberOfParticles)
{
    auto* system = new (std::nothrow) ParticleSystem();
    return finishCreate(system, system && system->initWithTotalParticles(numberOfParticles));
}

ParticleSystemQuad* ParticleSystemQuad::create()
{
    auto* system = new (std::nothrow) ParticleSystemQuad();
    return finishCreate(system, system && system->init());
}

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile)
{
    auto* system = new (std::nothrow) ParticleSystemQuad();
    return finishCreate(system, system && system->initWithFile(plistFile));
}

ParticleSystemQuad* ParticleSystemQuad::create(const ValueMap& dictionary)
{
    auto* system = new (std::nothrow) ParticleSystemQuad();
    return finishCreate(system, system && system->initWithDictionary(dictionary));
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int numberOfParticles)
{
    auto* system = new (std::nothrow) ParticleSystemQuad();
    return finishCreate(system, system && system->initWithTotalParticles(numberOfParticles));
}

ParticleSystem::~ParticleSystem()
{
    // Gives back the reference taken in setTexture().
    if (_texture)
        _texture->release();
}

bool ParticleSystem::init() { return initWithTotalParticles(150); }

bool ParticleSystem::initWithTotalParticles(int numberOfParticles)
{
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setTotalParticles(numberOfParticles);
    _isActive = true;
    _durationExpired = false;
    _elapsed = 0;
    _emitCounter = 0;
    return true;
}

// Looks for the name as given, then under "particles/". A missing, unreadable or empty description
// still succeeds: it logs and leaves an inactive system with no capacity, so callers get a usable
// node.
bool ParticleSystem::initWithFile(const std::string& plistFile)
{
    auto* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(plistFile);
    if (path.empty())
        path = files->fullPathForFilename("particles/" + plistFile);
    ValueMap dictionary = path.empty() ? ValueMap() : files->getValueMapFromFile(path);
    if (dictionary.empty()) {
        logOnce("particle:" + plistFile, std::string(path.empty() ? "Missing" : "Unreadable") +
                                             " particle description \"" + plistFile + "\": empty system");
        if (!initWithTotalParticles(0))
            return false;
        _plistFile = plistFile;
        _isActive = false;
        return true;
    }
    // Must be set before the dictionary is read, because loadTexture() looks for the image beside
    // this path.
    _plistFile = path;
    return initWithDictionary(dictionary);
}

bool ParticleSystem::initWithDictionary(const ValueMap& d)
{
    // The count is clamped before it becomes an int, so 25000 gives 10000 and a negative value
    // gives 0.
    if (!initWithTotalParticles(int(number(d, "maxParticles", 0, 0, kMostParticles))))
        return false;
    _angle = number(d, "angle");
    _angleVar = number(d, "angleVariance");
    // The sentinel is both fallback and lower limit, so a missing duration or one below it means
    // endless emission.
    _duration = number(d, "duration", DURATION_INFINITY, DURATION_INFINITY);
    BlendFunc blend = _blendFunc;
    blend.src = blendFactor(d, "blendFuncSource", blend.src);
    blend.dst = blendFactor(d, "blendFuncDestination", blend.dst);
    _blendFunc = blend;

    _startColor = colour(d, "startColor");
    _startColorVar = colour(d, "startColorVariance");
    _endColor = colour(d, "finishColor");
    _endColorVar = colour(d, "finishColorVariance");
    _startSize = number(d, "startParticleSize");
    _startSizeVar = number(d, "startParticleSizeVariance");
    // Without a final size the sentinel stays, and initParticle() then keeps each particle at its
    // starting size.
    _endSize = number(d, "finishParticleSize", START_SIZE_EQUAL_TO_END_SIZE);
    _endSizeVar = number(d, "finishParticleSizeVariance");
    _startSpin = number(d, "rotationStart");
    _startSpinVar = number(d, "rotationStartVariance");
    _endSpin = number(d, "rotationEnd");
    _endSpinVar = number(d, "rotationEndVariance");

    // The description's source position places the emitter itself.
    setPosition(Vec2(number(d, "sourcePositionx"), number(d, "sourcePositiony")));
    // Particles scatter around _sourcePosition, which no key sets; the description's source
    // position has gone to the node instead.
    _posVar = Vec2(number(d, "sourcePositionVariancex"), number(d, "sourcePositionVariancey"));

    // Clamping comes before truncation, so 7 counts as 2 and 1.7 counts as 1.
    int positionType = int(number(d, "positionType", 0, 0, 2));
    _positionType = positionType == 1 ? PositionType::RELATIVE
                                      : (positionType == 2 ? PositionType::GROUPED : PositionType::FREE);
    _mode = int(number(d, "emitterType", 0, 0, 1)) == 1 ? Mode::RADIUS : Mode::GRAVITY;
    _gravity.gravity = Vec2(number(d, "gravityx"), number(d, "gravityy"));
    _gravity.speed = number(d, "speed");
    _gravity.speedVar = number(d, "speedVariance");
    _gravity.radialAccel = number(d, "radialAcceleration");
    _gravity.radialAccelVar = number(d, "radialAccelVariance");
    _gravity.tangentialAccel = number(d, "tangentialAcceleration");
    _gravity.tangentialAccelVar = number(d, "tangentialAccelVariance");
    // In radius mode a particle is born at maxRadius and moves towards minRadius over its life.
    _radius.startRadius = number(d, "maxRadius");
    _radius.startRadiusVar = number(d, "maxRadiusVariance");
    _radius.endRadius = number(d, "minRadius");
    _radius.endRadiusVar = number(d, "minRadiusVariance");
    _radius.rotatePerSecond = number(d, "rotatePerSecond");
    _radius.rotatePerSecondVar = number(d, "rotatePerSecondVariance");

    _life = number(d, "particleLifespan", 0, 0);
    _lifeVar = number(d, "particleLifespanVariance");
    float rate = number(d, "emissionRate", 0, 0);
    // Without a rate of its own, the system emits just fast enough to stay full: 200 particles
    // living 4 seconds need 50 per second. The infinite rate makes the interval in update() zero.
    if (rate > 0)
        _emissionRate = rate;
    else if (_life > 0)
        _emissionRate = float(_totalParticles) / _life;
    else // particles that do not live: emit whatever fits every frame
        _emissionRate = std::numeric_limits<float>::infinity();

    loadTexture(d);
    return true;
}

// Sources are tried in order: a file beside the description, the name through the search paths,
// the embedded image, and last the cache's placeholder. Files win over embedded data, and without
// a name or data the texture is left as it was.
void ParticleSystem::loadTexture(const ValueMap& d)
{
    std::string name = text(d, "textureFileName");
    TextureCache* cache = Director::getInstance()->getTextureCache();
    if (!cache)
        return;
    auto* files = FileUtils::getInstance();
    std::string beside = directoryOf(_plistFile) + name;
    if (!name.empty() && name[0] != '/' && !directoryOf(_plistFile).empty() && files->isFileExist(beside)) {
        setTexture(cache->addImage(beside));
        return;
    }
    if (!name.empty() && !files->fullPathForFilename(name).empty()) {
        setTexture(cache->addImage(name));
        return;
    }
    std::string data = text(d, "textureImageData");
    if (!data.empty()) {
        // An embedded image is cached under its name, or under the description's path when it has
        // none, so later systems with that key skip decoding.
        std::string key = name.empty() ? "particle:" + _plistFile : name;
        if (Texture2D* cached = cache->getTextureForKey(key)) {
            setTexture(cached);
            return;
        }
        std::vector<uint8_t> bytes = decodeBase64(data);
        if (looksCompressed(bytes))
            bytes = inflateImageBytes(bytes);
        if (Texture2D* texture = Texture2D::createWithImageData(key, bytes)) {
            cache->addTexture(key, texture);
            setTexture(texture);
            return;
        }
        logOnce("particle-texture:" + key, "Unreadable embedded texture in \"" + _plistFile + "\"");
    }
    if (!name.empty())
        setTexture(cache->addImage(name)); // a placeholder, logged by the cache
}

// ---- running ------------------------------------------------------------------

void ParticleSystem::setTotalParticles(int total)
{
    _totalParticles = std::max(0, total);
    // Shrinking cuts from the end of the array, which is not in order of age because
    // stepParticles() moves the last particle into gaps. The emission rate is left alone.
    if (int(_particles.size()) > _totalParticles)
        _particles.resize(std::size_t(_totalParticles));
    _particles.reserve(std::size_t(_totalParticles));
}

// Ends emission only; live particles play out their remaining time. Unlike expiry in update(), it
// leaves _durationExpired unset.
void ParticleSystem::stopSystem()
{
    _isActive = false;
    _elapsed = _duration;
    _emitCounter = 0;
}

void ParticleSystem::resetSystem()
{
    _isActive = true;
    _durationExpired = false;
    _elapsed = 0;
    _emitCounter = 0;
    _particles.clear();
    // Needed because settleIfFinished() may have dropped the update while the system was idle.
    scheduleSimulation();
}

void ParticleSystem::scheduleSimulation()
{
    // Prevents a second registration and does nothing for a node that is not running; onEnter()
    // makes the call again in that case.
    if (_updating || !isRunning() || isIdle())
        return;
    scheduleUpdate();
    _updating = true;
}

void ParticleSystem::onEnter()
{
    // The base call comes first because scheduleSimulation() refuses to act until isRunning() is
    // true.
    Node::onEnter();
    scheduleSimulation();
}

void ParticleSystem::onExit()
{
    if (_updating) {
        unscheduleUpdate();
        _updating = false;
    }
    Node::onExit();
}

// Emits, checks the duration, then steps every particle, including those born in this call. At 50
// per second the interval is 0.02, so a dt of 0.05 emits two and carries 0.01 to the next frame.
void ParticleSystem::update(float dt)
{
    if (_isActive && _emissionRate > 0) {
        float interval = 1.0f / _emissionRate;
        // Time is not credited while the system is full, so a long wait at capacity does not build
        // up a burst for when particles die.
        if (int(_particles.size()) < _totalParticles)
            _emitCounter += dt;
        // With an infinite rate the interval is zero and the counter never falls, so the capacity
        // test is what ends the loop.
        while (int(_particles.size()) < _totalParticles && _emitCounter > interval) {
            addParticle();
            _emitCounter -= interval;
        }
        _elapsed += dt;
        if (_duration != DURATION_INFINITY && _duration < _elapsed) {
            stopSystem();
            _durationExpired = true;
        }
    } else if (_isActive && _duration != DURATION_INFINITY) {
        // With no emission rate the duration still runs down, so the system can expire.
        _elapsed += dt;
        if (_duration < _elapsed) {
            stopSystem();
            _durationExpired = true;
        }
    }
    stepParticles(dt);
    // Has to stay the last call, since it may remove and free this node.
    settleIfFinished();
}

void ParticleSystem::settleIfFinished()
{
    if (!isIdle())
        return;
    if (_updating) {
        unscheduleUpdate();
        _updating = false;
    }
    if (isFinished() && _autoRemoveOnFinish && getParent())
        removeFromParentAndCleanup(true); // may free this node: nothing after it
}

// Where the node's origin lies in the space particles are anchored to: the world for FREE, the
// parent for RELATIVE. So RELATIVE particles follow the parent's movement but not the emitter's
// own, while GROUPED ones follow both and need no origin.
Vec2 ParticleSystem::emitterOrigin() const
{
    switch (_positionType) {
    case PositionType::FREE:
        return convertToWorldSpace(Vec2::ZERO);
    case PositionType::RELATIVE:
        return getNodeToParentTransform().apply(Vec2::ZERO);
    case PositionType::GROUPED:
        break;
    }
    return Vec2::ZERO;
}

void ParticleSystem::addParticle()
{
    _particles.emplace_back();
    initParticle(_particles.back());
}

void ParticleSystem::initParticle(Particle& p)
{
    // A lifetime that varies below zero becomes zero, and such a particle is removed by the step
    // in the same update.
    p.timeToLive = std::max(0.0f, _life + _lifeVar * randomMinus1To1());
    float ttl = p.timeToLive;
    // Spreads a total change over the lifetime: red going from 0.2 to 0.8 in 3 seconds changes by
    // 0.2 per second. A zero lifetime gives no change instead of a division by zero.
    auto perSecond = [ttl](float change) { return ttl > 0 ? change / ttl : 0.0f; };

    p.pos.x = _sourcePosition.x + _posVar.x * randomMinus1To1();
    p.pos.y = _sourcePosition.y + _posVar.y * randomMinus1To1();

    auto vary = [](const Color4F& base, const Color4F& var) {
        return Color4F(clampf(base.r + var.r * randomMinus1To1(), 0.0f, 1.0f),
                       clampf(base.g + var.g * randomMinus1To1(), 0.0f, 1.0f),
                       clampf(base.b + var.b * randomMinus1To1(), 0.0f, 1.0f),
                       clampf(base.a + var.a * randomMinus1To1(), 0.0f, 1.0f));
    };
    Color4F start = vary(_startColor, _startColorVar);
    Color4F end = vary(_endColor, _endColorVar);
    p.color = start;
    p.deltaColor = Color4F(perSecond(end.r - start.r), perSecond(end.g - start.g), perSecond(end.b - start.b),
                           perSecond(end.a - start.a));

    float startSize = std::max(0.0f, _startSize + _startSizeVar * randomMinus1To1());
    p.size = startSize;
    if (_endSize == START_SIZE_EQUAL_TO_END_SIZE) {
        p.deltaSize = 0;
    } else {
        float endSize = std::max(0.0f, _endSize + _endSizeVar * randomMinus1To1());
        p.deltaSize = perSecond(endSize - startSize);
    }

    float startSpin = _startSpin + _startSpinVar * randomMinus1To1();
    float endSpin = _endSpin + _endSpinVar * randomMinus1To1();
    p.rotation = startSpin;
    p.deltaRotation = perSecond(endSpin - startSpin);

    // Recorded at birth so drawnPosition() can tell how far the emitter has moved since.
    p.startPos = emitterOrigin();
    float angle = degreesToRadians(_angle + _angleVar * randomMinus1To1());
    if (_mode == Mode::GRAVITY) {
        float speed = _gravity.speed + _gravity.speedVar * randomMinus1To1();
        p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = _gravity.radialAccel + _gravity.radialAccelVar * randomMinus1To1();
        p.tangentialAccel = _gravity.tangentialAccel + _gravity.tangentialAccelVar * randomMinus1To1();
    } else {
        float startRadius = _radius.startRadius + _radius.startRadiusVar * randomMinus1To1();
        float endRadius = _radius.endRadius + _radius.endRadiusVar * randomMinus1To1();
        p.radius = startRadius;
        // The configured value is tested, not the varied one, because the variance would move it
        // off the sentinel.
        p.deltaRadius = _radius.endRadius == START_RADIUS_EQUAL_TO_END_RADIUS ? 0 : perSecond(endRadius - startRadius);
        p.angle = angle;
        // Despite its name the field holds radians per second, as it is added to p.angle, which is
        // in radians: 180 is stored as about 3.14.
        p.degreesPerSecond =
            degreesToRadians(_radius.rotatePerSecond + _radius.rotatePerSecondVar * randomMinus1To1());
        p.dir = p.pos; // the centre the particle circles
        // The minus signs place the particle opposite its angle: angle 0 and radius 50 put it 50
        // to the left of the centre. stepParticles() must use the same formula or particles would
        // jump on their first step.
        p.pos = p.dir + Vec2(-std::cos(p.angle), -std::sin(p.angle)) * p.radius;
    }
}

void ParticleSystem::stepParticles(float dt)
{
    std::size_t i = 0;
    while (i < _particles.size()) {
        Particle& p = _particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle fills the gap, which makes removal cheap but changes the order.
            // The index is not advanced, so the moved particle gets its own step in this pass.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        if (_mode == Mode::GRAVITY) {
            // Radial acceleration points away from the node's origin. At the origin itself there
            // is no direction, so radial and tangential parts are zero and only gravity acts.
            Vec2 radial = p.pos.isZero() ? Vec2::ZERO : p.pos.getNormalized();
            Vec2 tangential(-radial.y, radial.x);
            Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + _gravity.gravity;
            // In gravity mode dir is the velocity, updated before the position so this step
            // already moves at the new speed; in radius mode the same field is the fixed centre.
            p.dir += accel * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = p.dir + Vec2(-std::cos(p.angle), -std::sin(p.angle)) * p.radius;
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
}

// ---- drawing -----------------------------------------------------------------

void ParticleSystem::setTexture(Texture2D* texture)
{
    if (texture == _texture)
        return;
    // The new texture is retained before the old one is released, so a release that frees other
    // objects cannot take the new one with it. Null simply drops the current texture.
    if (texture)
        texture->retain();
    if (_texture)
        _texture->release();
    _texture = texture;
}

void ParticleSystem::setBlendAdditive(bool additive)
{
    _blendFunc = additive ? BlendFunc::ADDITIVE : BlendFunc::ALPHA_PREMULTIPLIED;
}

// Gives the position in node space at which the particle must be drawn to make up for the
// emitter's movement since birth. An emitter at scale 2 that moves from world x 100 to 130 has
// shifted 30, or 15 in node space; a particle at 5 is drawn at -10, which lands on 130 - 20 = 110,
// the same as 100 + 10 before the move.
Vec2 ParticleSystem::drawnPosition(const Particle& p, const Vec2& origin) const
{
    if (_positionType == PositionType::GROUPED)
        return p.pos;
    AffineTransform toSpace =
        _positionType == PositionType::FREE ? getNodeToWorldTransform() : getNodeToParentTransform();
    return p.pos - applyLinear(toSpace.inverse(), origin - p.startPos);
}

// The result is in node space, and an index outside the live range gives zero. An index does not
// identify a particle across updates, because removals reorder the array.
Vec2 ParticleSystem::getParticlePosition(int index) const
{
    if (index < 0 || index >= int(_particles.size()))
        return Vec2::ZERO;
    return drawnPosition(_particles[std::size_t(index)], emitterOrigin());
}

float ParticleSystem::getParticleSize(int index) const
{
    if (index < 0 || index >= int(_particles.size()))
        return 0;
    return _particles[std::size_t(index)].size;
}

void ParticleSystem::draw(Renderer* renderer, const AffineTransform& nodeToWorld)
{
    if (!renderer || _particles.empty())
        return;
    // Worked out once per draw, as it is the same for all particles.
    Vec2 origin = emitterOrigin();
    float colourScale[3] = {_color.r / 255.0f, _color.g / 255.0f, _color.b / 255.0f};
    float alphaScale = _opacity / 255.0f;
    // The member buffer is reused, so its capacity carries over from one draw to the next.
    std::vector<Vertex>& vertices = _vertices;
    vertices.clear();
    vertices.reserve(_particles.size() * 4);
    for (const Particle& p : _particles) {
        Vec2 centre = drawnPosition(p, origin);
        Color4B c(channel(p.color.r, 255 * colourScale[0]), channel(p.color.g, 255 * colourScale[1]),
                  channel(p.color.b, 255 * colourScale[2]), channel(p.color.a, 255 * alphaScale));
        float half = p.size / 2;
        float r = -degreesToRadians(p.rotation); // rotation is clockwise
        float cr = std::cos(r), sr = std::sin(r);
        // Corners run lower left, lower right, upper left, upper right, the order quadIndices()
        // relies on. The texture's v is 1 along the lower edge and 0 along the upper.
        const float corners[4][4] = {{-half, -half, 0, 1}, {half, -half, 1, 1}, {-half, half, 0, 0}, {half, half, 1, 0}};
        for (const auto& k : corners) {
            Vec2 local(centre.x + k[0] * cr - k[1] * sr, centre.y + k[0] * sr + k[1] * cr);
            // The whole quad goes through the node's transform, so the emitter's present scale and
            // rotation also affect particles already in flight.
            Vec2 w = nodeToWorld.apply(local);
            vertices.push_back(Vertex{w.x, w.y, c, k[2], k[3]});
        }
    }
    int quads = int(_particles.size());
    for (int first = 0; first < quads; first += kQuadsPerBatch) {
        int n = std::min(kQuadsPerBatch, quads - first);
        // The vertex pointer moves on with each batch while the indices start again from zero. The
        // first batch is the largest, so the index table does not grow again within this draw.
        renderer->addTriangles(getGlobalZOrder(), _texture, _blendFunc, vertices.data() + std::size_t(first) * 4,
                               n * 4, quadIndices(n), n * 6);
    }
}

std::string ParticleSystem::describe() const
{
    // The longest text is 41 characters, with two 11-character integers, so it fits with its
    // terminator.
    char info[96];
    std::snprintf(info, sizeof info, " particles=%d/%d%s", getParticleCount(), _totalParticles,
                  _isActive ? " active" : "");
    return describeAs("ParticleSystem") + info;
}

} // namespace lumen
