/*
 * Builds a small interactive scene that exercises sprites, actions, touch, keys, audio, settings
 * and scene changes. The application object configures the director, starts the music and runs a
 * scene holding one demo layer. The layer fills itself in init() and registers a touch listener,
 * whose taps move a marker, raise a stored counter and briefly lock input. Releasing the back key
 * fades to a newly built copy of the same scene.
 */
#include "demo_app.h"

#include <cmath>
#include <vector>

#include "platform/actions.h"
#include "platform/audio.h"
#include "platform/director.h"
#include "platform/event.h"
#include "platform/label.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "platform/sprite.h"
#include "platform/texture.h"
#include "platform/transition.h"

namespace plumtuft::host {

namespace {

using lumen::Color4B;
using lumen::Vec2;

// A round blob with a soft edge, drawn in memory so the demo needs no art.
lumen::Texture2D* makeDisc(const std::string& name, int size, Color4B color)
{
    // Four bytes per pixel in RGBA order. Widening size first makes the whole product a size_t
    // computation.
    std::vector<uint8_t> pixels(std::size_t(size) * size * 4);
    float radius = size / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance is measured from the pixel's centre, hence the half-pixel offsets.
            float d = std::hypot(x + 0.5f - radius, y + 0.5f - radius);
            // Full inside the disc, falling to 0 across the last pixel before the radius. For size
            // 48 the radius is 24, so d = 23.25 gives 0.75 and, with alpha 255, a stored alpha of
            // 191.
            float coverage = std::clamp(radius - d, 0.0f, 1.0f);
            uint8_t* p = &pixels[(std::size_t(y) * size + x) * 4];
            // The colour stays at full strength even at the edge; only alpha carries the fade.
            p[0] = color.r;
            p[1] = color.g;
            p[2] = color.b;
            p[3] = uint8_t(std::lround(coverage * color.a));
        }
    }
    return lumen::Texture2D::createWithPixels(name, size, size, std::move(pixels));
}

// One row of the picture table. The colour is used only for disc textures; rows naming a file
// ignore it, so theirs can stay empty.
struct DemoSprite {
    const char* texture; // in-memory disc, or an image file that is not there (drawn as a placeholder)
    Vec2 position;
    float scale;
    float rotation;
    uint8_t opacity;
    Color4B color;
};

const DemoSprite kSprites[] = {
    {"disc:sun", {860, 640}, 1.0f, 0, 255, {255, 205, 60, 255}},
    {"disc:cloud", {260, 600}, 1.6f, 0, 200, {235, 240, 255, 255}},
    {"Demo_Missing_Picture.png", {200, 300}, 1.5f, -12, 255, {}},
    {"disc:ball", {760, 250}, 0.8f, 0, 255, {220, 70, 90, 255}},
};

const char* const kTapEffect = "Demo_Tap.mp3";
const char* const kMusic = "Demo_Music.mp3";
const char* const kTapKey = "DemoTaps";

lumen::Sprite* makeDemoSprite(const DemoSprite& row)
{
    std::string name = row.texture;
    lumen::Sprite* sprite = nullptr;
    // A name starting with "disc:" selects a generated 96-pixel disc; any other name is loaded as
    // a file. At scale 1.6 the cloud disc is about 154 units wide.
    if (name.rfind("disc:", 0) == 0)
        sprite = lumen::Sprite::createWithTexture(makeDisc(name, 96, row.color));
    else
        sprite = lumen::Sprite::create(name);
    sprite->setPosition(row.position);
    sprite->setScale(row.scale);
    sprite->setRotation(row.rotation);
    sprite->setOpacity(row.opacity);
    return sprite;
}

} // namespace

lumen::Scene* DemoLayer::createScene()
{
    lumen::Scene* scene = lumen::Scene::create();
    scene->addChild(DemoLayer::create());
    return scene;
}

bool DemoLayer::init()
{
    if (!Layer::init())
        return false;
    // Order -1 puts the backdrop behind the sprites, which use the default order.
    addChild(lumen::LayerColor::create(Color4B(70, 130, 110, 255)), -1);
    for (const auto& row : kSprites)
        addChild(makeDemoSprite(row));

    // An empty parent node: the petals are placed relative to it, so rotating it alone carries
    // them round in a circle.
    lumen::Node* spinner = lumen::Node::create();
    spinner->setPosition(512, 330);
    addChild(spinner);
    for (int i = 0; i < 3; ++i) {
        auto* petal = lumen::Sprite::createWithTexture(makeDisc("disc:petal", 48, Color4B(250, 160, 200, 255)));
        // The petals sit at 0, 120 and 240 degrees on a circle of radius 70; the second lands at
        // about (-35, 61).
        float angle = lumen::degreesToRadians(120.0f * i);
        petal->setPosition(70 * std::cos(angle), 70 * std::sin(angle));
        spinner->addChild(petal);
    }
    // Each repeat is one full turn in 4 s, so it ends at the angle where the next begins and the
    // motion shows no jump.
    spinner->runAction(lumen::RepeatForever::create(lumen::RotateBy::create(4.0f, 360.0f)));

    _marker = lumen::Sprite::createWithTexture(makeDisc("disc:marker", 40, Color4B(255, 255, 255, 255)));
    _marker->setPosition(512, 150);
    addChild(_marker, 5);

    _caption = lumen::Label::createWithTTF("Plumtuft demo: tap anywhere", "fonts/DejaVuSans.ttf", 36);
    _caption->setPosition(512, 520);
    _caption->enableOutline(Color4B(30, 50, 40, 255), 2);
    addChild(_caption, 5);

    auto* listener = lumen::EventListenerTouchOneByOne::create();
    // Returning true claims the touch; a listener that declines it does not get the matching end
    // event.
    listener->onTouchBegan = [](lumen::Touch*, lumen::Event*) { return true; };
    listener->onTouchEnded = [this](lumen::Touch* touch, lumen::Event*) { handleTap(touch->getLocation()); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    setKeyboardEnabled(true);
    return true;
}

void DemoLayer::handleTap(const Vec2& point)
{
    ++_taps;
    lumen::log("demo tap %d at (%.0f, %.0f)", _taps, point.x, point.y);
    // Ends a move still under way, so that two moves never pull the marker to different points.
    _marker->stopAllActions();
    _marker->runAction(lumen::MoveTo::create(0.25f, point));
    lumen::SimpleAudioEngine::getInstance()->playEffect(kTapEffect);
    auto* settings = lumen::UserDefault::getInstance();
    // The stored total continues from its saved value, while _taps belongs to this layer object.
    // With 7 stored, a tap writes 8 whatever the caption shows.
    settings->setIntegerForKey(kTapKey, settings->getIntegerForKey(kTapKey) + 1);
    settings->flush();
    _caption->setString("taps: " + std::to_string(_taps));

    // A short input lock, as the game's scenes do after a tool is used.
    auto* dispatcher = getEventDispatcher();
    dispatcher->setEnabled(false);
    // The unlock comes from a timer, not an input event, so it can still fire while the dispatcher
    // is disabled. The 0.5 s lock outlasts the marker's 0.25 s move.
    scheduleOnce([dispatcher](float) { dispatcher->setEnabled(true); }, 0.5f, "demo-unlock");
}

void DemoLayer::onKeyReleased(lumen::EventKeyboard::KeyCode keyCode, lumen::Event*)
{
    if (keyCode != lumen::EventKeyboard::KeyCode::KEY_BACK)
        return;
    lumen::log("demo back");
    // The fade leads to a newly created layer, so nothing of this layer's sprites or tap count is
    // carried over.
    lumen::Director::getInstance()->replaceScene(lumen::TransitionFade::create(0.5f, DemoLayer::createScene()));
}

bool DemoApplication::applicationDidFinishLaunching()
{
    lumen::Director* director = lumen::Director::getInstance();
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    // Needs a view already attached to the director. The size is set before the scene is built
    // because the layer places its nodes in 1024 x 768 coordinates.
    director->getOpenGLView()->setDesignResolutionSize(1024, 768, lumen::ResolutionPolicy::EXACT_FIT);
    lumen::SimpleAudioEngine::getInstance()->playBackgroundMusic(kMusic, true);
    director->runWithScene(DemoLayer::createScene());
    return true;
}

void DemoApplication::applicationDidEnterBackground()
{
    lumen::Director::getInstance()->pause();
    auto* audio = lumen::SimpleAudioEngine::getInstance();
    // Effects are paused as well as muted, whereas the music is only turned down to 0 here.
    audio->pauseAllEffects();
    audio->setEffectsVolume(0);
    audio->setBackgroundMusicVolume(0);
}

void DemoApplication::applicationWillEnterForeground()
{
    lumen::Director::getInstance()->resume();
    auto* audio = lumen::SimpleAudioEngine::getInstance();
    audio->resumeAllEffects();
    // Both volumes return to a fixed 1.0, not to a value remembered from before the pause.
    audio->setBackgroundMusicVolume(1.0f);
    audio->setEffectsVolume(1.0f);
}

} // namespace plumtuft::host
