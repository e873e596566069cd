// Drawing nodes into a picture, reading it back and saving it as PNG.
//
//   RenderTexture* picture = RenderTexture::create(1024, 768);
//   picture->begin();                 // or beginWithClear(r, g, b, a)
//   picture->drawNode(someSprite);    // as many nodes as needed
//   picture->end();                   // drawn now, synchronously
//   picture->saveToFile(path);        // PNG with alpha, replaced atomically
//
// Works anywhere on the frame loop, a touch handler included: the drawing
// happens at end(), apart from the frame's own drawing. The picture starts
// transparent and keeps what was drawn until cleared. Where no host made a
// renderer (tests), a headless one is made on first use.
#pragma once

#include <string>
#include <vector>

#include "platform/node.h"
#include "platform/render/image.h"
#include "platform/render/sdl_renderer.h"

namespace lumen {

class Sprite;
class Texture2D;

class RenderTexture : public Node {
public:
    // A transparent RGBA8 picture of width x height pixels; null when the
    // size is not positive or no renderer can be made.
    static RenderTexture* create(int width, int height);
    bool initWithSize(int width, int height);

    // Starts collecting drawing for the picture, keeping what it holds.
    // Until end() the director's renderer is the picture's (nodes visited
    // with Director::getRenderer() land in it too).
    void begin();
    // Clears the picture to the colour (components 0..1), then begin().
    void beginWithClear(float r, float g, float b, float a);
    // Draws the node and its children between begin() and end(). The node's
    // parent space maps onto the picture: point (x, y) lands on pixel
    // (x, height - y), so a window-sized picture sees what the window shows
    // of an untransformed parent.
    void drawNode(Node* node);
    // The renderer collecting for the picture between begin() and end(); null otherwise.
    Renderer* getRenderer() const { return _begun ? _renderer : nullptr; }
    // Draws everything collected since begin() into the picture.
    void end();
    bool isDrawing() const { return _begun; }
    // Clears the picture to the colour (components 0..1) at once.
    void clear(float r, float g, float b, float a);

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    // The picture upright (top row first), straight RGBA8.
    RgbaImage newImage() const;
    std::vector<uint8_t> getPixels() const { return newImage().pixels; }
    // Writes the picture as an RGBA PNG to `fullPath`, replacing any earlier
    // file atomically. False (logged) when it cannot be written.
    bool saveToFile(const std::string& fullPath) const;

    // The picture as a texture (its pixels follow every end() and clear()).
    Texture2D* getTexture() const { return _texture; }
    // The sprite that shows the picture, centred on this node's position.
    Sprite* getSprite() const { return _sprite; }

    void visit(Renderer* renderer, const AffineTransform& parentToWorld) override;

protected:
    RenderTexture() = default;
    ~RenderTexture() override;
    void refreshTexture();
    SdlRenderer* liveRenderer() const;

    SdlRenderer* _renderer = nullptr;
    SdlRenderer::TargetId _target = 0;
    int _width = 0, _height = 0;
    bool _begun = false;
    Renderer* _directorRenderer = nullptr;
    Texture2D* _texture = nullptr;
    Sprite* _sprite = nullptr;
};

} // namespace lumen
