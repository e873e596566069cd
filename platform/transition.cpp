/*
 * Changes from one scene to another by running a scene of its own that holds both and draws them
 * stacked. onEnter starts the incoming scene and a timed action, whose callback swaps, moves or
 * fades the scenes; at t = 1 it calls finish, which resets both and hands the incoming one to the
 * director. The _finished flag then tells onExit and cleanup whether that scene lives on or must
 * be shut down too. Drawing passes through a wrapper that shifts z and scales alpha, except that a
 * cross fade on the SDL renderer goes through off-screen pictures.
 */
#include "platform/transition.h"

#include <cmath>
#include <vector>

#include "platform/action.h"
#include "platform/director.h"
#include "platform/event.h"
#include "platform/layer.h"
#include "platform/render/render_texture.h"
#include "platform/render/sdl_renderer.h"
#include "platform/renderer.h"

namespace lumen {

namespace {

// Each drawing layer of a transition sits this far above the one before in
// global z, so a scene is drawn as one picture above or below the other.
constexpr float kLayerZStep = 1.0e6f;

// Forwards submissions with a global-z offset and an alpha factor.
class LayeredRenderer : public Renderer {
public:
    LayeredRenderer(Renderer* target, float zOffset, float alpha) : _target(target), _zOffset(zOffset), _alpha(alpha) {}

    void addTriangles(float globalZ, Texture2D* texture, const BlendFunc& blend, const Vertex* vertices,
                      int vertexCount, const uint16_t* indices, int indexCount) override
    {
        // At full alpha the caller's vertices go straight on, without a copy.
        if (_alpha >= 1.0f) {
            _target->addTriangles(globalZ + _zOffset, texture, blend, vertices, vertexCount, indices, indexCount);
            return;
        }
        // The caller's vertices are const, so the alpha is changed in a copy. The next call
        // overwrites that copy, so the target must be done with the pointer when it returns.
        _scratch.assign(vertices, vertices + vertexCount);
        // Only alpha is scaled, rounding down: 201 at 0.5 gives 100. Vertex order is unchanged, so
        // the indices still fit.
        for (Vertex& v : _scratch)
            v.color.a = static_cast<uint8_t>(v.color.a * _alpha);
        _target->addTriangles(globalZ + _zOffset, texture, blend, _scratch.data(), vertexCount, indices, indexCount);
    }

private:
    Renderer* _target;
    float _zOffset;
    float _alpha;
    std::vector<Vertex> _scratch;
};

// An interval action that hands its progress to a function.
class ProgressAction : public ActionInterval {
public:
    static ProgressAction* create(float duration, std::function<void(float)> progress)
    {
        auto* action = new ProgressAction();
        action->initWithDuration(duration);
        action->_progress = std::move(progress);
        action->autorelease();
        return action;
    }
    void update(float t) override
    {
        if (_progress)
            _progress(t);
    }
    ProgressAction* clone() const override { return create(_duration, _progress); }
    // Captures a copy of the function, not this action, so the reversed one can outlive it.
    // Progress 0.25 is passed on as 0.75.
    ProgressAction* reverse() const override
    {
        auto progress = _progress;
        return create(_duration, [progress](float t) { progress(1 - t); });
    }

private:
    ProgressAction() = default;
    std::function<void(float)> _progress;
};

} // namespace

// ---- TransitionScene ---------------------------------------------------------------

TransitionScene* TransitionScene::create(float duration, Scene* scene)
{
    auto* transition = new (std::nothrow) TransitionScene();
    if (transition && transition->initWithDuration(duration, scene)) {
        // Set only for the plain transition. The derived ones start their own progress after the
        // base onEnter and must not also get the cut.
        transition->_cutAtEnd = true;
        transition->autorelease();
        return transition;
    }
    delete transition;
    return nullptr;
}

bool TransitionScene::initWithDuration(float duration, Scene* scene)
{
    if (!scene || !Scene::init())
        return false;
    Director* director = Director::getInstance();
    // Refused before anything is retained: a scene cannot be both the outgoing and the incoming
    // one.
    if (scene == director->getRunningScene())
        return false;
    _duration = duration > 0 ? duration : 0;
    _inScene = scene;
    _inScene->retain();
    _outScene = director->getRunningScene();
    // With no scene running yet, an empty one stands in, so later code can use _outScene without a
    // null test.
    if (!_outScene)
        _outScene = Scene::create();
    _outScene->retain();
    return true;
}

TransitionScene::~TransitionScene()
{
    if (_driver)
        _driver->release();
    if (_inScene)
        _inScene->release();
    if (_outScene)
        _outScene->release();
}

void TransitionScene::onEnter()
{
    Scene::onEnter();
    // Noted now for cleanup(), which runs later, when the director's flag may have changed.
    _isSendCleanupToScene = Director::getInstance()->isSendCleanupToScene();
    // No events are dispatched while both scenes are up. finish and onExit each turn them on
    // again, so a transition cut short does not leave input dead.
    _eventDispatcher->setEnabled(false);
    // The outgoing scene is only told that the change begins; its real onExit comes from ours,
    // since it is still drawn until then.
    _outScene->onExitTransitionDidStart();
    if (!_inScene->isRunning())
        _inScene->onEnter();
    // Progress below 1 is ignored, so the scenes switch in one step when the duration is over.
    if (_cutAtEnd)
        runProgress([this](float t) {
            if (t >= 1.0f) {
                hideOutShowIn();
                finish();
            }
        });
}

void TransitionScene::onExit()
{
    Scene::onExit();
    _eventDispatcher->setEnabled(true);
    // The callbacks capture this, so the driver and its action must go before the transition does.
    // The release matches the retain in runProgress.
    if (_driver) {
        _driver->removeFromParentAndCleanup(true);
        _driver->release();
        _driver = nullptr;
    }
    if (_outScene->isRunning())
        _outScene->onExit();
    // A finished change tells the incoming scene it has fully arrived; it keeps running and gets
    // no onExit.
    if (_finished)
        _inScene->onEnterTransitionDidFinish();
    else if (_inScene->isRunning())
        _inScene->onExit(); // cut short: the incoming scene never ran
}

void TransitionScene::cleanup()
{
    Scene::cleanup();
    if (_isSendCleanupToScene)
        _outScene->cleanup();
    // After a finished change the incoming scene is in use, so it is cleaned up only when the
    // change was cut short.
    if (!_finished)
        _inScene->cleanup();
}

void TransitionScene::finish()
{
    // Later calls do nothing, so the scene is replaced only once.
    if (_finished)
        return;
    // Set before replaceScene, because onExit and cleanup read it to decide what happens to the
    // incoming scene.
    _finished = true;
    // Undoes whatever the effect did to either scene, so the incoming one starts in its normal
    // place and the outgoing one can be shown again later.
    _inScene->setVisible(true);
    _inScene->setPosition(Vec2::ZERO);
    _inScene->setScale(1.0f);
    _inScene->setRotation(0);
    _outScene->setVisible(true);
    _outScene->setPosition(Vec2::ZERO);
    _outScene->setScale(1.0f);
    _outScene->setRotation(0);
    Director::getInstance()->replaceScene(_inScene);
    _eventDispatcher->setEnabled(true);
}

void TransitionScene::hideOutShowIn()
{
    _inScene->setVisible(true);
    _outScene->setVisible(false);
}

void TransitionScene::runProgress(const std::function<void(float)>& progress)
{
    // Made on first use and retained on top of the parent's hold, so onExit can remove it from the
    // tree and still release it. Further calls add their action to the same node.
    if (!_driver) {
        _driver = Node::create();
        _driver->retain();
        addChild(_driver);
    }
    _driver->runAction(ProgressAction::create(_duration, progress));
}

// The two scenes are held but are not children, so they are visited by hand. They get the world
// transform with this node's own included, while Node::visit gets the parent's and adds its own.
// The z offsets 0, 1e6 and 2e6 put the back scene lowest, then the front one, then the
// transition's children.
void TransitionScene::visit(Renderer* renderer, const AffineTransform& parentToWorld)
{
    if (!_visible)
        return;
    const AffineTransform world = parentToWorld * getNodeToParentTransform();
    Scene* back = isInSceneOnTop() ? _outScene : _inScene;
    Scene* front = isInSceneOnTop() ? _inScene : _outScene;
    // The fading alpha belongs to the outgoing scene, whichever layer it is in; the incoming one
    // is drawn at full strength.
    LayeredRenderer backLayer(renderer, 0, back == _outScene ? _outSceneAlpha : 1.0f);
    LayeredRenderer frontLayer(renderer, kLayerZStep, front == _outScene ? _outSceneAlpha : 1.0f);
    LayeredRenderer ownLayer(renderer, 2 * kLayerZStep, 1.0f);
    back->visit(&backLayer, world);
    front->visit(&frontLayer, world);
    Node::visit(&ownLayer, parentToWorld);
}

// ---- TransitionFade ----------------------------------------------------------------

TransitionFade* TransitionFade::create(float duration, Scene* scene) { return create(duration, scene, Color3B::BLACK); }

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color)
{
    auto* transition = new (std::nothrow) TransitionFade();
    if (transition && transition->initWithDuration(duration, scene, color)) {
        transition->autorelease();
        return transition;
    }
    delete transition;
    return nullptr;
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color)
{
    if (!TransitionScene::initWithDuration(duration, scene))
        return false;
    _fadeColor = color;
    return true;
}

void TransitionFade::onEnter()
{
    TransitionScene::onEnter();
    // Hidden until the halfway swap, so the colour rises over the outgoing scene alone.
    _inScene->setVisible(false);
    // Starts fully transparent. As a child of the transition it is drawn above both scenes.
    _fadeLayer = LayerColor::create(Color4B(_fadeColor, 0));
    addChild(_fadeLayer, 2);
    // Up to full colour over the first half, swap the scenes, back down.
    runProgress([this, swapped = false](float t) mutable {
        if (!_fadeLayer)
            return;
        // Opacity climbs twice as fast as t: at 0.25 it is 127, and near 0.5 it approaches 255.
        if (t < 0.5f) {
            _fadeLayer->setOpacity(static_cast<uint8_t>(255.0f * t * 2.0f));
            return;
        }
        // The flag lives in the mutable lambda and makes the swap happen once, even if a slow
        // frame jumps from t = 0.4 to 0.9.
        if (!swapped) {
            swapped = true;
            hideOutShowIn();
        }
        // Falls from 1 at t = 0.5 to 0 at the end; 0.75 gives 0.5, an opacity of 127.
        const float rest = t >= 1.0f ? 0.0f : (1.0f - t) * 2.0f;
        _fadeLayer->setOpacity(static_cast<uint8_t>(255.0f * rest));
        if (t >= 1.0f)
            finish();
    });
}

void TransitionFade::onExit()
{
    TransitionScene::onExit();
    // The base onExit has already removed the driver that feeds the layer. The layer was never
    // retained here, so the pointer is cleared once its parent lets go.
    if (_fadeLayer) {
        _fadeLayer->removeFromParentAndCleanup(true);
        _fadeLayer = nullptr;
    }
}

// ---- TransitionMoveInR -----------------------------------------------------------------

TransitionMoveInR* TransitionMoveInR::create(float duration, Scene* scene)
{
    auto* transition = new (std::nothrow) TransitionMoveInR();
    if (transition && transition->initWithDuration(duration, scene)) {
        transition->autorelease();
        return transition;
    }
    delete transition;
    return nullptr;
}

void TransitionMoveInR::onEnter()
{
    TransitionScene::onEnter();
    const float width = Director::getInstance()->getWinSize().width;
    // Placed one window width to the right at once, so it is not seen at the origin before the
    // first update.
    _inScene->setPosition(Vec2(width, 0));
    runProgress([this, width](float t) {
        // The square root starts fast and slows down: at t = 0.25 half the way is done, so in an
        // 800 wide window x is 400. Negative progress counts as 0, since its root would be NaN.
        const float eased = t >= 1.0f ? 1.0f : std::sqrt(t > 0 ? t : 0.0f);
        _inScene->setPosition(Vec2(width * (1.0f - eased), 0));
        if (t >= 1.0f)
            finish();
    });
}

// ---- TransitionCrossFade -------------------------------------------------------------------

TransitionCrossFade* TransitionCrossFade::create(float duration, Scene* scene)
{
    auto* transition = new (std::nothrow) TransitionCrossFade();
    if (transition && transition->initWithDuration(duration, scene)) {
        // The incoming scene lies below at full alpha and shows through as the outgoing one above
        // it fades.
        transition->_isInSceneOnTop = false;
        transition->autorelease();
        return transition;
    }
    delete transition;
    return nullptr;
}

void TransitionCrossFade::onEnter()
{
    TransitionScene::onEnter();
    _outSceneAlpha = 1.0f;
    runProgress([this](float t) {
        // Falls in a straight line: t = 0.25 leaves 0.75.
        _outSceneAlpha = t >= 1.0f ? 0.0f : 1.0f - t;
        if (t >= 1.0f)
            finish();
    });
}

void TransitionCrossFade::onExit()
{
    TransitionScene::onExit();
    _outSceneAlpha = 1.0f;
}

// Gives back the references that visitThroughPictures took on the two pictures.
TransitionCrossFade::~TransitionCrossFade()
{
    for (RenderTexture* picture : {_inPicture, _outPicture})
        if (picture)
            picture->release();
}

void TransitionCrossFade::visit(Renderer* renderer, const AffineTransform& parentToWorld)
{
    if (!_visible)
        return;
    const AffineTransform world = parentToWorld * getNodeToParentTransform();
    // Scaling each vertex's alpha would let overlapping sprites of the outgoing scene show through
    // one another. As one flat picture the scene fades evenly. Other renderers, or a failure to
    // make the pictures, take the base route.
    if (dynamic_cast<SdlRenderer*>(renderer) && visitThroughPictures(renderer, world)) {
        LayeredRenderer ownLayer(renderer, 2 * kLayerZStep, 1.0f);
        Node::visit(&ownLayer, parentToWorld);
        return;
    }
    TransitionScene::visit(renderer, parentToWorld);
}

bool TransitionCrossFade::visitThroughPictures(Renderer* renderer, const AffineTransform& world)
{
    const Size window = Director::getInstance()->getWinSize();
    const int width = int(std::lround(window.width)), height = int(std::lround(window.height));
    // Keeps a picture from frame to frame and makes a new one only when the rounded window size
    // differs. The retain lets it outlast this frame.
    auto ready = [&](RenderTexture*& picture) {
        if (picture && (picture->getPixelsWide() != width || picture->getPixelsHigh() != height)) {
            picture->release();
            picture = nullptr;
        }
        if (!picture && (picture = RenderTexture::create(width, height)))
            picture->retain();
        return picture != nullptr;
    };
    if (!ready(_inPicture) || !ready(_outPicture))
        return false;
    const std::pair<RenderTexture*, Scene*> scenes[] = {{_inPicture, _inScene}, {_outPicture, _outScene}};
    // Both pictures are cleared to transparent and drawn anew on each visit, since the scenes keep
    // running. A hidden scene leaves its picture empty.
    for (const auto& [picture, scene] : scenes) {
        picture->beginWithClear(0, 0, 0, 0);
        if (scene->isVisible())
            scene->visit(picture->getRenderer(), world);
        picture->end();
    }
    // The incoming picture whole, the outgoing one over it at its alpha (the
    // renderer blends premultiplied, as sprites do).
    const uint8_t outAlpha = uint8_t(std::lround(clampf(_outSceneAlpha, 0.0f, 1.0f) * 255));
    Vertex quad[4];
    rectQuad(quad, window.width, window.height, Color4B(255, 255, 255, 255), 0, 0, 1, 1);
    renderer->addQuad(0, _inPicture->getTexture(), BlendFunc::ALPHA_PREMULTIPLIED, quad);
    // Only the outgoing quad carries the fade: an alpha of 0.5 is 127.5 and rounds to 128. Its
    // higher z puts it over the incoming picture but under the transition's own children at twice
    // the step.
    rectQuad(quad, window.width, window.height, Color4B(255, 255, 255, outAlpha), 0, 0, 1, 1);
    renderer->addQuad(kLayerZStep, _outPicture->getTexture(), BlendFunc::ALPHA_PREMULTIPLIED, quad);
    return true;
}

} // namespace lumen
