/*
 * Turns the game's ad and promotion requests into calls on two Java classes. Each operation that
 * reaches the host goes through callHost, which fixes the signature, so a new host call needs only
 * a class and a method name. Operations with an empty body never reach Java.
 */
#include "bridge/demoClass.h"

#include "platform/jni/jni_helper.h"

namespace {

// JNI spells class names with slashes instead of dots.
constexpr const char* kAppActivity = "org/lumen/cpp/AppActivity";
constexpr const char* kVantuActivity = "org/lumen/lib/VANTUActivity";

void callHost(const char* className, const char* method)
{
    // "()V" means no parameters and a void return; a Java method of the same name with any other
    // signature does not match.
    lumen::JniHelper::callStaticVoidMethod(className, method, "()V");
}

} // namespace

void demoClass::getInstance() { callHost(kAppActivity, "getInstance"); }
void demoClass::LoadVANTUPromotion() {}
void demoClass::VANTUPromotion_ShowMoreButton() { callHost(kAppActivity, "showMore"); }
void demoClass::VANTUPromotion_HideMoreButton() { callHost(kAppActivity, "hideMore"); }

void demoClass::VANTUPromotion_ShowHomeScreenPopup(bool show)
{
    // The signature has no room for the flag, so its value picks the method.
    callHost(kAppActivity, show ? "mainScreenTrue" : "mainScreenFalse");
}

void demoClass::ShowFullScreenAd() { callHost(kVantuActivity, "showInterstitialAd"); }
void demoClass::Initialize_AdmobBanner() {}
void demoClass::Show_Banner() { callHost(kAppActivity, "adshow"); }
void demoClass::Hide_Banner() { callHost(kAppActivity, "adhide"); }
void demoClass::My_LanguageCodeIs(int) {}
void demoClass::Open_Share_Sheet() {}
void demoClass::Show_Small_Ad() { callHost(kVantuActivity, "showRectAd"); }
void demoClass::Hide_Small_Ad() { callHost(kVantuActivity, "hideRectAd"); }
void demoClass::MoreAppBTNOnClickListener(bool) { callHost(kAppActivity, "MoreAppBTNOnClickListenerF"); }
