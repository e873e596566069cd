#include "rooms/Phase1_BathView.h"

#include "rooms/RoomLayers.h"

Scene* Phase1_BathView::createScene()
{
    Scene* scene = Scene::create();
    if (Phase1_BathView* layer = Phase1_BathView::create())
        scene->addChild(layer);
    return scene;
}

Phase1_BathView::~Phase1_BathView() = default;

bool Phase1_BathView::init()
{
    if (!Layer::init())
        return false;
    Which_Level = 1;
    AddSharedLayers(this, {
        {&Hint_Toilet, 1},
        {&Hint_Basin, 1},
        {&Hint_Tub, 1},
        {&Hud_Layer, 100},
        {&Dirt_Layer, 99},
        {&Ui_Layer, 110},
    });
    Img_Bg = createSprite(this, "BathView_i-pad.png", Vec2(512, 384));
    SqueezeRoom(this, Img_Bg, 1.26f);
    return true;
}
