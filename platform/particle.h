// Particle systems described by property-list files (the usual emitter keys:
// maxParticles, duration, emissionRate, particleLifespan, angle, speed,
// gravityx/y, radial and tangential acceleration, emitterType with the radius
// keys, sizes, colours, rotation, sourcePosition(Variance)x/y, textureFileName
// or embedded gzip+base64 textureImageData, blendFuncSource/Destination,
// positionType).
//
// The simulation is headless and deterministic: it runs in the node's own
// per-frame update while the node is running, drawing from the game's seeded
// random source. Each frame it first emits (emissionRate particles a second,
// up to the total), then moves every live particle; a particle whose life is
// over is dropped. A system with a finite duration stops emitting when that
// time has passed. "Finished" means: the finite duration has run out and no
// live particle is left. A system stopped with stopSystem is not finished (it
// stays, ready to be reset). A finished system, or a stopped one whose
// particles are gone, drops
// its update and costs nothing per frame until it is reset; a finished one
// with auto-remove on removes itself from its parent.
//
// Description files are looked up by name, then inside "particles/". A
// missing or unreadable file gives an empty system that emits nothing; the
// name is logged once.
#pragma once

#include <string>
#include <vector>

#include "platform/node.h"
#include "platform/renderer.h"
#include "platform/texture.h"
#include "platform/value.h"

namespace lumen {

class ParticleSystem : public Node {
public:
    enum class Mode { GRAVITY, RADIUS };
    // Where live particles stay when the emitter moves: FREE in the world,
    // RELATIVE in the emitter's parent, GROUPED with the emitter itself.
    enum class PositionType { FREE, RELATIVE, GROUPED };
    static constexpr float DURATION_INFINITY = -1;
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1;
    static constexpr float START_RADIUS_EQUAL_TO_END_RADIUS = -1;

    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithTotalParticles(int numberOfParticles);
    bool init() override;
    virtual bool initWithFile(const std::string& plistFile);
    virtual bool initWithDictionary(const ValueMap& dictionary);
    virtual bool initWithTotalParticles(int numberOfParticles);

    // ---- running -------------------------------------------------------------
    // Stops emitting; live particles play out.
    void stopSystem();
    // Starts emitting afresh: elapsed time 0, every live particle dropped.
    void resetSystem();
    bool isActive() const { return _isActive; }
    bool isFull() const { return int(_particles.size()) >= _totalParticles; }
    // The finite duration has run out and no live particle is left.
    bool isFinished() const { return _durationExpired && _particles.empty(); }
    // Nothing to simulate: not emitting and no live particle.
    bool isIdle() const { return !_isActive && _particles.empty(); }
    void setAutoRemoveOnFinish(bool on) { _autoRemoveOnFinish = on; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }
    int getParticleCount() const { return int(_particles.size()); }
    // Seconds since the system started emitting.
    float getElapsed() const { return _elapsed; }

    // ---- emitter ---------------------------------------------------------------
    void setDuration(float seconds) { _duration = seconds; }
    float getDuration() const { return _duration; }
    void setTotalParticles(int total);
    int getTotalParticles() const { return _totalParticles; }
    void setEmissionRate(float perSecond) { _emissionRate = perSecond; }
    float getEmissionRate() const { return _emissionRate; }
    void setPositionType(PositionType type) { _positionType = type; }
    PositionType getPositionType() const { return _positionType; }
    void setSourcePosition(const Vec2& p) { _sourcePosition = p; }
    const Vec2& getSourcePosition() const { return _sourcePosition; }
    void setPosVar(const Vec2& v) { _posVar = v; }
    const Vec2& getPosVar() const { return _posVar; }
    void setEmitterMode(Mode mode) { _mode = mode; }
    Mode getEmitterMode() const { return _mode; }

    void setLife(float v) { _life = v; }
    float getLife() const { return _life; }
    void setLifeVar(float v) { _lifeVar = v; }
    float getLifeVar() const { return _lifeVar; }
    void setAngle(float v) { _angle = v; }
    float getAngle() const { return _angle; }
    void setAngleVar(float v) { _angleVar = v; }
    float getAngleVar() const { return _angleVar; }
    void setSpeed(float v) { _gravity.speed = v; }
    float getSpeed() const { return _gravity.speed; }
    void setSpeedVar(float v) { _gravity.speedVar = v; }
    float getSpeedVar() const { return _gravity.speedVar; }
    void setGravity(const Vec2& g) { _gravity.gravity = g; }
    const Vec2& getGravity() const { return _gravity.gravity; }
    void setRadialAccel(float v) { _gravity.radialAccel = v; }
    float getRadialAccel() const { return _gravity.radialAccel; }
    void setRadialAccelVar(float v) { _gravity.radialAccelVar = v; }
    void setTangentialAccel(float v) { _gravity.tangentialAccel = v; }
    float getTangentialAccel() const { return _gravity.tangentialAccel; }
    void setTangentialAccelVar(float v) { _gravity.tangentialAccelVar = v; }
    void setStartRadius(float v) { _radius.startRadius = v; }
    float getStartRadius() const { return _radius.startRadius; }
    void setStartRadiusVar(float v) { _radius.startRadiusVar = v; }
    void setEndRadius(float v) { _radius.endRadius = v; }
    float getEndRadius() const { return _radius.endRadius; }
    void setEndRadiusVar(float v) { _radius.endRadiusVar = v; }
    void setRotatePerSecond(float v) { _radius.rotatePerSecond = v; }
    float getRotatePerSecond() const { return _radius.rotatePerSecond; }
    void setRotatePerSecondVar(float v) { _radius.rotatePerSecondVar = v; }

    void setStartSize(float v) { _startSize = v; }
    float getStartSize() const { return _startSize; }
    void setStartSizeVar(float v) { _startSizeVar = v; }
    void setEndSize(float v) { _endSize = v; }
    float getEndSize() const { return _endSize; }
    void setEndSizeVar(float v) { _endSizeVar = v; }
    void setStartColor(const Color4F& c) { _startColor = c; }
    const Color4F& getStartColor() const { return _startColor; }
    void setStartColorVar(const Color4F& c) { _startColorVar = c; }
    void setEndColor(const Color4F& c) { _endColor = c; }
    const Color4F& getEndColor() const { return _endColor; }
    void setEndColorVar(const Color4F& c) { _endColorVar = c; }
    void setStartSpin(float v) { _startSpin = v; }
    void setStartSpinVar(float v) { _startSpinVar = v; }
    void setEndSpin(float v) { _endSpin = v; }
    void setEndSpinVar(float v) { _endSpinVar = v; }

    // ---- drawing ---------------------------------------------------------------
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture; }
    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setBlendAdditive(bool additive);

    // The centre of live particle i in the emitter's node space (as drawn).
    Vec2 getParticlePosition(int index) const;
    float getParticleSize(int index) const;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;
    std::string describe() const override;

protected:
    ParticleSystem() = default;
    ~ParticleSystem() override;

    struct Particle {
        Vec2 pos;      // relative to startPos
        Vec2 startPos; // emitter origin at birth (world or parent space by position type)
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        // gravity mode
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
        // radius mode
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };
    struct GravityMode {
        Vec2 gravity;
        float speed = 0, speedVar = 0;
        float radialAccel = 0, radialAccelVar = 0;
        float tangentialAccel = 0, tangentialAccelVar = 0;
    };
    struct RadiusMode {
        float startRadius = 0, startRadiusVar = 0;
        float endRadius = 0, endRadiusVar = 0;
        float rotatePerSecond = 0, rotatePerSecondVar = 0;
    };

    void addParticle();
    void initParticle(Particle& p);
    void stepParticles(float dt);
    // The emitter origin in the space its position type keeps particles in.
    Vec2 emitterOrigin() const;
    Vec2 drawnPosition(const Particle& p, const Vec2& origin) const;
    void loadTexture(const ValueMap& dictionary);
    void scheduleSimulation();
    // Drops the update when nothing is left to simulate; auto-removes.
    void settleIfFinished();

    std::vector<Particle> _particles;
    int _totalParticles = 0;
    float _emissionRate = 0;
    float _emitCounter = 0;
    float _elapsed = 0;
    float _duration = DURATION_INFINITY;
    bool _isActive = true;
    bool _durationExpired = false;
    bool _autoRemoveOnFinish = false;
    bool _updating = false;

    Mode _mode = Mode::GRAVITY;
    PositionType _positionType = PositionType::FREE;
    GravityMode _gravity;
    RadiusMode _radius;
    Vec2 _sourcePosition;
    Vec2 _posVar;
    float _life = 0, _lifeVar = 0;
    float _angle = 0, _angleVar = 0;
    float _startSize = 0, _startSizeVar = 0;
    float _endSize = 0, _endSizeVar = 0;
    Color4F _startColor, _startColorVar{0, 0, 0, 0};
    Color4F _endColor, _endColorVar{0, 0, 0, 0};
    float _startSpin = 0, _startSpinVar = 0;
    float _endSpin = 0, _endSpinVar = 0;

    Texture2D* _texture = nullptr;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    std::string _plistFile;
    // Kept between frames so drawing does not allocate once it has grown.
    std::vector<Vertex> _vertices;
};

// The quad-drawing system the game creates.
class ParticleSystemQuad : public ParticleSystem {
public:
    static ParticleSystemQuad* create();
    static ParticleSystemQuad* create(const std::string& plistFile);
    static ParticleSystemQuad* create(const ValueMap& dictionary);
    static ParticleSystemQuad* createWithTotalParticles(int numberOfParticles);

protected:
    ParticleSystemQuad() = default;
};

} // namespace lumen
