package org.lumen.host;

/** Test access to the game library's frame loop, bridge and globals (libplumtuft_probe). */
public final class GameProbe {
    private GameProbe() {}

    /** Runs one frame of dt seconds. */
    public static native void frame(float dt);
    /** Calls the bridge operation of that name (e.g. "Show_Banner", "ShowHomeScreenPopup:true"); false when unknown. */
    public static native boolean bridge(String operation);
    /** One static void host call through the JNI helper; false on a failed lookup. */
    public static native boolean callHost(String className, String method, String signature);
    /** The host-written globals and the director state, one "name=value" per line. */
    public static native String globals();
    /** Sets the settings directory and runs the application's launch handler. */
    public static native boolean launch(String writableDir);
    /** The log lines written since the last call, one per line. */
    public static native String takeLog();
}
