/*
 * Turns the platform's application callbacks into calls to the launch-step functions and keeps the
 * chosen surface attributes in one file-level variable. The launch handler runs the steps in a
 * fixed order and hands the splash scene to the director last, once settings, globals and view are
 * set up.
 */
#include "app/AppDelegate.h"

#include "app/LaunchSequence.h"
#include "app/SplashScreen.h"
#include "bridge/AndroidJNI.h"
#include "common/GoogleAnalytics.h"
#include "common/SceneScaleStep.h"
#include "common/SkeletonCache.h"

namespace {
SurfaceAttributes g_surfaceAttributes;
}

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() = default;

bool AppDelegate::applicationDidFinishLaunching()
{
    // ConfigureDirector later calls through the director's view, so one must exist by then.
    EnsureGLView();
    ApplyNewDay();
    ChooseLanguage();
    ResetSkeletonCache();
    LoadLocalisation();
    ApplyFirstLaunchDefaults();
    StoreEveryLaunchKeys();
    SetLayoutFlags();
    ConfigureDirector();
    InstallSceneScaleStep();
    InstallSkeletonCache();
    GoogleAnalytics::setTrackerWithTrackingId("Plumtuft");
    MarkFirstSceneStarting();
    Director::getInstance()->runWithScene(SplashScreen::createScene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() { EnterBackground(); }

void AppDelegate::applicationWillEnterForeground() { EnterForeground(); }

void AppDelegate::initGLContextAttrs() { g_surfaceAttributes = SurfaceAttributes{8, 8, 8, 8, 24, 8, 0}; }

SurfaceAttributes AppDelegate::chosenSurfaceAttributes() { return g_surfaceAttributes; }
