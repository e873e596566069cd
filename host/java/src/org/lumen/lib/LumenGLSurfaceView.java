package org.lumen.lib;

import org.lumen.host.CallLog;

/** The host's GL surface. The game calls none of its methods today; this one records if it ever does. */
public final class LumenGLSurfaceView {
    private LumenGLSurfaceView() {}

    public static void queueAccelerometer() { CallLog.record("LumenGLSurfaceView.queueAccelerometer"); }
}
