/*
 * Implements a window-sized node with optional keyboard input, and a variant that fills its box
 * with one colour. Keyboard input exists as a listener object held while enabled; its callbacks
 * forward to the virtual onKeyPressed and onKeyReleased, which do nothing until a subclass
 * overrides them. The coloured variant has no colour field of its own: initWithColor splits the
 * colour into node colour and opacity, and draw joins them again for one quad.
 */
#include "platform/layer.h"

#include <cstdio>

#include "platform/director.h"
#include "platform/renderer.h"

namespace lumen {

Layer::Layer()
{
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
    _ignoreAnchorPointForPosition = true;
}

Layer::~Layer()
{
    if (_keyboardListener) {
        // The stored dispatcher is called only while it is still the director's current one, as a
        // layer may outlive it. The listener reference is released in either case.
        if (_eventDispatcher && _eventDispatcher == Director::getInstance()->getEventDispatcher())
            _eventDispatcher->removeEventListener(_keyboardListener);
        _keyboardListener->release();
    }
}

bool Layer::init()
{
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setIgnoreAnchorPointForPosition(true);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::onKeyPressed(EventKeyboard::KeyCode, Event*) {}

void Layer::onKeyReleased(EventKeyboard::KeyCode, Event*) {}

void Layer::setKeyboardEnabled(bool enabled)
{
    // Dropping the old listener first means that enabling twice leaves one listener, not two that
    // would both report a key.
    if (_keyboardListener) {
        _eventDispatcher->removeEventListener(_keyboardListener);
        _keyboardListener->release();
        _keyboardListener = nullptr;
    }
    if (!enabled)
        return;
    _keyboardListener = EventListenerKeyboard::create();
    // The layer's own reference, balanced by the release above or in the destructor.
    _keyboardListener->retain();
    // Both lambdas capture the bare this pointer, so the listener must be off the dispatcher
    // before the layer is gone.
    _keyboardListener->onKeyPressed = [this](EventKeyboard::KeyCode code, Event* event) { onKeyPressed(code, event); };
    _keyboardListener->onKeyReleased = [this](EventKeyboard::KeyCode code, Event* event) { onKeyReleased(code, event); };
    _eventDispatcher->addEventListenerWithSceneGraphPriority(_keyboardListener, this);
}

std::string Layer::describe() const
{
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "Layer tag=%d name=\"%s\" pos=(%.1f,%.1f) z=%d children=%zu", _tag,
                  _name.c_str(), _position.x, _position.y, _localZOrder, _children.size());
    return buffer;
}

// ---- LayerColor ---------------------------------------------------------------

LayerColor* LayerColor::create() { return create(Color4B(0, 0, 0, 0)); }

LayerColor* LayerColor::create(const Color4B& color)
{
    LayerColor* layer = new (std::nothrow) LayerColor();
    if (layer && layer->initWithColor(color)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height)
{
    LayerColor* layer = new (std::nothrow) LayerColor();
    if (layer && layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LayerColor::initWithColor(const Color4B& color)
{
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height)
{
    if (!Layer::init())
        return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    // Must follow Layer::init, which sets the content size to the window's and would overwrite
    // this one.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer* renderer, const AffineTransform& nodeToWorld)
{
    if (!renderer || _opacity == 0)
        return;
    const Color4B c(_color, _opacity);
    const float w = _contentSize.width, h = _contentSize.height;
    // Row by row, lower pair then upper pair, not round the perimeter.
    const Vec2 corners[4] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = nodeToWorld.apply(corners[i]);
        quad[i].x = p.x;
        quad[i].y = p.y;
        quad[i].color = c;
    }
    renderer->addQuad(_globalZOrder, nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, quad);
}

} // namespace lumen
