package org.lumen.cpp;

import org.lumen.host.CallLog;

/** The host's media helper. The game calls none of its methods today; this one records if it ever does. */
public final class MediaManager {
    private MediaManager() {}

    public static void stopAllSounds() { CallLog.record("MediaManager.stopAllSounds"); }
}
