// Natives of org.lumen.host.GameProbe: the Java bridge test's access to the
// game library's frame loop, bridge and globals. Linked against the game's
// shared library, so it sees the very globals and director the host's natives
// write.
#include <jni.h>

#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "common/Globals.h"
#include "app/MainScreen.h"
#include "app/SplashScreen.h"
#include "bridge/demoClass.h"
#include "platform/director.h"
#include "platform/files.h"
#include "platform/jni/jni_helper.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace {

// Guards g_log: the log sink appends to it and takeLog empties it, and the two may run on
// different threads.
std::mutex g_logMutex;
std::string g_log;

// Both frame and launch call this, so whichever comes first starts the capture. The static flag
// turns later calls into no-ops, and g_log keeps growing until takeLog empties it.
void captureLog()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    lumen::setLogSink([](const std::string& line) {
        std::lock_guard<std::mutex> lock(g_logMutex);
        g_log += line;
        g_log += '\n';
    });
}

// Puts '|' between items and none at the ends: a and b give "a|b", an empty list gives an empty
// string.
std::string joined(const std::vector<std::string>& items)
{
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i ? "|" : "") + items[i];
    return out;
}

// Same layout for integers: 3 and 7 give "3|7".
std::string joined(const std::vector<int32_t>& items)
{
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i ? "|" : "") + std::to_string(items[i]);
    return out;
}

// %g keeps six significant digits and drops trailing zeros, so 1.0 prints as "1" and 0.25 as
// "0.25".
std::string number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Tells the scene by the dynamic type of its top layer. "none" means that no scene is running;
// "other" covers a different layer and also a null one, since dynamic_cast of null gives null.
std::string runningSceneName()
{
    lumen::Scene* scene = lumen::Director::getInstance()->getRunningScene();
    if (!scene)
        return "none";
    lumen::Node* top = scene->getTopLayer();
    if (dynamic_cast<SplashScreen*>(top))
        return "SplashScreen";
    if (dynamic_cast<MainScreen*>(top))
        return "MainScreen";
    return "other";
}

// Maps the operation names the Java side sends to bridge calls. The map is built on first use and
// lives for the process, so the returned reference stays valid. Arguments are fixed here: the part
// after the colon in a key picks the bool, and the language call passes 13.
const std::map<std::string, std::function<void()>>& bridgeOperations()
{
    static const std::map<std::string, std::function<void()>> operations = {
        {"getInstance", [] { demoClass::getInstance(); }},
        {"LoadVANTUPromotion", [] { demoClass::LoadVANTUPromotion(); }},
        {"VANTUPromotion_ShowMoreButton", [] { demoClass::VANTUPromotion_ShowMoreButton(); }},
        {"VANTUPromotion_HideMoreButton", [] { demoClass::VANTUPromotion_HideMoreButton(); }},
        {"VANTUPromotion_ShowHomeScreenPopup:true", [] { demoClass::VANTUPromotion_ShowHomeScreenPopup(true); }},
        {"VANTUPromotion_ShowHomeScreenPopup:false", [] { demoClass::VANTUPromotion_ShowHomeScreenPopup(false); }},
        {"ShowFullScreenAd", [] { demoClass::ShowFullScreenAd(); }},
        {"Initialize_AdmobBanner", [] { demoClass::Initialize_AdmobBanner(); }},
        {"Show_Banner", [] { demoClass::Show_Banner(); }},
        {"Hide_Banner", [] { demoClass::Hide_Banner(); }},
        {"My_LanguageCodeIs", [] { demoClass::My_LanguageCodeIs(13); }},
        {"Open_Share_Sheet", [] { demoClass::Open_Share_Sheet(); }},
        {"Show_Small_Ad", [] { demoClass::Show_Small_Ad(); }},
        {"Hide_Small_Ad", [] { demoClass::Hide_Small_Ad(); }},
        {"MoreAppBTNOnClickListener", [] { demoClass::MoreAppBTNOnClickListener(true); }},
    };
    return operations;
}

} // namespace

extern "C" {

JNIEXPORT void JNICALL Java_org_lumen_host_GameProbe_frame(JNIEnv*, jclass, jfloat dt)
{
    // The sink goes in before the loop runs, so lines logged during the very first frame are
    // captured too.
    captureLog();
    lumen::Director::getInstance()->mainLoop(dt);
}

JNIEXPORT jboolean JNICALL Java_org_lumen_host_GameProbe_bridge(JNIEnv* env, jclass, jstring operation)
{
    const auto& operations = bridgeOperations();
    auto found = operations.find(lumen::JniHelper::jstringToString(env, operation));
    // An unknown name calls nothing and gives JNI_FALSE. JNI_TRUE says only that the operation was
    // called, not what it achieved.
    if (found == operations.end())
        return JNI_FALSE;
    found->second();
    return JNI_TRUE;
}

JNIEXPORT jboolean JNICALL Java_org_lumen_host_GameProbe_callHost(JNIEnv* env, jclass, jstring className,
                                                                  jstring method, jstring signature)
{
    // Lets the test try any class, method and signature, not just those behind bridgeOperations;
    // the helper's own result decides the answer.
    return lumen::JniHelper::callStaticVoidMethod(lumen::JniHelper::jstringToString(env, className),
                                                  lumen::JniHelper::jstringToString(env, method),
                                                  lumen::JniHelper::jstringToString(env, signature))
               ? JNI_TRUE
               : JNI_FALSE;
}

JNIEXPORT jstring JNICALL Java_org_lumen_host_GameProbe_globals(JNIEnv* env, jclass)
{
    std::ostringstream out;
    // One NAME=VALUE pair to a line. The stream has no boolalpha set, so a bool prints as 1 or 0.
    // The last two lines come from the director, not from the globals.
    out << "MoreAppPath=" << MoreAppPath << '\n'
        << "isMoreAppShowFromService=" << isMoreAppShowFromService << '\n'
        << "isshowFullAdAtLevelScreenFromService=" << isshowFullAdAtLevelScreenFromService << '\n'
        << "FullAdClosed=" << FullAdClosed << '\n'
        << "MoreAppImgPath=" << joined(MoreAppImgPath) << '\n'
        << "MoreAppImgUrl=" << joined(MoreAppImgUrl) << '\n'
        << "MoreAppBTNImgPath=" << joined(MoreAppBTNImgPath) << '\n'
        << "MoreAppBTNImgUrl=" << joined(MoreAppBTNImgUrl) << '\n'
        << "MoreAppExtras=" << joined(MoreAppExtras) << '\n'
        << "MoreInterstitialDisplayRate=" << MoreInterstitialDisplayRate << '\n'
        << "MoreInterstitialRefreshRate=" << MoreInterstitialRefreshRate << '\n'
        << "MoreBTNRefreshRate=" << MoreBTNRefreshRate << '\n'
        << "IsScaleWithAnimation=" << IsScaleWithAnimation << '\n'
        << "ScalePixels=" << number(ScalePixels) << '\n'
        << "isIphone5=" << isIphone5 << '\n'
        << "I5_Width=" << I5_Width << '\n'
        << "BtnScaleY=" << number(BtnScaleY) << '\n'
        << "LanguageID=" << LanguageID << '\n'
        << "paused=" << lumen::Director::getInstance()->isPaused() << '\n'
        << "scene=" << runningSceneName() << '\n';
    // NewStringUTF makes a Java string with its own copy of the characters, so the temporary may
    // die at the end of the statement.
    return env->NewStringUTF(out.str().c_str());
}

JNIEXPORT jboolean JNICALL Java_org_lumen_host_GameProbe_launch(JNIEnv* env, jclass, jstring writableDir)
{
    // Order matters: the sink comes first to catch the log lines of the launch, then the writable
    // path, so that the application's constructor and launch handler already find it set.
    captureLog();
    lumen::FileUtils::getInstance()->setWritablePath(lumen::JniHelper::jstringToString(env, writableDir));
    // The application object lives for the process, as the platform glue keeps it.
    static AppDelegate* app = new AppDelegate();
    // A second call reuses the same AppDelegate, since the static is initialized once, but runs
    // the launch handler again.
    return app->applicationDidFinishLaunching() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jstring JNICALL Java_org_lumen_host_GameProbe_takeLog(JNIEnv* env, jclass)
{
    std::string text;
    {
        // The swap takes the whole text and leaves g_log empty, so a captured line is handed out
        // once. The lock ends before the Java string is built, so a thread that logs waits only
        // for the swap.
        std::lock_guard<std::mutex> lock(g_logMutex);
        text.swap(g_log);
    }
    return env->NewStringUTF(text.c_str());
}

} // extern "C"
