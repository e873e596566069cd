#include "rooms/SleepingView.h"

#include "pet/Common_DirtView.h"
#include "rooms/RoomLayers.h"

Scene* SleepingView::createScene()
{
    Scene* scene = Scene::create();
    if (SleepingView* layer = SleepingView::create())
        scene->addChild(layer);
    return scene;
}

SleepingView::~SleepingView() = default;

bool SleepingView::init()
{
    if (!Layer::init())
        return false;
    Which_Level = 4;
    AddSharedLayers(this, {
        {&Ui_Layer, 100},
        {&Hint_Layer, 10000},
        {&Hint_Layer2, 1000},
        {&Particle_Layer, 100},
        {&Hud_Layer, 100},
        {&Dirt_Layer, 99},
    });
    // The room has its own darkness, so the overlay's dimming sheet never shows here.
    Dirt_Layer->Img_Dirt_Sheet->setVisible(false);
    Img_Bg = createSprite(this, "SleepView_Bg.png", Vec2(512, 384));
    SqueezeRoom(this, Img_Bg, 1.3f * DesignScaleX());
    return true;
}
