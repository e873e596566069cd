#include "rooms/SleepingView.h"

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
    Img_Bg = createSprite(this, "SleepView_Bg.png", Vec2(512, 384));
    return true;
}
