#include "minigames/MiniGame_StandIn.h"

#include <string>

#include "minigames/MiniGameDispatch.h"

namespace {

constexpr float kKeyBackDelay = 2.0f;
const TopBarPlacement kTopBar{44, 0.8f};

} // namespace

Scene* MiniGame_StandIn::createScene()
{
    Scene* scene = Scene::create();
    if (MiniGame_StandIn* layer = MiniGame_StandIn::create())
        scene->addChild(layer);
    return scene;
}

MiniGame_StandIn::~MiniGame_StandIn() = default;

bool MiniGame_StandIn::init()
{
    if (!Layer::init())
        return false;
    ReportScreen("Plumtuft : MiniGame_StandIn");
    HidePromotions();
    AddTopBar(kTopBar);

    Img_Bg = createSprite(this, "commonBackground.png", Vec2(512, 384));
    const MiniGameRow* game = FindMiniGame(Which_Minigame_Selected);
    std::string text = std::string(getFormatedString("Mini-game %d", Which_Minigame_Selected));
    if (game)
        text += std::string("\n") + game->className;
    Lbl_Number = Label::createWithSystemFont(text, "Arial Rounded MT Bold", 60, Size(700, 300),
                                             TextHAlignment::CENTER, TextVAlignment::CENTER);
    Lbl_Number->setPosition(Vec2(512, 384));
    Lbl_Number->setColor(Color3B(0, 105, 26));
    addChild(Lbl_Number, 10);

    MakeKeyListener(false);
    scheduleOnce([this](float) { EnableKeyBack(); }, kKeyBackDelay, "EnableKeyBack");
    MakeTouchListener();
    SwitchInputOn();
    return true;
}
