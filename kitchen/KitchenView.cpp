#include "kitchen/KitchenView.h"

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
    Img_Bg = createSprite(this, "KitchenView_Bg.png", Vec2(512, 384));
    return true;
}
