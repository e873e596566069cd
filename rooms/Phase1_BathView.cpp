#include "rooms/Phase1_BathView.h"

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
    Img_Bg = createSprite(this, "BathView_i-pad.png", Vec2(512, 384));
    return true;
}
