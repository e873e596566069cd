#include "rooms/LivingRoom.h"

Scene* LivingRoom::createScene()
{
    Scene* scene = Scene::create();
    if (LivingRoom* layer = LivingRoom::create())
        scene->addChild(layer);
    return scene;
}

LivingRoom::~LivingRoom() = default;

bool LivingRoom::init()
{
    if (!Layer::init())
        return false;
    Which_Level = 3;
    islevelcreated = 1;
    Img_Bg = createSprite(this, "LV_Room_Bg.png", Vec2(512, 384));
    return true;
}
