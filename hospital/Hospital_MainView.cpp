#include "hospital/Hospital_MainView.h"

#include "pet/HUDLayer.h"
#include "rooms/BackToRoom.h"
#include "rooms/RoomLayers.h"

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
    Img_Bg = createSprite(this, "Hospital_MV_BG.png", Vec2(512, 384));

    Hud_Layer = new HUDLayer();
    Hud_Layer->init();
    Hud_Layer->autorelease();
    addChild(Hud_Layer, 100);
    // The hall keeps the bubble quiet, so its tap cannot lead away mid-visit.
    Hud_Layer->Img_Popup->setOpacity(254);
    Hud_Layer->Cat_Skeleton->stopAllActions();
    Hud_Layer->setDressup();

    if (ReturnsFromTreatment()) {
        Which_Hospital_Popup = 1;
        Hud_Layer->ChangePopup();
    }
    Btn_Back = AddBackButton(this, [] { NaviGation(); });
    SqueezeRoom(this, Img_Bg, 1.3f);
    return true;
}

void Hospital_MainView::NaviGation()
{
    IsHospitalView = false;
    ReplaceWithRoom(Which_Level);
}

bool Hospital_MainView::ReturnsFromTreatment()
{
    for (int treatment = 1; treatment <= 4; ++treatment) {
        if (Is_Hospital_View_Done[treatment])
            return true;
    }
    return false;
}
