package org.lumen.cpp;

import org.lumen.host.CallLog;

/** The host activity's static methods that the game calls: they only record the call. */
public final class AppActivity {
    private AppActivity() {}

    public static void getInstance() { CallLog.record("AppActivity.getInstance"); }
    public static void showMore() { CallLog.record("AppActivity.showMore"); }
    public static void hideMore() { CallLog.record("AppActivity.hideMore"); }
    public static void mainScreenTrue() { CallLog.record("AppActivity.mainScreenTrue"); }
    public static void mainScreenFalse() { CallLog.record("AppActivity.mainScreenFalse"); }
    public static void adshow() { CallLog.record("AppActivity.adshow"); }
    public static void adhide() { CallLog.record("AppActivity.adhide"); }
    public static void MoreAppBTNOnClickListenerF() { CallLog.record("AppActivity.MoreAppBTNOnClickListenerF"); }
}
