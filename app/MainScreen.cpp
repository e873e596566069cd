#include "app/MainScreen.h"

Scene* MainScreen::createScene()
{
    Scene* scene = Scene::create();
    scene->addChild(MainScreen::create());
    return scene;
}

bool MainScreen::init()
{
    if (!Layer::init())
        return false;
    log("MainScreen");
    return true;
}
