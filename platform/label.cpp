#include "platform/label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <tuple>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/renderer.h"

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

// Breaks one word that is wider than the line into pieces that fit (at least
// one character each).
std::vector<std::string> breakWord(TTF_Font* font, const std::string& word, float width)
{
    std::vector<std::string> pieces;
    std::string piece;
    for (std::size_t i = 0; i < word.size();) {
        std::size_t n = std::min(utf8Length(static_cast<unsigned char>(word[i])), word.size() - i);
        std::string next = piece + word.substr(i, n);
        if (!piece.empty() && float(textWidth(font, next)) > width) {
            pieces.push_back(piece);
            piece = word.substr(i, n);
        } else {
            piece = std::move(next);
        }
        i += n;
    }
    if (!piece.empty())
        pieces.push_back(piece);
    return pieces;
}

// Greedy word wrap of one paragraph.
void wrapParagraph(TTF_Font* font, const std::string& paragraph, float width, std::vector<std::string>& lines)
{
    if (width <= 0 || float(textWidth(font, paragraph)) <= width) {
        lines.push_back(paragraph);
        return;
    }
    std::string line;
    std::size_t start = 0;
    while (start <= paragraph.size()) {
        std::size_t space = paragraph.find(' ', start);
        std::string word = paragraph.substr(start, space == std::string::npos ? std::string::npos : space - start);
        std::string candidate = line.empty() ? word : line + " " + word;
        if (float(textWidth(font, candidate)) <= width) {
            line = std::move(candidate);
        } else {
            if (!line.empty())
                lines.push_back(line);
            line.clear();
            if (float(textWidth(font, word)) <= width) {
                line = word;
            } else {
                auto pieces = breakWord(font, word, width);
                for (std::size_t i = 0; i + 1 < pieces.size(); ++i)
                    lines.push_back(pieces[i]);
                line = pieces.empty() ? "" : pieces.back();
            }
        }
        if (space == std::string::npos)
            break;
        start = space + 1;
    }
    lines.push_back(line);
}

uint8_t toByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 255.0f))); }

// Straight-alpha "over" of a rendered glyph run onto the canvas at (x, y).
void compositeOver(std::vector<uint8_t>& canvas, int canvasW, int canvasH, SDL_Surface* run, int x, int y)
{
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(run, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba)
        return;
    SDL_LockSurface(rgba);
    const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
    for (int row = 0; row < rgba->h; ++row) {
        int cy = y + row;
        if (cy < 0 || cy >= canvasH)
            continue;
        for (int col = 0; col < rgba->w; ++col) {
            int cx = x + col;
            if (cx < 0 || cx >= canvasW)
                continue;
            const uint8_t* s = pixels + std::size_t(row) * rgba->pitch + std::size_t(col) * 4;
            uint8_t* d = canvas.data() + (std::size_t(cy) * std::size_t(canvasW) + std::size_t(cx)) * 4;
            float sa = s[3] / 255.0f, da = d[3] / 255.0f;
            float outA = sa + da * (1 - sa);
            if (outA <= 0)
                continue;
            for (int c = 0; c < 3; ++c)
                d[c] = toByte((s[c] * sa + d[c] * da * (1 - sa)) / outA);
            d[3] = toByte(outA * 255);
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
}

void renderRun(std::vector<uint8_t>& canvas, int w, int h, TTF_Font* font, const std::string& text,
               const Color4B& color, int x, int y)
{
    if (!font || text.empty())
        return;
    SDL_Surface* run = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{color.r, color.g, color.b, color.a});
    if (!run)
        return;
    compositeOver(canvas, w, h, run, x, y);
    SDL_FreeSurface(run);
}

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

void Label::relayout()
{
    int points = pointSizeOf(_fontSize);
    TTF_Font* font = openFont(_fontPath, points, _bold, 0);
    _lines.clear();
    _lineWidths.clear();
    _lineSkip = font ? TTF_FontLineSkip(font) : 0;
    _fontHeight = font ? TTF_FontHeight(font) : 0;
    _textureDirty = true;

    float pad = float(_outlineSize);
    float wrapWidth = _dimensions.width > 0 ? _dimensions.width : _maxLineWidth;
    if (wrapWidth > 0)
        wrapWidth = std::max(1.0f, wrapWidth - 2 * pad);
    if (!_text.empty()) {
        std::size_t start = 0;
        while (true) {
            std::size_t newline = _text.find('\n', start);
            wrapParagraph(font, _text.substr(start, newline == std::string::npos ? std::string::npos : newline - start),
                          wrapWidth, _lines);
            if (newline == std::string::npos)
                break;
            start = newline + 1;
        }
    }
    int widest = 0;
    for (const auto& line : _lines) {
        _lineWidths.push_back(textWidth(font, line));
        widest = std::max(widest, _lineWidths.back());
    }
    float textW = _lines.empty() ? 0 : float(widest) + 2 * pad;
    float textH = _lines.empty() ? 0 : float((int(_lines.size()) - 1) * _lineSkip + _fontHeight) + 2 * pad;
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
    int points = pointSizeOf(_fontSize);
    TTF_Font* font = openFont(_fontPath, points, _bold, 0);
    TTF_Font* outlineFont = _outlineSize > 0 ? openFont(_fontPath, points, _bold, _outlineSize) : nullptr;
    std::vector<uint8_t> canvas(std::size_t(w) * std::size_t(h) * 4, 0);

    int pad = _outlineSize;
    int textH = (int(_lines.size()) - 1) * _lineSkip + _fontHeight;
    int top = pad;
    if (_vAlign == TextVAlignment::CENTER)
        top = (h - textH) / 2;
    else if (_vAlign == TextVAlignment::BOTTOM)
        top = h - pad - textH;
    for (std::size_t i = 0; i < _lines.size(); ++i) {
        int x = pad;
        if (_hAlign == TextHAlignment::CENTER)
            x = (w - _lineWidths[i]) / 2;
        else if (_hAlign == TextHAlignment::RIGHT)
            x = w - pad - _lineWidths[i];
        int y = top + int(i) * _lineSkip;
        renderRun(canvas, w, h, outlineFont, _lines[i], _outlineColor, x - pad, y - pad);
        renderRun(canvas, w, h, font, _lines[i], _textColor, x, y);
    }
    _texture = Texture2D::createWithPixels("label:" + _text, w, h, std::move(canvas));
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
