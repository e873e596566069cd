#include "rooms/LivingRoom.h"

#include "rooms/RoomLayers.h"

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
    AddSharedLayers(this, {{&Ui_Layer, 100}});
    islevelcreated = 1;
    AddSharedLayers(this, {
        {&Particle_Layer, 1000},
        {&Hud_Layer, 5},
        {&Dirt_Layer, 4},
        {&Hint_Layer, 100000},
        {&Hint_Layer2, 10000},
    });
    Img_Bg = createSprite(this, "LV_Room_Bg.png", Vec2(512, 384));
    SqueezeRoom(this, Img_Bg, 1.3f * DesignScaleX());
    return true;
}
