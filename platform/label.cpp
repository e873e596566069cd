#include "platform/label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <tuple>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/renderer.h"

// Wrapped rendering aligns its lines from SDL_ttf 2.20 on.
#if !SDL_TTF_VERSION_ATLEAST(2, 20, 0)
#error "SDL_ttf 2.20 or later is needed (TTF_SetFontWrappedAlign)"
#endif

namespace lumen {

namespace {

const char* const kBundledFont = "fonts/DejaVuSans.ttf";
constexpr float kDefaultFontSize = 12;

bool ttfReady()
{
    static bool ready = [] {
        if (TTF_WasInit() || TTF_Init() == 0)
            return true;
        logOnce("ttf-init", std::string("Fonts unavailable: ") + TTF_GetError());
        return false;
    }();
    return ready;
}


bool endsWith(const std::string& s, const std::string& suffix)
{
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The file for a font name: the name itself, then (for system font names)
// the name with ".ttf" and inside "fonts/".
std::string findFontFile(const std::string& name, bool systemFont)
{
    if (name.empty())
        return "";
    auto* files = FileUtils::getInstance();
    std::vector<std::string> candidates{name};
    if (systemFont) {
        if (!endsWith(name, ".ttf") && !endsWith(name, ".otf"))
            candidates.push_back(name + ".ttf");
        candidates.push_back("fonts/" + candidates.back());
    }
    for (const auto& candidate : candidates) {
        std::string path = files->fullPathForFilename(candidate);
        if (!path.empty())
            return path;
    }
    return "";
}

// Open fonts live for the process: labels share them by file, size, style and outline.
TTF_Font* openFont(const std::string& path, int pointSize, bool bold, int outline)
{
    if (path.empty() || !ttfReady())
        return nullptr;
    // Never destroyed: fonts stay open until the process ends.
    static auto& fonts = *new std::map<std::tuple<std::string, int, bool, int>, TTF_Font*>();
    auto key = std::make_tuple(path, pointSize, bold, outline);
    auto it = fonts.find(key);
    if (it != fonts.end())
        return it->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pointSize);
    if (font) {
        TTF_SetFontStyle(font, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
        TTF_SetFontOutline(font, outline);
        TTF_SetFontHinting(font, TTF_HINTING_NORMAL);
    }
    fonts.emplace(key, font);
    return font;
}

int pointSizeOf(float fontSize) { return std::max(1, int(std::lround(fontSize))); }

// Whether the file opens as a font and draws a glyph: a truncated file can
// open and then draw nothing, which made every label vanish.
bool fontLoads(const std::string& path)
{
    static auto& known = *new std::map<std::string, bool>();
    auto it = known.find(path);
    if (it != known.end())
        return it->second;
    bool ok = false;
    if (TTF_Font* font = openFont(path, 16, false, 0)) {
        SDL_Surface* probe = TTF_RenderUTF8_Blended(font, "Ag", SDL_Color{255, 255, 255, 255});
        ok = probe && probe->w > 0 && probe->h > 0;
        SDL_FreeSurface(probe);
    }
    known.emplace(path, ok);
    return ok;
}

void logUnreadableFont(const std::string& path)
{
    logOnce("font-file:" + path, "Unreadable font \"" + path + "\": using " + kBundledFont + " instead");
}

// The bundled font: the first copy on the search path that loads (a bad
// copy in a user's asset folder is logged once and passed over), else the
// one that ships with the build.
std::string bundledFontPath()
{
    std::vector<std::string> candidates = FileUtils::getInstance()->allPathsForFilename(kBundledFont);
    const std::string shipped = FileUtils::bundledAssetsFolder() + kBundledFont;
    if (std::find(candidates.begin(), candidates.end(), shipped) == candidates.end())
        candidates.push_back(shipped);
    for (const auto& path : candidates) {
        if (fontLoads(path))
            return path;
        logUnreadableFont(path);
    }
    return candidates.front();
}

int textWidth(TTF_Font* font, const std::string& text)
{
    int w = 0, h = 0;
    if (!font || text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0)
        return 0;
    return w;
}

// Length in bytes of the UTF-8 sequence starting with `lead`.
std::size_t utf8Length(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead >> 5) == 0x6)
        return 2;
    if ((lead >> 4) == 0xE)
        return 3;
    if ((lead >> 3) == 0x1E)
        return 4;
    return 1;
}

bool isBreak(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The lines SDL_ttf's wrapped rendering draws for `text` at `wrapWidth`
// pixels (0: at newlines only), found by the same rule so the box is known
// without drawing: each line holds as many characters as TTF_MeasureUTF8 fits
// (at least one), cut after its last space when the cut falls inside a word,
// else inside the word; a newline always ends a line. A line cut by the width
// loses its trailing spaces.
std::vector<std::string> breakLines(TTF_Font* font, const std::string& text, int wrapWidth)
{
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        int fits = std::numeric_limits<int>::max();
        if (wrapWidth > 0) {
            int extent = 0;
            if (!font || TTF_MeasureUTF8(font, text.c_str() + pos, wrapWidth, &extent, &fits) != 0)
                fits = std::numeric_limits<int>::max();
            fits = std::max(1, fits);
        }
        std::size_t i = pos, afterLastBreak = std::string::npos;
        bool newline = false;
        for (int chars = 0; i < text.size() && chars < fits; ++chars) {
            const char c = text[i];
            i += std::min(utf8Length(static_cast<unsigned char>(c)), text.size() - i);
            if (isBreak(c))
                afterLastBreak = i;
            if (c == '\n' || (c == '\r' && (i == text.size() || text[i] != '\n'))) {
                newline = true;
                break;
            }
        }
        const bool cut = !newline && i < text.size();
        const std::size_t next = cut && afterLastBreak != std::string::npos ? afterLastBreak : i;
        std::string line = text.substr(pos, next - pos);
        if (newline)
            line.pop_back();
        if (cut || newline)
            while (!line.empty() && (cut ? isBreak(line.back()) : line.back() == '\r'))
                line.pop_back();
        lines.push_back(std::move(line));
        pos = next;
    }
    return lines;
}

int wrappedAlign(TextHAlignment align)
{
    switch (align) {
    case TextHAlignment::CENTER:
        return TTF_WRAPPED_ALIGN_CENTER;
    case TextHAlignment::RIGHT:
        return TTF_WRAPPED_ALIGN_RIGHT;
    default:
        return TTF_WRAPPED_ALIGN_LEFT;
    }
}

// The text drawn by SDL_ttf, wrapped at `wrapWidth` (0: at newlines only)
// and its lines aligned within the wrapped width; null when nothing draws.
SDL_Surface* renderWrapped(TTF_Font* font, const std::string& text, const Color4B& color, int wrapWidth,
                           TextHAlignment align)
{
    if (!font || text.empty())
        return nullptr;
    TTF_SetFontWrappedAlign(font, wrappedAlign(align));
    return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{color.r, color.g, color.b, color.a},
                                          Uint32(std::max(0, wrapWidth)));
}

// Where a picture `inner` wide starts inside a box `outer` wide (may be
// negative: the picture is then clipped on both sides or one).
int alignedStart(int outer, int inner, int align)
{
    return align == 0 ? 0 : align == 1 ? (outer - inner) / 2 : outer - inner;
}

int alignIndex(TextHAlignment a) { return a == TextHAlignment::LEFT ? 0 : a == TextHAlignment::CENTER ? 1 : 2; }
int alignIndex(TextVAlignment a) { return a == TextVAlignment::TOP ? 0 : a == TextVAlignment::CENTER ? 1 : 2; }

void blit(SDL_Surface* from, SDL_Surface* onto, int x, int y, SDL_BlendMode mode)
{
    if (!from)
        return;
    SDL_SetSurfaceBlendMode(from, mode);
    SDL_Rect at{x, y, from->w, from->h};
    SDL_BlitSurface(from, nullptr, onto, &at);
}

// RGBA8 rows top to bottom of an RGBA32 surface.
std::vector<uint8_t> surfacePixels(SDL_Surface* surface)
{
    std::vector<uint8_t> rgba(std::size_t(surface->w) * std::size_t(surface->h) * 4);
    SDL_LockSurface(surface);
    const auto* rows = static_cast<const uint8_t*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y)
        std::memcpy(rgba.data() + std::size_t(y) * std::size_t(surface->w) * 4,
                    rows + std::size_t(y) * std::size_t(surface->pitch), std::size_t(surface->w) * 4);
    SDL_UnlockSurface(surface);
    return rgba;
}

// What a label's picture is drawn from, kept by value so its texture can be
// drawn again after the label changed or went away. SDL_ttf draws the text
// wrapped and aligned (the outline as its own picture, 2 * outline larger,
// which the fill goes over); the picture sits in the w x h box by the
// alignment.
struct TextPicture {
    std::string fontPath;
    int points = 12;
    bool bold = false;
    int outline = 0;
    int wrap = 0;
    std::string text;
    Color4B textColor, outlineColor;
    TextHAlignment hAlign = TextHAlignment::LEFT;
    TextVAlignment vAlign = TextVAlignment::TOP;
    int w = 0, h = 0;

    // RGBA8, w x h; empty when nothing draws.
    std::vector<uint8_t> draw() const
    {
        SDL_Surface* fill = renderWrapped(openFont(fontPath, points, bold, 0), text, textColor, wrap, hAlign);
        SDL_Surface* rim = outline > 0 ? renderWrapped(openFont(fontPath, points, bold, outline), text, outlineColor,
                                                       wrap > 0 ? wrap + 2 * outline : 0, hAlign)
                                       : nullptr;
        SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        std::vector<uint8_t> pixels;
        if (canvas && fill) {
            SDL_Surface* base = rim ? rim : fill;
            const int x = alignedStart(w, base->w, alignIndex(hAlign));
            const int y = alignedStart(h, base->h, alignIndex(vAlign));
            blit(base, canvas, x, y, SDL_BLENDMODE_NONE);
            if (rim)
                blit(fill, canvas, x + outline, y + outline, SDL_BLENDMODE_BLEND);
            pixels = surfacePixels(canvas);
        }
        SDL_FreeSurface(canvas);
        SDL_FreeSurface(rim);
        SDL_FreeSurface(fill);
        return pixels;
    }
};

} // namespace

Label::Label() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

Label::~Label()
{
    if (_texture)
        _texture->release();
}

Label* Label::create()
{
    auto* label = new (std::nothrow) Label();
    return finishCreate(label, label && label->init());
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign)
{
    auto* label = new (std::nothrow) Label();
    return finishCreate(label, label && label->initWithTTF(text, fontFile, fontSize, dimensions, hAlign, vAlign));
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign)
{
    auto* label = new (std::nothrow) Label();
    return finishCreate(label,
                        label && label->initWithSystemFont(text, fontName, fontSize, dimensions, hAlign, vAlign));
}

bool Label::init()
{
    return initWithSystemFont("", "", kDefaultFontSize, Size::ZERO, TextHAlignment::LEFT, TextVAlignment::TOP);
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                        TextHAlignment hAlign, TextVAlignment vAlign)
{
    return initWithFont(text, fontFile, false, fontSize, dimensions, hAlign, vAlign);
}

bool Label::initWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                               const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign)
{
    return initWithFont(text, fontName, true, fontSize, dimensions, hAlign, vAlign);
}

bool Label::initWithFont(const std::string& text, const std::string& fontName, bool systemFont, float fontSize,
                         const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign)
{
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _text = text;
    _fontSize = fontSize;
    _dimensions = dimensions;
    _hAlign = hAlign;
    _vAlign = vAlign;
    setFont(fontName, systemFont);
    return true;
}

void Label::setFont(const std::string& fontName, bool systemFont)
{
    _fontName = fontName;
    _systemFont = systemFont;
    std::string path = findFontFile(fontName, systemFont);
    if (!path.empty() && !fontLoads(path)) {
        logUnreadableFont(path);
        path.clear();
    } else if (path.empty() && !fontName.empty()) {
        logOnce("font:" + fontName, "Missing font \"" + fontName + "\": using " + kBundledFont);
    }
    _fontPath = path.empty() ? bundledFontPath() : path;
    relayout();
}

int Label::wrapWidth() const
{
    float width = _dimensions.width > 0 ? _dimensions.width : _maxLineWidth;
    if (width <= 0)
        return 0;
    return std::max(1, int(width) - 2 * _outlineSize);
}

void Label::relayout()
{
    TTF_Font* font = openFont(_fontPath, pointSizeOf(_fontSize), _bold, 0);
    _lineSkip = font ? TTF_FontLineSkip(font) : 0;
    _fontHeight = font ? TTF_FontHeight(font) : 0;
    _textureDirty = true;
    _lines = breakLines(font, _text, wrapWidth());
    int widest = 0;
    for (const auto& line : _lines)
        widest = std::max(widest, textWidth(font, line));
    // As SDL_ttf sizes a wrapped picture: the first row at least a line's skip.
    const int rows = int(_lines.size());
    const float pad = 2.0f * float(_outlineSize);
    const float textW = rows == 0 ? 0 : float(widest) + pad;
    const float textH = rows == 0 ? 0 : float(std::max(_fontHeight, _lineSkip) + (rows - 1) * _lineSkip) + pad;
    setContentSize(Size(_dimensions.width > 0 ? _dimensions.width : textW,
                        _dimensions.height > 0 ? _dimensions.height : textH));
}

void Label::render()
{
    _textureDirty = false;
    int w = int(std::ceil(_contentSize.width)), h = int(std::ceil(_contentSize.height));
    if (_texture) {
        _texture->release();
        _texture = nullptr;
    }
    if (_lines.empty() || w <= 0 || h <= 0)
        return;
    const TextPicture picture{_fontPath, pointSizeOf(_fontSize), _bold, _outlineSize, wrapWidth(), _text,
                              _textColor, _outlineColor, _hAlign, _vAlign, w, h};
    std::vector<uint8_t> pixels = picture.draw();
    if (pixels.empty())
        return;
    // Drawn again from the same settings when the pixels are wanted after upload.
    _texture = Texture2D::createWithPixels("label:" + _text, w, h, std::move(pixels), [picture] { return picture.draw(); });
    if (_texture)
        _texture->retain();
}

void Label::setString(const std::string& text)
{
    if (text == _text)
        return;
    _text = text;
    relayout();
}

void Label::setTextColor(const Color4B& color)
{
    if (color == _textColor)
        return;
    _textColor = color;
    _textureDirty = true;
}

void Label::enableOutline(const Color4B& color, int size)
{
    _outlineColor = color;
    _outlineSize = std::max(0, size);
    relayout();
}

void Label::enableBold()
{
    _bold = true;
    relayout();
}

void Label::disableEffect()
{
    _bold = false;
    _outlineSize = 0;
    relayout();
}

void Label::setDimensions(float width, float height)
{
    _dimensions = Size(std::max(0.0f, width), std::max(0.0f, height));
    relayout();
}

void Label::setMaxLineWidth(float width)
{
    _maxLineWidth = std::max(0.0f, width);
    relayout();
}

void Label::setAlignment(TextHAlignment hAlign) { setHorizontalAlignment(hAlign); }

void Label::setAlignment(TextHAlignment hAlign, TextVAlignment vAlign)
{
    _hAlign = hAlign;
    _vAlign = vAlign;
    _textureDirty = true;
}

void Label::setHorizontalAlignment(TextHAlignment hAlign)
{
    _hAlign = hAlign;
    _textureDirty = true;
}

void Label::setVerticalAlignment(TextVAlignment vAlign)
{
    _vAlign = vAlign;
    _textureDirty = true;
}

void Label::setSystemFontSize(float size)
{
    _fontSize = size;
    setFont(_fontName, _systemFont);
}

void Label::setSystemFontName(const std::string& name) { setFont(name, true); }

Texture2D* Label::getTexture()
{
    if (_textureDirty)
        render();
    return _texture;
}

void Label::draw(Renderer* renderer, const AffineTransform& nodeToWorld)
{
    Texture2D* texture = getTexture();
    if (!renderer || !texture)
        return;
    float w = _contentSize.width, h = _contentSize.height;
    float u1 = w / float(texture->getPixelsWide()), v1 = h / float(texture->getPixelsHigh());
    Vertex quad[4];
    rectQuad(quad, w, h, Color4B(_color, _opacity), 0, 0, u1, v1);
    transformVertices(quad, 4, nodeToWorld);
    renderer->addQuad(getGlobalZOrder(), texture, BlendFunc::ALPHA_PREMULTIPLIED, quad);
}

std::string Label::describe() const
{
    return describeAs("Label") + " text=\"" + _text + "\"";
}

} // namespace lumen
