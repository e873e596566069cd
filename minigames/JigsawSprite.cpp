/*
 * Makes a jigsaw piece in two stages: the side ids and the sprite first, then the dots, which need
 * the finished sprite's size for their places and the stored ids for their tags. Call create
 * rather than the initialiser, because only create adds the dots.
 */
#include "minigames/JigsawSprite.h"

namespace {

constexpr float kDotInset = 50;

} // namespace

JigsawSprite* JigsawSprite::create(Texture2D* texture, int left, int top, int right, int bottom)
{
    if (!texture)
        return nullptr;
    auto* piece = new (std::nothrow) JigsawSprite();
    // The nothrow allocation yields null on failure, which this test catches; deleting null is
    // harmless.
    if (!piece || !piece->initWithTexture(texture, left, top, right, bottom)) {
        delete piece;
        return nullptr;
    }
    // The caller gets an autoreleased piece and must add it to a parent or retain it to keep it.
    piece->autorelease();
    piece->addDots();
    return piece;
}

bool JigsawSprite::initWithTexture(Texture2D* texture, int left, int top, int right, int bottom)
{
    LEFT_Tag = left;
    TOP_Tag = top;
    RIGHT_Tag = right;
    BOTTOM_Tag = bottom;
    Size size = texture->getContentSize();
    return Sprite::initWithTexture(texture, Rect(0, 0, size.width, size.height));
}

float JigsawSprite::DotScale()
{
    // Two rows of two columns give 1.5, two rows of three give 1, and three rows give 1 with any
    // column count.
    return (No_Of_Rows == 3 || (No_Of_Columns == 3 && No_Of_Rows == 2)) ? 1.0f : 1.5f;
}

void JigsawSprite::addDots()
{
    Size size = getContentSize();
    // y grows upward, so the top dot has the larger y. A 200 x 300 piece has its dots at (50,
    // 150), (100, 250), (150, 150) and (100, 50).
    const struct {
        Vec2 at;
        int id;
    } dots[4] = {
        {Vec2(kDotInset, size.height / 2), LEFT_Tag},
        {Vec2(size.width / 2, size.height - kDotInset), TOP_Tag},
        {Vec2(size.width - kDotInset, size.height / 2), RIGHT_Tag},
        {Vec2(size.width / 2, kDotInset), BOTTOM_Tag},
    };
    float scale = DotScale();
    for (const auto& d : dots) {
        Sprite* dot = Sprite::create("Minigame20_dot.png");
        dot->setScale(scale);
        dot->setPosition(d.at);
        addChild(dot, 1, d.id);
        // Hiding the dot also hides the label added to it below.
        dot->setVisible(false);
        // Only helps debugging: the id over the dot.
        Label* label = Label::createWithSystemFont(getFormatedString("%d", d.id), "Arial", 20, Size(0, 0),
                                                   TextHAlignment::LEFT, TextVAlignment::TOP);
        Size dotSize = dot->getContentSize();
        label->setPosition(Vec2(dotSize.width / 2, dotSize.height / 2));
        dot->addChild(label, 1, 1);
    }
}
