/*
 * Keeps an off-screen picture in a renderer target and mirrors its pixels into a texture that a
 * sprite can show. Drawing goes begin, drawNode, end: begin starts a capture and makes the
 * capturing renderer the director's, and end restores the director, sends the capture to the
 * target and refreshes the texture. The renderer is held as a plain pointer that may die first, so
 * it is checked through liveRenderer before the target is touched.
 */
#include "platform/render/render_texture.h"

#include <cmath>

#include "platform/director.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "platform/texture.h"

namespace lumen {

namespace {

uint8_t unitToByte(float v)
{
    // Rounds to nearest, so 0.5 becomes 128.
    return uint8_t(std::lround(clampf(v, 0.0f, 1.0f) * 255));
}

} // namespace

RenderTexture* RenderTexture::create(int width, int height)
{
    auto* picture = new (std::nothrow) RenderTexture();
    if (picture && picture->initWithSize(width, height)) {
        picture->autorelease();
        return picture;
    }
    delete picture;
    return nullptr;
}

bool RenderTexture::initWithSize(int width, int height)
{
    if (!Node::init() || width <= 0 || height <= 0)
        return false;
    _renderer = SdlRenderer::shared();
    if (!_renderer) {
        log("RenderTexture: no renderer for a %dx%d picture", width, height);
        return false;
    }
    _target = _renderer->createTarget(width, height);
    if (!_target)
        return false;
    _width = width;
    _height = height;
    setContentSize(Size(float(width), float(height)));
    // Starts as all zeros, fully transparent, so the sprite has a texture of the right size before
    // anything is drawn.
    _texture = Texture2D::createWithPixels("RenderTexture", width, height,
                                           std::vector<uint8_t>(std::size_t(width) * height * 4, 0));
    if (!_texture)
        return false;
    // The texture comes autoreleased; without this reference it would be freed at the next drain.
    _texture->retain();
    _sprite = Sprite::createWithTexture(_texture);
    if (_sprite)
        _sprite->retain();
    return true;
}

RenderTexture::~RenderTexture()
{
    // Destroying the picture in mid-capture must still give the director its renderer back.
    if (_begun)
        end();
    // Released before the count below is read, so a hold the sprite has on the texture is not
    // taken for an outside one.
    if (_sprite)
        _sprite->release();
    // A texture someone else still holds keeps the picture, read back while
    // the picture exists.
    if (_texture && _texture->getReferenceCount() > 1)
        _texture->getPixels();
    // Comes after the read-back above, since the texture's reader needs the target.
    if (SdlRenderer* renderer = liveRenderer())
        renderer->destroyTarget(_target);
    if (_texture)
        _texture->release();
}

SdlRenderer* RenderTexture::liveRenderer() const
{
    return _renderer && SdlRenderer::isAlive(_renderer) ? _renderer : nullptr;
}

void RenderTexture::begin()
{
    // A second begin is ignored; it would otherwise overwrite the saved director renderer with the
    // capturing one.
    SdlRenderer* renderer = liveRenderer();
    if (_begun || !renderer)
        return;
    _begun = true;
    renderer->beginCapture();
    Director* director = Director::getInstance();
    _directorRenderer = director->getRenderer();
    director->setRenderer(renderer);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a)
{
    // Clearing acts on the target directly, outside the capture, so it comes first.
    clear(r, g, b, a);
    begin();
}

void RenderTexture::drawNode(Node* node)
{
    // The identity parent places the node by its own transform alone, ignoring where its real
    // parent stands.
    if (_begun && node)
        node->visit(_renderer, AffineTransform::IDENTITY);
}

void RenderTexture::end()
{
    if (!_begun)
        return;
    _begun = false;
    Director::getInstance()->setRenderer(_directorRenderer);
    _directorRenderer = nullptr;
    if (SdlRenderer* renderer = liveRenderer()) {
        // The capture has to land in the target before refreshTexture reads it.
        renderer->endCapture(_target);
        refreshTexture();
    }
}

void RenderTexture::clear(float r, float g, float b, float a)
{
    if (SdlRenderer* renderer = liveRenderer()) {
        renderer->clearTarget(_target, Color4B(unitToByte(r), unitToByte(g), unitToByte(b), unitToByte(a)));
        refreshTexture();
    }
}

// The picture's pixels go to its texture, let go once the renderer has
// them: a reader reads the picture back again.
void RenderTexture::refreshTexture()
{
    RgbaImage image = newImage();
    if (!_texture || image.empty())
        return;
    // The callback copies these two values instead of capturing this, because the texture may
    // outlive the picture. If the renderer is gone by then, it returns no pixels.
    SdlRenderer* renderer = _renderer;
    const SdlRenderer::TargetId target = _target;
    _texture->setPixels(image.width, image.height, std::move(image.pixels), [renderer, target] {
        return SdlRenderer::isAlive(renderer) ? renderer->readTarget(target).pixels : std::vector<uint8_t>();
    });
}

RgbaImage RenderTexture::newImage() const
{
    SdlRenderer* renderer = liveRenderer();
    return renderer ? renderer->readTarget(_target) : RgbaImage{};
}

bool RenderTexture::saveToFile(const std::string& fullPath) const
{
    // Without a live renderer the image is empty, which savePng rejects by returning false.
    return savePng(newImage(), fullPath);
}

void RenderTexture::visit(Renderer* renderer, const AffineTransform& parentToWorld)
{
    if (!isVisible())
        return;
    AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
    // While capturing, the picture's own sprite is skipped so it is not drawn into itself;
    // children are still visited.
    if (_sprite && !_begun)
        _sprite->visit(renderer, toWorld);
    for (Node* child : getChildren())
        child->visit(renderer, toWorld);
}

} // namespace lumen
