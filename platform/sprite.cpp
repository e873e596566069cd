/*
 * Builds a node that shows one rectangle of a texture, and hands it to the renderer as four
 * vertices. Creation from a file or a texture funnels into the two-argument initWithTexture, which
 * takes a reference on the texture and then sets the rect, and with it the content size. The file
 * name is kept only as a record beside the texture, so it is written after the texture is in
 * place. Drawing works from the stored rect, flips and colour each time, building the quad in node
 * space and then moving it to world space.
 */
#include "platform/sprite.h"

#include <cstdio>

#include "platform/director.h"
#include "platform/renderer.h"

namespace lumen {

namespace {

Texture2D* textureForFile(const std::string& fileName)
{
    TextureCache* cache = Director::getInstance()->getTextureCache();
    return cache ? cache->addImage(fileName) : nullptr;
}

Rect wholeTexture(const Texture2D* texture)
{
    return texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect::ZERO;
}

} // namespace

Sprite::Sprite() = default;

Sprite::~Sprite()
{
    if (_texture)
        _texture->release();
}

Sprite* Sprite::create()
{
    auto* s = new (std::nothrow) Sprite();
    // The s && test passes false after a failed allocation, so init never runs on a null pointer.
    return finishCreate(s, s && s->init());
}

Sprite* Sprite::create(const std::string& fileName)
{
    auto* s = new (std::nothrow) Sprite();
    return finishCreate(s, s && s->initWithFile(fileName));
}

Sprite* Sprite::create(const std::string& fileName, const Rect& rect)
{
    auto* s = new (std::nothrow) Sprite();
    return finishCreate(s, s && s->initWithFile(fileName, rect));
}

Sprite* Sprite::createWithTexture(Texture2D* texture)
{
    auto* s = new (std::nothrow) Sprite();
    return finishCreate(s, s && s->initWithTexture(texture));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect)
{
    auto* s = new (std::nothrow) Sprite();
    return finishCreate(s, s && s->initWithTexture(texture, rect));
}

bool Sprite::init() { return initWithTexture(nullptr, Rect::ZERO); }

bool Sprite::initWithFile(const std::string& fileName)
{
    Texture2D* texture = textureForFile(fileName);
    // A null texture is no failure here: wholeTexture gives a zero rect and the sprite is simply
    // empty. Only a failing Node::init returns false.
    if (!initWithTexture(texture, wholeTexture(texture)))
        return false;
    // Must follow initWithTexture, which clears the name.
    _fileName = fileName;
    return true;
}

bool Sprite::initWithFile(const std::string& fileName, const Rect& rect)
{
    if (!initWithTexture(textureForFile(fileName), rect))
        return false;
    _fileName = fileName;
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) { return initWithTexture(texture, wholeTexture(texture)); }

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect)
{
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    assignTexture(texture);
    _fileName.clear();
    setTextureRect(rect);
    return true;
}

// Holds one reference on the current texture, given back on replacement or in the destructor. The
// new texture is retained before the old one is released, and setting the same texture again
// leaves the count alone.
void Sprite::assignTexture(Texture2D* texture)
{
    if (texture == _texture)
        return;
    if (texture)
        texture->retain();
    if (_texture)
        _texture->release();
    _texture = texture;
}

void Sprite::setTexture(const std::string& fileName)
{
    if (fileName.empty()) {
        // The cast picks the pointer overload; a bare nullptr could also convert to std::string.
        setTexture(static_cast<Texture2D*>(nullptr));
        return;
    }
    setTexture(textureForFile(fileName));
    _fileName = fileName;
}

void Sprite::setTexture(Texture2D* texture)
{
    assignTexture(texture);
    _fileName.clear();
    setTextureRect(wholeTexture(texture));
}

void Sprite::setTextureRect(const Rect& rect)
{
    _rect = rect;
    setContentSize(rect.size);
}

void Sprite::buildQuad(Vertex quad[4]) const
{
    float w = _rect.size.width, h = _rect.size.height;
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    // Without a usable texture size the coordinates stay 0 to 1, which avoids dividing by zero.
    if (_texture && _texture->getPixelsWide() > 0 && _texture->getPixelsHigh() > 0) {
        float tw = float(_texture->getPixelsWide()), th = float(_texture->getPixelsHigh());
        // In a 256 x 128 texture, a rect at (64, 32) of size 64 x 32 gives u 0.25 to 0.5 and v
        // 0.25 to 0.5. Flipping X then swaps u to run 0.5 to 0.25, leaving the corners in place.
        u0 = _rect.getMinX() / tw;
        u1 = _rect.getMaxX() / tw;
        v0 = _rect.getMinY() / th;
        v1 = _rect.getMaxY() / th;
    }
    if (_flippedX)
        std::swap(u0, u1);
    if (_flippedY)
        std::swap(v0, v1);
    // v runs down from the top row: the top edge of the quad takes v0.
    rectQuad(quad, w, h, Color4B(_color, _opacity), u0, v0, u1, v1);
}

void transformQuad(Vertex quad[4], const AffineTransform& transform) { transformVertices(quad, 4, transform); }

void Sprite::draw(Renderer* renderer, const AffineTransform& nodeToWorld)
{
    if (!renderer || _rect.size.width <= 0 || _rect.size.height <= 0)
        return;
    Vertex quad[4];
    buildQuad(quad);
    // Overwrites the local corners, so node-space positions are gone after this call.
    transformQuad(quad, nodeToWorld);
    renderer->addQuad(getGlobalZOrder(), _texture, _blendFunc, quad);
}

std::string Sprite::describe() const
{
    char text[160];
    // snprintf cuts the text at 159 characters plus the terminator, so a long file name can push
    // out the rect and flip flags.
    std::snprintf(text, sizeof text, " file=\"%s\" rect=(%g,%g,%g,%g)%s%s", _fileName.c_str(), _rect.origin.x,
                  _rect.origin.y, _rect.size.width, _rect.size.height, _flippedX ? " flipX" : "",
                  _flippedY ? " flipY" : "");
    return describeAs("Sprite") + text;
}

} // namespace lumen
