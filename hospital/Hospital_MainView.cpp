#include "hospital/Hospital_MainView.h"

Scene* Hospital_MainView::createScene()
{
    Scene* scene = Scene::create();
    if (Hospital_MainView* layer = Hospital_MainView::create())
        scene->addChild(layer);
    return scene;
}

Hospital_MainView::~Hospital_MainView() = default;

bool Hospital_MainView::init()
{
    if (!Layer::init())
        return false;
    IsHospitalView = true;
    for (int treatment = 1; treatment <= 4; ++treatment) {
        if (Is_Hospital_View_Done[treatment])
            Which_Hospital_Popup = 1;
    }
    Img_Bg = createSprite(this, "Hospital_MV_BG.png", Vec2(512, 384));
    return true;
}
