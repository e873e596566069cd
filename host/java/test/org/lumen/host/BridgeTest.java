package org.lumen.host;

import com.quillfen.lumen.jni.AndroidJNI;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * Loads the game library into a real JVM, calls every native it exports for
 * the host, drives bridge calls through it and checks what the host classes
 * recorded and what the library's globals hold.
 *
 * Usage: BridgeTest <libplumtuft.so> <libplumtuft_probe.so>
 */
public final class BridgeTest {
    private static int failures = 0;
    private static int checks = 0;

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        System.load(args[1]);

        scaleBeforeTheLaunchThenTheLaunchRunsSplashThenTitle();
        nativesTakeEffectOnNextFrame();
        morePathAndFlags();
        stringArraysWithNulls();
        extrasFillRatesByCount();
        pauseAndResumeView();
        scaleWhileSceneRunsCallsNothing();
        connectivityAndSignInCallbacks();
        bridgeCallsReachHostClasses();
        failedLookupIsSkippedAndClearsException();

        System.out.println(checks + " checks, " + failures + " failed");
        System.exit(failures == 0 ? 0 : 1);
    }

    // ---- the tests --------------------------------------------------------

    // The normal order on a device: the view-scale call, the launch (which
    // enters the splash at once), then the first frame runs the call's effect.
    static void scaleBeforeTheLaunchThenTheLaunchRunsSplashThenTitle() throws Exception {
        Path dir = Files.createTempDirectory("plumtuft-bridge");
        CallLog.clear();
        AndroidJNI.ScaleMyView("7");
        check(GameProbe.launch(dir.toString() + "/"), "the launch handler returns true");
        GameProbe.frame(0);
        check(globals().get("scene").equals("SplashScreen"), "the splash runs first: " + globals().get("scene"));
        check(CallLog.calls().equals(List.of("AppActivity.hideMore", "AndroidJNI.taskbarRemoveCallback")),
              "the splash hides the host's more-apps button, and ScaleMyView made before the first scene calls "
              + "taskbarRemoveCallback: " + CallLog.calls());
        check(globals().get("ScalePixels").equals("8"), "ScaleMyView 7 stores 8: " + globals().get("ScalePixels"));
        check(globals().get("IsScaleWithAnimation").equals("1"), "ScaleMyView sets IsScaleWithAnimation");
        check(GameProbe.takeLog().contains("7 View Scale"), "ScaleMyView logs the number");
        check(globals().get("isIphone5").equals("1") && globals().get("I5_Width").equals("132"),
              "the layout flags are set");
        for (int i = 0; i < 62; ++i)
            GameProbe.frame(1 / 60f);
        check(globals().get("scene").equals("MainScreen"), "the title screen follows: " + globals().get("scene"));
    }

    static void nativesTakeEffectOnNextFrame() {
        AndroidJNI.getMorePath("/data/more.png");
        check(globals().get("MoreAppPath").equals(""), "nothing changes before the next frame");
        GameProbe.frame(1 / 60f);
        check(globals().get("MoreAppPath").equals("/data/more.png"), "getMorePath stores the path");
        String log = GameProbe.takeLog();
        check(log.contains("MoreAppBTNImgPath : /data/more.png\nimg Path 1"), "getMorePath logs: " + log);
    }

    static void morePathAndFlags() {
        AndroidJNI.getMorePath(null);
        AndroidJNI.isMoreAppShowFromService(true);
        AndroidJNI.isshowFullAdAtLevelScreenFromService(true);
        AndroidJNI.FullAdClosedCallback(true);
        GameProbe.frame(1 / 60f);
        Map<String, String> g = globals();
        check(g.get("MoreAppPath").equals(""), "a null path is taken as empty");
        check(g.get("isMoreAppShowFromService").equals("1"), "isMoreAppShowFromService true");
        check(g.get("isshowFullAdAtLevelScreenFromService").equals("1"), "isshowFullAdAtLevelScreenFromService true");
        check(g.get("FullAdClosed").equals("1"), "FullAdClosed true");
        AndroidJNI.isMoreAppShowFromService(false);
        AndroidJNI.isshowFullAdAtLevelScreenFromService(false);
        AndroidJNI.FullAdClosedCallback(false);
        GameProbe.frame(1 / 60f);
        g = globals();
        check(g.get("isMoreAppShowFromService").equals("0"), "isMoreAppShowFromService false");
        check(g.get("isshowFullAdAtLevelScreenFromService").equals("0"), "isshowFullAdAtLevelScreenFromService false");
        check(g.get("FullAdClosed").equals("0"), "FullAdClosed false");
    }

    static void stringArraysWithNulls() {
        GameProbe.takeLog();
        AndroidJNI.getMoreAppImgPath(new String[] {"a.png", null, "c.png"}, new String[] {"http://a"});
        GameProbe.frame(1 / 60f);
        Map<String, String> g = globals();
        check(g.get("MoreAppImgPath").equals("a.png||c.png"), "paths in order, null as empty: " + g.get("MoreAppImgPath"));
        check(g.get("MoreAppImgUrl").equals("http://a"), "links in order");
        String log = GameProbe.takeLog();
        check(log.equals("img Path\nMoreAppImgPath : a.png\nMoreAppImgPath : \nMoreAppImgPath : c.png\nimg Path 1\n"
                         + "MoreAppImgPath : http://a\nimg Path over\n"),
              "links logged with the paths' format: " + log);

        AndroidJNI.getMoreAppImgPath(null, null);
        AndroidJNI.getMoreAppBtnImgPath(new String[] {"b1.png", "b2.png"}, null);
        GameProbe.frame(1 / 60f);
        g = globals();
        check(g.get("MoreAppImgPath").equals("") && g.get("MoreAppImgUrl").equals(""), "null arrays empty the lists");
        check(g.get("MoreAppBTNImgPath").equals("b1.png|b2.png"), "button paths stored");
        check(g.get("MoreAppBTNImgUrl").equals(""), "null button links empty the list");
        log = GameProbe.takeLog();
        check(log.contains("MoreAppBTNImgPath : b2.png\nimg Path 1\nimg Path 2\nimg Path over"), "button lists logged: " + log);

        AndroidJNI.getMoreAppBtnImgPath(new String[0], new String[] {null, "u2"});
        GameProbe.frame(1 / 60f);
        g = globals();
        check(g.get("MoreAppBTNImgPath").equals(""), "an empty array empties the list");
        check(g.get("MoreAppBTNImgUrl").equals("|u2"), "button links stored: " + g.get("MoreAppBTNImgUrl"));
        check(GameProbe.takeLog().contains("MoreAppBTNImgUrl : u2"), "button links logged with their format");
    }

    static void extrasFillRatesByCount() {
        AndroidJNI.getMoreAppExtras(new int[] {5});
        GameProbe.frame(1 / 60f);
        check(rates().equals("5,3,3"), "one extra sets only the display rate: " + rates());
        AndroidJNI.getMoreAppExtras(new int[] {6, 7});
        GameProbe.frame(1 / 60f);
        check(rates().equals("6,7,3"), "two extras set two rates: " + rates());
        AndroidJNI.getMoreAppExtras(new int[] {-1, 8, 9, 10});
        GameProbe.frame(1 / 60f);
        check(rates().equals("-1,8,9"), "three or more set all three: " + rates());
        check(globals().get("MoreAppExtras").equals("-1|8|9|10"), "every extra kept in order");
        AndroidJNI.getMoreAppExtras(null);
        GameProbe.frame(1 / 60f);
        check(globals().get("MoreAppExtras").equals("") && rates().equals("-1,8,9"),
              "a null array empties the list and keeps the rates");
        check(GameProbe.takeLog().contains("MoreAppExtras : 10\nimg Path 2\nimg Path over"), "extras logged");
    }

    static void pauseAndResumeView() {
        AndroidJNI.PauseView();
        check(globals().get("paused").equals("0"), "PauseView waits for the frame loop");
        GameProbe.frame(1 / 60f);
        check(globals().get("paused").equals("1"), "PauseView pauses the director");
        AndroidJNI.ResumeView();
        GameProbe.frame(1 / 60f);
        check(globals().get("paused").equals("0"), "ResumeView resumes the director");
    }

    static void scaleWhileSceneRunsCallsNothing() {
        CallLog.clear();
        AndroidJNI.ScaleMyView(null);
        GameProbe.frame(1 / 60f);
        check(globals().get("ScalePixels").equals("1"), "a null text stores 1: " + globals().get("ScalePixels"));
        AndroidJNI.ScaleMyView("  -3px");
        GameProbe.frame(1 / 60f);
        check(globals().get("ScalePixels").equals("-2"), "blanks, sign and digits parsed: " + globals().get("ScalePixels"));
        AndroidJNI.ScaleMyView("abc");
        GameProbe.frame(1 / 60f);
        check(globals().get("ScalePixels").equals("1"), "a text without digits stores 1");
        check(CallLog.calls().isEmpty(), "while a scene runs ScaleMyView calls no host method: " + CallLog.calls());
    }

    static void connectivityAndSignInCallbacks() {
        GameProbe.takeLog();
        AndroidJNI.InternetFalseCallback();
        AndroidJNI.InternetTrueCallback();
        AndroidJNI.SignOutSuccessfully();
        AndroidJNI.SignInSuccessfully();
        GameProbe.frame(1 / 60f);
        String log = GameProbe.takeLog();
        check(log.contains("Internet False Callback\nInternet True Callback"), "connectivity logged in order: " + log);
    }

    static void bridgeCallsReachHostClasses() {
        String[][] table = {
            {"getInstance", "AppActivity.getInstance"},
            {"VANTUPromotion_ShowMoreButton", "AppActivity.showMore"},
            {"VANTUPromotion_HideMoreButton", "AppActivity.hideMore"},
            {"VANTUPromotion_ShowHomeScreenPopup:true", "AppActivity.mainScreenTrue"},
            {"VANTUPromotion_ShowHomeScreenPopup:false", "AppActivity.mainScreenFalse"},
            {"ShowFullScreenAd", "VANTUActivity.showInterstitialAd"},
            {"Show_Banner", "AppActivity.adshow"},
            {"Hide_Banner", "AppActivity.adhide"},
            {"Show_Small_Ad", "VANTUActivity.showRectAd"},
            {"Hide_Small_Ad", "VANTUActivity.hideRectAd"},
            {"MoreAppBTNOnClickListener", "AppActivity.MoreAppBTNOnClickListenerF"},
            {"LoadVANTUPromotion", ""},
            {"Initialize_AdmobBanner", ""},
            {"My_LanguageCodeIs", ""},
            {"Open_Share_Sheet", ""},
        };
        for (String[] row : table) {
            CallLog.clear();
            check(GameProbe.bridge(row[0]), "bridge operation known: " + row[0]);
            List<String> expected = row[1].isEmpty() ? List.of() : List.of(row[1]);
            check(CallLog.calls().equals(expected), row[0] + " calls " + expected + ": " + CallLog.calls());
        }
        check(!GameProbe.bridge("NoSuchOperation"), "unknown operation refused by the probe");
    }

    static void failedLookupIsSkippedAndClearsException() {
        CallLog.clear();
        check(!GameProbe.callHost("org/lumen/cpp/NoSuchActivity", "adshow", "()V"), "missing class: failed lookup");
        check(!GameProbe.callHost("org/lumen/cpp/AppActivity", "noSuchMethod", "()V"), "missing method: failed lookup");
        check(!GameProbe.callHost("org/lumen/cpp/AppActivity", "adshow", "(I)V"), "wrong signature: failed lookup");
        check(GameProbe.callHost("org/lumen/cpp/AppActivity", "adshow", "()V"), "the next call still works");
        check(CallLog.calls().equals(List.of("AppActivity.adshow")), "only the found method ran: " + CallLog.calls());
    }

    // ---- helpers ----------------------------------------------------------

    static Map<String, String> globals() {
        Map<String, String> out = new HashMap<>();
        for (String line : GameProbe.globals().split("\n")) {
            int eq = line.indexOf('=');
            if (eq > 0)
                out.put(line.substring(0, eq), line.substring(eq + 1));
        }
        return out;
    }

    static String rates() {
        Map<String, String> g = globals();
        return g.get("MoreInterstitialDisplayRate") + "," + g.get("MoreInterstitialRefreshRate") + ","
            + g.get("MoreBTNRefreshRate");
    }

    static void check(boolean ok, String what) {
        ++checks;
        if (!ok) {
            ++failures;
            System.out.println("FAILED: " + what);
        }
    }
}
