package org.lumen.lib;

import org.lumen.host.CallLog;

/** The ad activity's static methods that the game calls: they only record the call. */
public final class VANTUActivity {
    private VANTUActivity() {}

    public static void showInterstitialAd() { CallLog.record("VANTUActivity.showInterstitialAd"); }
    public static void showRectAd() { CallLog.record("VANTUActivity.showRectAd"); }
    public static void hideRectAd() { CallLog.record("VANTUActivity.hideRectAd"); }
}
