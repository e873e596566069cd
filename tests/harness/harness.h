// The headless test harness: a fresh engine per test, fixed 1/60 s frames,
// touches and keys in design coordinates, and the recorded services.
//
// Every test starts from Director::reset(): no scene, no timers, actions or
// listeners, an empty texture cache, input on. The fixture then sets up:
//   - a 1024 x 768 view with a 1024 x 768 exact-fit design resolution
//     (design coordinates: x right, y up, origin bottom-left);
//   - a temporary writable directory (removed after the test) and a fresh
//     settings store in it;
//   - the asset folder and the test data folder on the search path;
//   - the random source seeded with 1 and the calendar set to 3 May 2024;
//   - a recording audio backend and captured log lines (not printed);
//   - skeleton nodes parsing their own files (no file-data provider, so no
//     skeleton cache a game installed earlier).
// After the test everything is torn down again and every engine object made
// during the test must be gone (a soft leak check, see allowLeaks()).
//
// Frames: each input helper queues its event and runs one frame, at whose
// start the event is dispatched. So `tap(p); advanceSeconds(0.5)` covers a
// 0.5 s timer started by the tap.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/director.h"
#include "platform/event.h"
#include "platform/math.h"
#include "platform/node.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "platform/transition.h"

namespace plumtuft::test {

constexpr float kFrameTime = 1.0f / 60;

// First node with the tag in `root`'s subtree (root included), depth first in
// child order; the in and out scenes of a transition are searched too.
lumen::Node* findByTag(lumen::Node* root, int tag);
// The same by name.
lumen::Node* findByName(lumen::Node* root, const std::string& name);
// The same for the first node that is a T.
template <class T>
T* findByType(lumen::Node* root);

// The engine set-up and tear-down of one test, for fixtures that cannot derive
// from HarnessTest (and for benchmarks).
class Harness {
public:
    Harness();
    ~Harness();
    void setUp();
    void tearDown();

    // Boots the scene: it becomes the running scene at once (entered, with
    // the scene-change hook run) without a frame passing.
    lumen::Scene* run(lumen::Scene* scene);
    void advance(int frames = 1);
    // round(seconds * 60) frames.
    void advanceSeconds(double seconds);

    // Touch id 0 unless given; each runs one frame.
    void touchDown(const lumen::Vec2& p, int id = 0);
    void touchMove(const lumen::Vec2& p, int id = 0);
    void touchUp(const lumen::Vec2& p, int id = 0);
    void touchCancel(const lumen::Vec2& p, int id = 0);
    // Down and up at p, dispatched in the same frame (one frame).
    void tap(const lumen::Vec2& p, int id = 0);
    // Down at `from` (one frame), a move each frame along the straight line for
    // round(seconds * 60) frames, the last one at `to`, then up at `to` (one frame).
    void drag(const lumen::Vec2& from, const lumen::Vec2& to, double seconds);
    // The back key pressed and released (one frame).
    void back();
    void key(lumen::EventKeyboard::KeyCode code);
    // The device tilted (one frame); reaches listeners only while the
    // accelerometer is enabled.
    void tilt(double x, double y, double z);

    // Going to the background and coming back: the hooks the game installs
    // (its application's handlers); without them the director pauses and resumes.
    void background();
    void foreground();
    std::function<void()> onBackground;
    std::function<void()> onForeground;

    lumen::Scene* runningScene() const;
    // The running scene's top layer as a T, or null. During a transition: the
    // incoming scene's top layer when it is a T, else the outgoing scene's.
    template <class T>
    T* topLayer() const;
    template <class T>
    bool sceneIs() const
    {
        return topLayer<T>() != nullptr && !inTransition();
    }
    bool inTransition() const;

    lumen::RecordingAudioBackend& audioLog() { return *_audio; }
    lumen::UserDefault* settings() const;
    lumen::EventDispatcher* dispatcher() const;
    lumen::Director* director() const;
    const std::string& writableDir() const { return _dir; }
    void setToday(int year, int month, int day);
    void seed(uint64_t seed);

    const std::vector<std::string>& logLines() const { return _logLines; }
    // Number of log lines containing the fragment.
    int logCount(const std::string& fragment) const;
    void clearLog() { _logLines.clear(); }

    // Turns the leak check of tear-down off for this test.
    void allowLeaks() { _checkLeaks = false; }
    // Live engine objects beyond the start of the test (0 after a clean tear-down).
    long leakedObjects() const { return _leaked; }
    bool checksLeaks() const { return _checkLeaks; }

private:
    lumen::Node* topLayerNode(const std::function<bool(lumen::Node*)>& accepts) const;
    std::unique_ptr<lumen::RecordingAudioBackend> _audio;
    std::vector<std::string> _logLines;
    std::vector<std::string> _savedSearchPaths;
    std::string _dir;
    long _liveAtStart = 0;
    long _leaked = 0;
    bool _checkLeaks = true;
    bool _up = false;
};

// The gtest fixture every engine and game test derives from.
class HarnessTest : public ::testing::Test, public Harness {
protected:
    void SetUp() override { Harness::setUp(); }
    void TearDown() override;
};

// ---- templates -------------------------------------------------------------------

template <class T>
T* Harness::topLayer() const
{
    return dynamic_cast<T*>(topLayerNode([](lumen::Node* n) { return dynamic_cast<T*>(n) != nullptr; }));
}

namespace detail {
lumen::Node* findFirst(lumen::Node* root, const std::function<bool(lumen::Node*)>& matches);
}

template <class T>
T* findByType(lumen::Node* root)
{
    return dynamic_cast<T*>(detail::findFirst(root, [](lumen::Node* n) { return dynamic_cast<T*>(n) != nullptr; }));
}

} // namespace plumtuft::test
