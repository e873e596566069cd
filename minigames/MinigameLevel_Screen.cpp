#include "minigames/MinigameLevel_Screen.h"

#include "rooms/BackToRoom.h"
#include "rooms/RoomLayers.h"

Scene* MinigameLevel_Screen::createScene()
{
    Scene* scene = Scene::create();
    if (MinigameLevel_Screen* layer = MinigameLevel_Screen::create())
        scene->addChild(layer);
    return scene;
}

MinigameLevel_Screen::~MinigameLevel_Screen() = default;

bool MinigameLevel_Screen::init()
{
    if (!Layer::init())
        return false;
    Which_Level_From_Minigame = Which_Level;
    Which_Minigame_Selected = 0;
    Img_Bg = createSprite(this, "Level_Screen_Bg.png", Vec2(512, 384));
    Btn_Back = AddBackButton(this, [] { NaviGation(); });
    SqueezeRoom(this, Img_Bg, 1.3f);
    return true;
}

void MinigameLevel_Screen::NaviGation()
{
    ReplaceWithRoom(Which_Level_From_Minigame);
}
