/*
 * Receives calls from the Java side of the Android app and applies them to the game's globals and
 * the Director. Each handler that has an effect first copies its Java arguments into C++ values,
 * then queues a function on the Director's scheduler, so the globals change on the frame loop's
 * thread and not on the caller's. A Java call therefore returns before its effect is visible. The
 * one state read directly on the calling thread is an atomic flag telling whether the first scene
 * has begun to start.
 */
#include "bridge/AndroidJNI.h"

#include <atomic>
#include <cctype>
#include <climits>
#include <functional>
#include <utility>
#include <vector>

#include "common/Globals.h"
#include "platform/director.h"
#include "platform/jni/jni_helper.h"
#include "platform/log.h"
#include "platform/scheduler.h"

using lumen::JniHelper;

namespace {

// Set by the launch handler before its runWithScene; read on the host's thread.
std::atomic<bool> g_firstSceneStarting{false};

// The effect runs after the caller has returned, so it must own what it captures: no references to
// locals and no JNI handles.
void postToFrameLoop(std::function<void()> effect)
{
    lumen::Director::getInstance()->getScheduler()->performFunctionInCocosThread(std::move(effect));
}

// The format must hold exactly one %s, as each item is passed to it. An empty items vector leaves
// the list empty.
void replaceList(std::vector<std::string>& list, std::vector<std::string> items, const char* format)
{
    list.clear();
    for (std::string& item : items) {
        // Logged before the move, which leaves item without its text.
        lumen::log(format, item.c_str());
        list.push_back(std::move(item));
    }
}

} // namespace

// Reads like atoi but with defined limits: spaces, one optional sign, then digits up to the first
// other character. "  -12abc" gives -12, an empty text or "abc" gives 0, and values outside int
// are clamped to INT_MIN or INT_MAX.
int ParseLeadingInt(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // Stops before value itself can overflow, however many digits follow. The limit is one
        // above INT_MAX, so "-2147483648" is still read exactly; anything larger is clamped below
        // after the sign is applied.
        if (value > static_cast<long long>(INT_MAX) + 1)
            break;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

extern "C" {

JNIEXPORT void JNICALL Java_com_quillfen_lumen_jni_AndroidJNI_getMorePath(JNIEnv* env, jclass, jstring path)
{
    // Converted before posting, because env belongs to this thread and the jstring is a local
    // reference valid only during this call.
    std::string text = JniHelper::jstringToString(env, path);
    postToFrameLoop([text = std::move(text)] {
        MoreAppPath = text;
        lumen::log("MoreAppBTNImgPath : %s", MoreAppPath.c_str());
        lumen::log("img Path 1");
    });
}

JNIEXPORT void JNICALL Java_com_quillfen_lumen_jni_AndroidJNI_isMoreAppShowFromService(JNIEnv*, jclass, jboolean show)
{
    bool value = show != 0;
    postToFrameLoop([value] { isMoreAppShowFromService = value; });
}

JNIEXPORT void JNICALL Java_com_quillfen_lumen_jni_AndroidJNI_isshowFullAdAtLevelScreenFromService(JNIEnv*, jclass,
                                                                                                 jboolean show)
{
    bool value = show != 0;
    postToFrameLoop([value] { isshowFullAdAtLevelScreenFromService = value; });
}

JNIEXPORT void JNICALL Java_com_quillfen_lumen_jni_AndroidJNI_PauseView(JNIEnv*, jclass)
{
    // The Director is paused between scheduler steps on its own thread, not in the middle of a
    // frame from the Java thread.
    postToFrameLoop([] { lumen::Director::getInstance()->pause(); });
}

JNIEXPORT void JNICALL Java_com_quillfen_lumen_jni_AndroidJNI_ResumeView(JNIEnv*, jclass)
{
    // Queued like the pause, so it takes effect only if the scheduler still runs queued functions
    // while the Director is paused.
    postToFrameLoop([] { lumen::Director::getInstance()->resume(); });
}

JNIEXPORT void JNICALL Java_com_quillfen_lumen_jni_AndroidJNI_FullAdClosedCallback(JNIEnv*, jclass, jboolean closed)
{
    bool value = closed != 0;
    postToFrameLoop([value] { FullAdClosed = value; });
}

JNIEXPORT void JNICALL Java_com_quillfen_lumen_jni_AndroidJNI_getMoreAppImgPath(JNIEnv* env, jclass,
                                                                              jobjectArray paths, jobjectArray links)
{
    auto pathList = JniHelper::jstringArrayToVector(env, paths);
    auto linkList = JniHelper::jstringArrayToVector(env, links);
    // Both lists are replaced in one effect, so no other code on the frame loop sees a new list
    // beside an old one. The lambda is mutable so that it can move its captured vectors on; it can
    // run only once with its contents intact.
    postToFrameLoop([pathList = std::move(pathList), linkList = std::move(linkList)]() mutable {
        lumen::log("img Path");
        replaceList(MoreAppImgPath, std::move(pathList), "MoreAppImgPath : %s");
        lumen::log("img Path 1");
        replaceList(MoreAppImgUrl, std::move(linkList), "MoreAppImgPath : %s");
        lumen::log("img Path over");
    });
}

JNIEXPORT void JNICALL Java_com_quillfen_lumen_jni_AndroidJNI_getMoreAppBtnImgPath(JNIEnv* env, jclass,
                                                                                 jobjectArray paths, jobjectArray links)
{
    auto pathList = JniHelper::jstringArrayToVector(env, paths);
    auto linkList = JniHelper::jstringArrayToVector(env, links);
    // Works like the handler above but fills the button lists, again both in a single effect.
    postToFrameLoop([pathList = std::move(pathList), linkList = std::move(linkList)]() mutable {
        lumen::log("img Path");
        replaceList(MoreAppBTNImgPath, std::move(pathList), "MoreAppBTNImgPath : %s");
        lumen::log("img Path 1");
        replaceList(MoreAppBTNImgUrl, std::move(linkList), "MoreAppBTNImgUrl : %s");
        lumen::log("img Path 2");
        lumen::log("img Path over");
    });
}

JNIEXPORT void JNICALL Java_com_quillfen_lumen_jni_AndroidJNI_getMoreAppExtras(JNIEnv* env, jclass, jintArray extras)
{
    // Copied out of the Java array here, since the array reference can't be used once the call has
    // returned.
    auto values = JniHelper::jintArrayToVector(env, extras);
    postToFrameLoop([values = std::move(values)] {
        lumen::log("img Path");
        MoreAppExtras.clear();
        for (int32_t value : values) {
            lumen::log("MoreAppExtras : %d", value);
            MoreAppExtras.push_back(value);
        }
        // The list is replaced whole, but each rate changes only if its entry came. With {30, 60}
        // the first two are set and MoreBTNRefreshRate keeps its earlier value.
        if (MoreAppExtras.size() >= 1)
            MoreInterstitialDisplayRate = MoreAppExtras[0];
        if (MoreAppExtras.size() >= 2)
            MoreInterstitialRefreshRate = MoreAppExtras[1];
        if (MoreAppExtras.size() >= 3)
            MoreBTNRefreshRate = MoreAppExtras[2];
        lumen::log("img Path 2");
        lumen::log("img Path over");
    });
}

JNIEXPORT void JNICALL Java_com_quillfen_lumen_jni_AndroidJNI_InternetFalseCallback(JNIEnv*, jclass)
{
    postToFrameLoop([] { lumen::log("Internet False Callback"); });
}

JNIEXPORT void JNICALL Java_com_quillfen_lumen_jni_AndroidJNI_InternetTrueCallback(JNIEnv*, jclass)
{
    postToFrameLoop([] { lumen::log("Internet True Callback"); });
}

// Empty but still exported: a Java call to a native method with no matching symbol throws
// UnsatisfiedLinkError.
JNIEXPORT void JNICALL Java_com_quillfen_lumen_jni_AndroidJNI_SignOutSuccessfully(JNIEnv*, jclass) {}

JNIEXPORT void JNICALL Java_com_quillfen_lumen_jni_AndroidJNI_SignInSuccessfully(JNIEnv*, jclass) {}

JNIEXPORT void JNICALL Java_com_quillfen_lumen_jni_AndroidJNI_ScaleMyView(JNIEnv* env, jclass, jstring n)
{
    // A text without a leading number counts as 0, which makes ScalePixels 1.
    int number = ParseLeadingInt(JniHelper::jstringToString(env, n));
    // Decided now: by the time the effect runs, the launch may have entered the splash.
    const bool beforeFirstScene = !g_firstSceneStarting.load();
    postToFrameLoop([number, beforeFirstScene] {
        IsScaleWithAnimation = true;
        // "48" gives 49. The conversion to float comes before the addition, so a number clamped to
        // INT_MAX does not overflow.
        ScalePixels = static_cast<float>(number) + 1.0f;
        // Before the first scene the host still shows its own task bar.
        if (beforeFirstScene)
            JniHelper::callStaticVoidMethod("com/quillfen/lumen/jni/AndroidJNI", "taskbarRemoveCallback", "()V");
        lumen::log("%d View Scale", number);
    });
}

} // extern "C"

// From this call on, new ScaleMyView calls leave out the task bar callback. Effects already queued
// keep the answer they captured.
void MarkFirstSceneStarting()
{
    g_firstSceneStarting = true;
}

// The mark outlives a single launch within the process, so a test that starts again has to clear
// it.
void ResetFirstSceneMarkForTest()
{
    g_firstSceneStarting = false;
}
