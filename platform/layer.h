// Layers: full-window nodes that scenes and popups derive from.
//
// A layer's content size is the window size and its anchor (0.5, 0.5), but it
// is positioned by its lower-left corner, so it scales and turns about the
// window centre (a room squeezed to X 0.8 stays centred).
#pragma once

#include "platform/event.h"
#include "platform/node.h"

namespace lumen {

class EventListenerKeyboard;

class Layer : public Node {
public:
    LUMEN_CREATE_FUNC(Layer)
    bool init() override;

    // Keyboard callbacks, delivered once keyboard input is enabled.
    virtual void onKeyPressed(EventKeyboard::KeyCode keyCode, Event* event);
    virtual void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event);
    // Adds (or removes) a scene-graph keyboard listener bound to the two
    // callbacks above. Both names exist for callers of either habit.
    void setKeyboardEnabled(bool enabled);
    void setKeypadEnabled(bool enabled) { setKeyboardEnabled(enabled); }
    bool isKeyboardEnabled() const { return _keyboardListener != nullptr; }

    std::string describe() const override;

protected:
    Layer();
    ~Layer() override;

private:
    EventListenerKeyboard* _keyboardListener = nullptr;
};

// A layer filled with one colour (drawn under its children).
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

protected:
    LayerColor() = default;
};

} // namespace lumen
