/*
 * Shows the number of the chosen game, with its class name if FindMiniGame() has a row for it,
 * over a common background.
 */
#include "minigames/MiniGame_StandIn.h"

#include <string>

#include "minigames/MiniGameDispatch.h"

namespace {

} // namespace

const MiniGameValues MiniGame_StandIn::Values = [] {
    MiniGameValues v;
    v.screenName = "Plumtuft : MiniGame_StandIn";
    v.vocalDelay = -1;
    return v;
}();

Scene* MiniGame_StandIn::createScene()
{
    return MakeScene<MiniGame_StandIn>();
}

MiniGame_StandIn::~MiniGame_StandIn() = default;

void MiniGame_StandIn::buildGame()
{
    Img_Bg = createSprite(this, "commonBackground.png", Vec2(512, 384));
    const MiniGameRow* game = FindMiniGame(Which_Minigame_Selected);
    std::string text = std::string(getFormatedString("Mini-game %d", Which_Minigame_Selected));
    // A null row leaves the number alone, so 7 without a row reads "Mini-game 7"; a row adds its
    // class name on a second line.
    if (game)
        text += std::string("\n") + game->className;
    Lbl_Number = Label::createWithSystemFont(text, "Arial Rounded MT Bold", 60, Size(700, 300),
                                             TextHAlignment::CENTER, TextVAlignment::CENTER);
    Lbl_Number->setPosition(Vec2(512, 384));
    Lbl_Number->setColor(Color3B(0, 105, 26));
    addChild(Lbl_Number, 10);
}
