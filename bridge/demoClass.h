// The game's calls to the Java host: ads, the more-apps button and the
// home-screen promotion. Static operations only; no state.
//
// Each operation that reaches the host calls one static void Java method
// with no arguments through the JNI helper (platform/jni/jni_helper.h) and
// returns at once; a method the host does not have is skipped silently and
// the game never learns what the host did. Call from the frame loop only.
#pragma once

class demoClass {
public:
    demoClass() = delete;

    // AppActivity.getInstance()V: the title screen's back key.
    static void getInstance();
    // Empty.
    static void LoadVANTUPromotion();
    // AppActivity.showMore()V: the host's more-apps button shows.
    static void VANTUPromotion_ShowMoreButton();
    // AppActivity.hideMore()V: the host's more-apps button hides.
    static void VANTUPromotion_HideMoreButton();
    // AppActivity.mainScreenTrue()V when show, else AppActivity.mainScreenFalse()V.
    static void VANTUPromotion_ShowHomeScreenPopup(bool show);
    // VANTUActivity.showInterstitialAd()V.
    static void ShowFullScreenAd();
    // Empty.
    static void Initialize_AdmobBanner();
    // AppActivity.adshow()V.
    static void Show_Banner();
    // AppActivity.adhide()V.
    static void Hide_Banner();
    // Empty: the host is not told the language.
    static void My_LanguageCodeIs(int languageId);
    // Empty.
    static void Open_Share_Sheet();
    // VANTUActivity.showRectAd()V.
    static void Show_Small_Ad();
    // VANTUActivity.hideRectAd()V.
    static void Hide_Small_Ad();
    // AppActivity.MoreAppBTNOnClickListenerF()V; the argument is not passed.
    static void MoreAppBTNOnClickListener(bool clicked);
};
