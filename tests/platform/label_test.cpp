/*
 * Checks text labels first by measure (box size, line count, font fallback) and then by the pixels
 * of the picture they render. Expected sizes mostly come from a second label or from SDL_ttf, not
 * from fixed numbers, so the tests hold relations and not one font's metrics. The pixel tests read
 * getTexture() as rows of four bytes a pixel, red first and alpha last, with row 0 at the top.
 * Alpha above 128 counts as ink in the search helpers, which leaves out the faint edge of smoothed
 * glyphs.
 */
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "node_test_support.h"
#include "platform/files.h"
#include "platform/label.h"

namespace lumen {
namespace {

using testing_support::NodeTest;
using testing_support::RecordingRenderer;

// Has to stay a relative path: it is looked up through the search paths, and one test appends it
// to a folder of its own to put a bad copy in the way.
const char* const kFont = "fonts/DejaVuSans.ttf";

class LabelTest : public NodeTest {
protected:
    Label* ttf(const std::string& text, float size = 24) { return Label::createWithTTF(text, kFont, size); }

    // Leftmost column holding an opaque-ish pixel, or -1.
    static int leftmostInk(Texture2D* texture)
    {
        const auto& px = texture->getPixels();
        int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
        // Columns are the outer loop, so the first hit is the leftmost. With w = 200, the pixel at
        // x = 3, y = 2 has its alpha at (2 * 200 + 3) * 4 + 3 = 1615.
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y)
                if (px[(std::size_t(y) * w + x) * 4 + 3] > 128)
                    return x;
        return -1;
    }
};

TEST_F(LabelTest, SizeIsMeasuredFromTheFontAndIsTheSameEveryTime)
{
    Label* a = ttf("Hello");
    Label* b = ttf("Hello");
    ASSERT_NE(a, nullptr);
    EXPECT_GT(a->getContentSize().width, 20);
    EXPECT_GT(a->getContentSize().height, 20);
    EXPECT_EQ(a->getContentSize(), b->getContentSize());
    // 14 is the length of "DejaVuSans.ttf". The folder before it depends on where the assets lie,
    // so only the end is compared.
    EXPECT_EQ(a->getFontPath().substr(a->getFontPath().size() - 14), "DejaVuSans.ttf");
}

TEST_F(LabelTest, SizeChangesWithTheText)
{
    Label* label = ttf("Hi");
    Size shortText = label->getContentSize();
    label->setString("Hi there, cat");
    EXPECT_EQ(label->getString(), "Hi there, cat");
    EXPECT_GT(label->getContentSize().width, shortText.width);
    // A line's height comes from the font and not from its letters, so a longer text on one line
    // keeps it.
    EXPECT_EQ(label->getContentSize().height, shortText.height);
    EXPECT_GT(ttf("Hi", 48)->getContentSize().height, shortText.height) << "bigger font, bigger box";
}

TEST_F(LabelTest, NewlinesMakeLines)
{
    Label* one = ttf("A");
    Label* two = ttf("A\nBBBB");
    EXPECT_EQ(two->getStringNumLines(), 2);
    // The factor is 1.5 and not 2 because a further line adds the font's line skip, which need not
    // equal the height of a single line.
    EXPECT_GT(two->getContentSize().height, one->getContentSize().height * 1.5f);
    // The widest line sets the width of the box, here the second one.
    EXPECT_EQ(two->getContentSize().width, ttf("BBBB")->getContentSize().width);
}

TEST_F(LabelTest, DimensionsFixTheBoxAndWrapTheText)
{
    Label* label = Label::createWithTTF("the cat sat on the warm mat all day long", kFont, 24, Size(150, 200),
                                        TextHAlignment::CENTER, TextVAlignment::CENTER);
    // The box stays as given however much of it the text fills. The loop below measures each line
    // as a label of its own, without wrapping, to show that it fits into 150.
    EXPECT_EQ(label->getContentSize(), Size(150, 200));
    EXPECT_GT(label->getStringNumLines(), 2);
    for (const auto& line : label->getLines())
        EXPECT_LE(ttf(line)->getContentSize().width, 150) << line;
}

TEST_F(LabelTest, MaxLineWidthWrapsWithoutFixingTheHeight)
{
    Label* label = ttf("one two three four five six");
    float oneLine = label->getContentSize().height;
    // Unlike a fixed dimension this is only an upper limit: the width may end up below 100, and
    // the height grows with the lines.
    label->setMaxLineWidth(100);
    EXPECT_GT(label->getStringNumLines(), 1);
    EXPECT_LE(label->getContentSize().width, 100);
    EXPECT_GT(label->getContentSize().height, oneLine);
}

TEST_F(LabelTest, ZeroHeightDimensionTakesTheTextHeight)
{
    Label* label = ttf("word");
    float height = label->getContentSize().height;
    // A height of 0 means "as high as the text", while the width stays 300 even for one short
    // word.
    label->setDimensions(300, 0);
    EXPECT_EQ(label->getContentSize(), Size(300, height));
}

TEST_F(LabelTest, MissingFontFallsBackToTheBundledFontAndLogsOnce)
{
    Label* missing = Label::createWithTTF("Hello", "fonts/NoSuchFont.ttf", 24);
    // The second label asks for the same missing file, so a log line per label instead of per font
    // would make the count below 2.
    Label* again = Label::createWithTTF("Hello", "fonts/NoSuchFont.ttf", 24);
    ASSERT_NE(missing, nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(missing->getContentSize(), ttf("Hello")->getContentSize());
    EXPECT_EQ(logCount("NoSuchFont.ttf"), 1);
}

// A garbage or truncated copy of the bundled font in a user's asset folder
// made every label vanish with no word.
TEST_F(LabelTest, ABadCopyOfTheBundledFontIsLoggedAndPassedOver)
{
    // Both values are taken before a bad folder joins the search path, so they describe the good
    // font.
    const std::string good = ttf("Hello")->getFontPath();
    const Size expected = ttf("Hello")->getContentSize();
    std::ifstream in(good, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Proves that the font was really read and that the cut at 2048 bytes loses at least half of
    // it.
    ASSERT_GT(bytes.size(), 4096u);
    struct Case {
        const char* name;
        std::string content;
    };
    for (const Case& c : {Case{"garbage", std::string(5000, 'x')}, Case{"truncated", bytes.substr(0, 2048)}}) {
        // Search paths are not removed between the rounds, so in the second one both bad copies
        // are present. The folder is part of the text counted in the log, which keeps the rounds
        // apart.
        const std::string folder = FileUtils::getInstance()->getWritablePath() + c.name + "/";
        std::filesystem::create_directories(folder + "fonts");
        // The stream is a temporary: it closes at the end of this statement, so the bytes are in
        // the file before the label looks for it.
        std::ofstream(folder + kFont, std::ios::binary) << c.content;
        FileUtils::getInstance()->addSearchPath(folder, true);
        Label* label = Label::createWithTTF("Hello", kFont, 24);
        EXPECT_EQ(label->getFontPath(), good) << c.name;
        EXPECT_EQ(label->getContentSize(), expected) << c.name;
        EXPECT_EQ(logCount(folder + kFont), 1) << c.name;
        // A new label makes the font be asked for again; the bad copy must not be reported a
        // second time.
        Label::createWithTTF("Again", kFont, 24);
        EXPECT_EQ(logCount(folder + kFont), 1) << "once: " << c.name;
    }
}

TEST_F(LabelTest, UnknownSystemFontMapsToTheBundledFont)
{
    Label* label = Label::createWithSystemFont("Hello", "Marker Felt", 24);
    EXPECT_EQ(label->getContentSize(), ttf("Hello")->getContentSize());
    EXPECT_EQ(label->getFontPath(), ttf("Hello")->getFontPath());
}

TEST_F(LabelTest, BoldAndOutlineGrowTheBox)
{
    Size plain = ttf("Bold cat")->getContentSize();
    Label* bold = ttf("Bold cat");
    bold->enableBold();
    EXPECT_TRUE(bold->isBold());
    EXPECT_GT(bold->getContentSize().width, plain.width);

    Label* outlined = ttf("Bold cat");
    outlined->enableOutline(Color4B(0, 0, 0, 255), 3);
    // An outline of 3 adds 3 on each of two sides, so 6 to the width and 6 to the height.
    EXPECT_EQ(outlined->getContentSize(), Size(plain.width + 6, plain.height + 6));
    outlined->disableEffect();
    EXPECT_EQ(outlined->getContentSize(), plain);
}

TEST_F(LabelTest, TextColourIsInTheTextureAndNodeColourTintsTheQuad)
{
    Label* label = ttf("W", 40);
    label->setTextColor(Color4B(255, 0, 0, 255));
    // Node colour and opacity are unlike the text colour, so each can be told apart: the texture
    // must hold pure red at full alpha, and the quad's vertices must carry (1, 2, 3, 77).
    label->setColor(Color3B(1, 2, 3));
    label->setOpacity(77);
    Texture2D* texture = label->getTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), int(label->getContentSize().width));
    bool redInk = false;
    const auto& px = texture->getPixels();
    for (std::size_t i = 0; i < px.size(); i += 4)
        redInk = redInk || (px[i + 3] == 255 && px[i] == 255 && px[i + 1] == 0 && px[i + 2] == 0);
    EXPECT_TRUE(redInk);

    RecordingRenderer renderer;
    label->visit(&renderer, AffineTransform::IDENTITY);
    ASSERT_EQ(renderer.submissions.size(), 1u);
    EXPECT_EQ(renderer.submissions[0].texture, texture);
    EXPECT_EQ(renderer.submissions[0].vertices[0].color, Color4B(1, 2, 3, 77));
}

TEST_F(LabelTest, TextureIsRenderedAgainOnlyAfterAChange)
{
    Label* label = ttf("Same");
    Texture2D* first = label->getTexture();
    EXPECT_EQ(label->getTexture(), first);
    label->setPosition(30, 40);
    EXPECT_EQ(label->getTexture(), first) << "moving needs no new texture";
    label->setTextColor(Color4B(0, 255, 0, 255));
    Texture2D* green = label->getTexture();
    // The pixels are checked and not the pointer, as a new texture may be given the address of a
    // freed one.
    const auto& px = green->getPixels();
    bool greenInk = false;
    for (std::size_t i = 0; i < px.size(); i += 4)
        greenInk = greenInk || (px[i + 3] == 255 && px[i + 1] == 255 && px[i] == 0);
    EXPECT_TRUE(greenInk);
}

TEST_F(LabelTest, HorizontalAlignmentMovesTheInk)
{
    Label* label = Label::createWithTTF("ab", kFont, 24, Size(200, 40), TextHAlignment::LEFT);
    int left = leftmostInk(label->getTexture());
    label->setHorizontalAlignment(TextHAlignment::RIGHT);
    int right = leftmostInk(label->getTexture());
    // Sets both directions at once; the ink column shows the horizontal one, the getter below the
    // vertical one.
    label->setAlignment(TextHAlignment::CENTER, TextVAlignment::BOTTOM);
    int centre = leftmostInk(label->getTexture());
    EXPECT_LT(left, 10);
    // The box is 200 wide, so ink that starts past 150 can only come from text pushed to the right
    // side.
    EXPECT_GT(right, 150);
    EXPECT_GT(centre, left);
    EXPECT_LT(centre, right);
    EXPECT_EQ(label->getVerticalAlignment(), TextVAlignment::BOTTOM);
}

// First pixel row, counted from the top of the picture, holding ink; -1 when none.
int topmostInkRow(Texture2D* texture)
{
    const auto& px = texture->getPixels();
    int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    // Rows are the outer loop here, so the first hit is the topmost.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (px[(std::size_t(y) * w + x) * 4 + 3] > 128)
                return y;
    return -1;
}

TEST_F(LabelTest, VerticalAlignmentMovesTheInkWithinTheBox)
{
    Label* label = Label::createWithTTF("ab", kFont, 24, Size(200, 120), TextHAlignment::LEFT, TextVAlignment::TOP);
    // One row of pixels per unit of the box, so the rows found below can be compared with its
    // height of 120.
    ASSERT_EQ(label->getTexture()->getPixelsHigh(), 120);
    int top = topmostInkRow(label->getTexture());
    label->setVerticalAlignment(TextVAlignment::CENTER);
    int centre = topmostInkRow(label->getTexture());
    label->setVerticalAlignment(TextVAlignment::BOTTOM);
    int bottom = topmostInkRow(label->getTexture());
    EXPECT_EQ(label->getContentSize(), Size(200, 120)) << "the box stays as given";
    EXPECT_GE(top, 0);
    EXPECT_LT(top, 20);
    EXPECT_GT(centre, top + 20);
    EXPECT_GT(bottom, centre + 20);
    EXPECT_LT(bottom, 120);
}

// Ink of one colour: a pixel whose alpha and channel dominate the others.
struct InkBox {
    // The start values lie beyond any picture, so the first ink pixel replaces all four. `right`
    // stays -1 when there was none, which is what empty() tests; the other members mean nothing
    // then.
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    bool empty() const { return right < 0; }
    int centreX() const { return (left + right) / 2; }
};

// Covers the rows from `fromRow` up to but not including `toRow`, cut to the picture, so 1 << 20
// stands for "to the end". Only alpha is tested: for an outlined text the box takes in rim and
// fill alike.
InkBox inkBox(Texture2D* texture, int fromRow, int toRow)
{
    InkBox box;
    const auto& px = texture->getPixels();
    int w = texture->getPixelsWide();
    for (int y = std::max(0, fromRow); y < std::min(toRow, texture->getPixelsHigh()); ++y)
        for (int x = 0; x < w; ++x)
            if (px[(std::size_t(y) * w + x) * 4 + 3] > 128) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

// The box is measured without drawing, so its lines must be the ones SDL_ttf
// draws: the same count (the picture's height) for long words, runs of
// spaces, newlines, UTF-8 and widths down to less than a glyph.
TEST_F(LabelTest, LinesAreTheLinesTheWrappedPictureHas)
{
    const char* const texts[] = {
        "the cat sat on the warm mat all day long",
        "supercalifragilisticexpialidocious cat",
        "one two  three   four ",
        "first\nsecond line here\n\nafter an empty one",
        "Größe ñ Größe ñ Größe",
        "word",
    };
    // The same file and size as the labels below; any other font would break its lines elsewhere.
    TTF_Font* font = TTF_OpenFont(ttf("x")->getFontPath().c_str(), 24);
    ASSERT_NE(font, nullptr);
    // The first line takes `firstRow` rows and each further one `skip`. If both were 28, a picture
    // 84 high would give (84 - 28) / 28 + 1 = 3 lines.
    const int skip = TTF_FontLineSkip(font), firstRow = std::max(TTF_FontHeight(font), skip);
    for (const char* text : texts) {
        for (int width : {1, 20, 60, 100, 150, 233, 400}) {
            // Height 0 lets the box follow the text, so it can be compared with the height SDL_ttf
            // arrives at for the same width.
            Label* label = Label::createWithTTF(text, kFont, 24, Size(float(width), 0));
            SDL_Surface* drawn = TTF_RenderUTF8_Blended_Wrapped(font, text, SDL_Color{255, 255, 255, 255}, width);
            ASSERT_NE(drawn, nullptr) << text;
            EXPECT_EQ(label->getStringNumLines(), (drawn->h - firstRow) / skip + 1) << text << " at " << width;
            EXPECT_EQ(label->getContentSize().height, float(drawn->h)) << text << " at " << width;
            // The surface belongs to the caller, and one is made for every pair of text and width.
            SDL_FreeSurface(drawn);
        }
    }
    TTF_CloseFont(font);
}

// Each line of a wrapped label sits where its alignment puts it.
TEST_F(LabelTest, WrappedLinesAreAlignedWithinTheBox)
{
    Label* label = Label::createWithTTF("A\nBBBBBB\nCC", kFont, 24, Size(300, 0), TextHAlignment::CENTER);
    ASSERT_EQ(label->getStringNumLines(), 3);
    // The height is 0 in the call above, so the picture holds just the three lines, and a third of
    // it is the band of one line.
    const int rows = label->getTexture()->getPixelsHigh() / 3;
    for (int line = 0; line < 3; ++line) {
        InkBox box = inkBox(label->getTexture(), line * rows, (line + 1) * rows);
        ASSERT_FALSE(box.empty()) << line;
        // The middle of a box 300 wide is 150. The 3 pixels of play allow for the blank space
        // beside a glyph and for rounding.
        EXPECT_NEAR(box.centreX(), 150, 3) << "centred, line " << line;
    }
    label->setHorizontalAlignment(TextHAlignment::RIGHT);
    for (int line = 0; line < 3; ++line)
        EXPECT_NEAR(inkBox(label->getTexture(), line * rows, (line + 1) * rows).right, 299, 4) << "right, line " << line;
    label->setHorizontalAlignment(TextHAlignment::LEFT);
    for (int line = 0; line < 3; ++line)
        EXPECT_LE(inkBox(label->getTexture(), line * rows, (line + 1) * rows).left, 3) << "left, line " << line;
}

// The outline is drawn under the fill: the middle of a thick stroke is the
// text colour, its rim the outline colour, and the rim reaches `size` pixels
// past the plain text's ink.
TEST_F(LabelTest, TheOutlineLiesUnderTheFillAndAroundIt)
{
    Label* plain = ttf("I", 80);
    plain->setTextColor(Color4B(255, 0, 0, 255));
    // The ink of the same letter without an outline is the measure for the outlined one.
    InkBox fill = inkBox(plain->getTexture(), 0, 1 << 20);
    Label* outlined = ttf("I", 80);
    outlined->setTextColor(Color4B(255, 0, 0, 255));
    outlined->enableOutline(Color4B(0, 0, 255, 255), 4);
    Texture2D* texture = outlined->getTexture();
    InkBox all = inkBox(texture, 0, 1 << 20);
    ASSERT_FALSE(fill.empty());
    // 4 pixels on either side make 8; the tolerance of 1 is for smoothed edge pixels that fall on
    // the other side of the alpha limit.
    EXPECT_NEAR(all.right - all.left, fill.right - fill.left + 8, 1);
    EXPECT_NEAR(all.bottom - all.top, fill.bottom - fill.top + 8, 1);
    const auto& px = texture->getPixels();
    const int w = texture->getPixelsWide(), midRow = (all.top + all.bottom) / 2;
    // The letter is a single upright stroke, so the centre of its ink lies inside the fill.
    const uint8_t* middle = &px[(std::size_t(midRow) * w + std::size_t(all.centreX())) * 4];
    // One column in from the edge: past the smoothed outermost pixels but still within the 4 of
    // the rim.
    const uint8_t* rim = &px[(std::size_t(midRow) * w + std::size_t(all.left + 1)) * 4];
    EXPECT_EQ(middle[0], 255);
    EXPECT_EQ(middle[2], 0) << "the fill covers the outline";
    EXPECT_EQ(rim[2], 255);
    EXPECT_EQ(rim[0], 0) << "the outline shows round the fill";
}

TEST_F(LabelTest, EmptyTextHasNoBoxAndDrawsNothing)
{
    Label* label = ttf("");
    // Not even the height of a line is left, and visit() hands the renderer nothing, not an empty
    // quad.
    EXPECT_EQ(label->getContentSize(), Size::ZERO);
    RecordingRenderer renderer;
    label->visit(&renderer, AffineTransform::IDENTITY);
    EXPECT_TRUE(renderer.submissions.empty());
}

TEST_F(LabelTest, Utf8TextIsMeasured)
{
    Label* label = ttf("Größe ñ");
    // The common start is "Gr", so the greater width shows that measuring goes on past the first
    // letter of more than one byte.
    EXPECT_GT(label->getContentSize().width, ttf("Gr")->getContentSize().width);
}

} // namespace
} // namespace lumen
