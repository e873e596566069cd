#include "kitchen/KitchenView.h"

#include "rooms/RoomLayers.h"

Scene* KitchenView::createScene()
{
    Scene* scene = Scene::create();
    if (KitchenView* layer = KitchenView::create())
        scene->addChild(layer);
    return scene;
}

KitchenView::~KitchenView() = default;

bool KitchenView::init()
{
    if (!Layer::init())
        return false;
    Which_Level = 2;
    AddSharedLayers(this, {
        {&Ui_Layer, 100},
        {&Hud_Layer, 5},
        {&Dirt_Layer, 4},
    });
    Img_Bg = createSprite(this, "KitchenView_Bg.png", Vec2(512, 384));
    // Added after the background, at its z-order, so they draw over it.
    AddSharedLayers(this, {
        {&Hint_Fridge, {}},
        {&Hint_CupBoard, {}},
    });
    SqueezeRoom(this, Img_Bg, 1.3f * DesignScaleX());
    return true;
}
