// Sprites: a node that draws one rectangle of a texture.
//
// A sprite made from an image file takes the image's pixel size as its
// content size. A missing or unreadable image gives a placeholder texture of
// the size the placeholder table lists (64 x 64 when not listed), so layouts
// and hit tests keep working; the renderer draws the placeholder as a box
// with the file name. Flipping changes only how the texture is mapped: the
// content size and the bounding box stay as they are.
#pragma once

#include <string>

#include "platform/node.h"
#include "platform/renderer.h"
#include "platform/texture.h"

namespace lumen {

class Sprite : public Node {
public:
    // An empty sprite (no texture, content size 0 x 0).
    static Sprite* create();
    static Sprite* create(const std::string& fileName);
    static Sprite* create(const std::string& fileName, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);

    bool init() override;
    virtual bool initWithFile(const std::string& fileName);
    virtual bool initWithFile(const std::string& fileName, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);

    // Both reset the rect to the whole image and the content size to its size.
    // An empty name or a null texture leaves an empty sprite.
    virtual void setTexture(const std::string& fileName);
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture; }
    // The file the texture came from ("" for textures made in memory).
    const std::string& getFileName() const { return _fileName; }

    // The part of the texture shown, in texture pixels from its top-left
    // corner; the content size becomes the rect's size.
    virtual void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return _rect; }

    void setFlippedX(bool flipped) { _flippedX = flipped; }
    void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    // Stored and passed to the renderer; normal alpha blending by default.
    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    // The four corners (bottom-left, bottom-right, top-left, top-right) in
    // node space with texture coordinates and the node's colour and opacity.
    void buildQuad(Vertex quad[4]) const;
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;
    std::string describe() const override;

protected:
    Sprite();
    ~Sprite() override;
    void assignTexture(Texture2D* texture);

    Texture2D* _texture = nullptr;
    std::string _fileName;
    Rect _rect;
    bool _flippedX = false;
    bool _flippedY = false;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
};

// Corners of `quad` mapped through `transform` (node space to window space).
void transformQuad(Vertex quad[4], const AffineTransform& transform);

} // namespace lumen
