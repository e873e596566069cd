/*
 * Answers the game's calls to Java static methods from a fixed table. The backend that
 * installHostCalls sets looks each call up, returns false when the table has no such entry, and
 * otherwise hands one line of text to the trace and returns true. Nothing beyond that text is
 * carried out. The backend keeps its own trace function, so whatever that function refers to must
 * live until the backend is replaced or removed.
 */
#include "host/host_calls.h"

#include <algorithm>
#include <iterator>

namespace plumtuft::host {

namespace {

struct HostMethod {
    const char* className;
    const char* method;
    const char* signature;
};

// What the Java host activity offers; anything else is a failed lookup.
constexpr HostMethod kHostMethods[] = {
    {"org/lumen/cpp/AppActivity", "getInstance", "()V"},
    {"org/lumen/cpp/AppActivity", "showMore", "()V"},
    {"org/lumen/cpp/AppActivity", "hideMore", "()V"},
    {"org/lumen/cpp/AppActivity", "mainScreenTrue", "()V"},
    {"org/lumen/cpp/AppActivity", "mainScreenFalse", "()V"},
    {"org/lumen/cpp/AppActivity", "adshow", "()V"},
    {"org/lumen/cpp/AppActivity", "adhide", "()V"},
    {"org/lumen/cpp/AppActivity", "MoreAppBTNOnClickListenerF", "()V"},
    {"org/lumen/lib/VANTUActivity", "showInterstitialAd", "()V"},
    {"org/lumen/lib/VANTUActivity", "showRectAd", "()V"},
    {"org/lumen/lib/VANTUActivity", "hideRectAd", "()V"},
    {"org/lumen/cpp/MediaManager", "stopAllSounds", "()V"},
    {"org/lumen/lib/LumenGLSurfaceView", "queueAccelerometer", "()V"},
    {"com/quillfen/lumen/jni/AndroidJNI", "taskbarRemoveCallback", "()V"},
};

} // namespace

bool implementsHostMethod(const lumen::HostCall& call)
{
    // All three parts must match, so a known method with another signature is a miss.
    return std::any_of(std::begin(kHostMethods), std::end(kHostMethods), [&](const HostMethod& m) {
        return call.className == m.className && call.method == m.method && call.signature == m.signature;
    });
}

std::string describeHostCall(const lumen::HostCall& call)
{
    std::string text = call.className + "." + call.method + "(";
    // The separator precedes each argument but the first: a and b give "C.m(a, b)", no arguments
    // give "C.m()".
    for (std::size_t i = 0; i < call.args.size(); ++i)
        text += (i ? ", " : "") + call.args[i];
    return text + ")";
}

void installHostCalls(std::function<void(const std::string&)> trace)
{
    lumen::setHostBackend([trace = std::move(trace)](const lumen::HostCall& call) {
        if (!implementsHostMethod(call))
            return false;
        // Calling an empty std::function throws, so a missing trace is skipped; the call still
        // counts as implemented.
        if (trace)
            trace(describeHostCall(call));
        return true;
    });
}

void uninstallHostCalls() { lumen::setHostBackend(nullptr); }

} // namespace plumtuft::host
