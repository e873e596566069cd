package com.quillfen.lumen.jni;

import org.lumen.host.CallLog;

/** The native methods the game library exports, and the one static method it calls back. */
public final class AndroidJNI {
    private AndroidJNI() {}

    public static native void getMorePath(String path);
    public static native void isMoreAppShowFromService(boolean show);
    public static native void isshowFullAdAtLevelScreenFromService(boolean show);
    public static native void PauseView();
    public static native void ResumeView();
    public static native void FullAdClosedCallback(boolean closed);
    public static native void getMoreAppImgPath(String[] paths, String[] links);
    public static native void getMoreAppBtnImgPath(String[] paths, String[] links);
    public static native void getMoreAppExtras(int[] extras);
    public static native void InternetFalseCallback();
    public static native void InternetTrueCallback();
    public static native void SignOutSuccessfully();
    public static native void SignInSuccessfully();
    public static native void ScaleMyView(String n);

    public static void taskbarRemoveCallback() { CallLog.record("AndroidJNI.taskbarRemoveCallback"); }
}
