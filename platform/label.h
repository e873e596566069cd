// Text labels drawn with a TrueType font (SDL_ttf).
//
// The content size is measured from the real font, so it is the same on every
// machine: without dimensions it is the text's own box (the widest line by the
// lines' height, plus the outline on each side); with dimensions it is the
// dimensions (a height of 0 takes the text's height). SDL_ttf draws the text:
// it breaks at '\n' and wraps after a space inside the dimensions' width, or
// the maximum line width when one is set, less the outline on each side (a
// word wider than that is cut inside), and aligns the lines; the outline is
// SDL_ttf's own, drawn under the fill. A font file that is missing or
// unreadable, and a system font name that is not installed, fall back to the bundled DejaVu
// Sans ("fonts/DejaVuSans.ttf" in the assets) and are logged once.
//
// The text colour is baked into the label's texture; the node colour
// (setColor) and opacity tint the whole label when drawn.
#pragma once

#include <string>
#include <vector>

#include "platform/node.h"
#include "platform/texture.h"

namespace lumen {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
public:
    // An empty label in the bundled font at size 12.
    static Label* create();
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlign = TextHAlignment::LEFT,
                                TextVAlignment vAlign = TextVAlignment::TOP);
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlign = TextHAlignment::LEFT,
                                       TextVAlignment vAlign = TextVAlignment::TOP);

    bool init() override;
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                     TextHAlignment hAlign, TextVAlignment vAlign);
    bool initWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign);

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    // Lines after breaking and wrapping.
    const std::vector<std::string>& getLines() const { return _lines; }
    int getStringNumLines() const { return int(_lines.size()); }

    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }
    // An outline of `size` pixels round every glyph; size <= 0 removes it.
    void enableOutline(const Color4B& color, int size = 1);
    bool isOutlineEnabled() const { return _outlineSize > 0; }
    int getOutlineSize() const { return _outlineSize; }
    const Color4B& getOutlineColor() const { return _outlineColor; }
    void enableBold();
    bool isBold() const { return _bold; }
    // Removes outline and bold.
    void disableEffect();

    void setDimensions(float width, float height);
    Size getDimensions() const { return _dimensions; }
    void setWidth(float width) { setDimensions(width, _dimensions.height); }
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return _maxLineWidth; }
    void setAlignment(TextHAlignment hAlign);
    void setAlignment(TextHAlignment hAlign, TextVAlignment vAlign);
    void setHorizontalAlignment(TextHAlignment hAlign);
    void setVerticalAlignment(TextVAlignment vAlign);
    TextHAlignment getHorizontalAlignment() const { return _hAlign; }
    TextVAlignment getVerticalAlignment() const { return _vAlign; }

    void setSystemFontSize(float size);
    float getSystemFontSize() const { return _fontSize; }
    float getFontSize() const { return _fontSize; }
    void setSystemFontName(const std::string& name);
    // The font file asked for, and the file actually used.
    const std::string& getFontName() const { return _fontName; }
    const std::string& getFontPath() const { return _fontPath; }

    // The rendered text (re-rendered only after a change); null for empty text.
    Texture2D* getTexture();
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;
    std::string describe() const override;

protected:
    Label();
    ~Label() override;
    bool initWithFont(const std::string& text, const std::string& fontName, bool systemFont, float fontSize,
                      const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign);
    void setFont(const std::string& fontName, bool systemFont);
    // The width SDL_ttf wraps the fill at (0: at newlines only).
    int wrapWidth() const;
    void relayout();
    void render();

    std::string _text;
    std::string _fontName;
    std::string _fontPath;
    bool _systemFont = false;
    float _fontSize = 12;
    Size _dimensions;
    float _maxLineWidth = 0;
    TextHAlignment _hAlign = TextHAlignment::LEFT;
    TextVAlignment _vAlign = TextVAlignment::TOP;
    Color4B _textColor = Color4B::WHITE;
    Color4B _outlineColor = Color4B::BLACK;
    int _outlineSize = 0;
    bool _bold = false;

    std::vector<std::string> _lines;
    int _lineSkip = 0;
    int _fontHeight = 0;
    Texture2D* _texture = nullptr;
    bool _textureDirty = true;
};

} // namespace lumen
