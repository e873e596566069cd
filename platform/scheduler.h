// Per-frame updates and timers.
//
// Order within a frame (driven by the director): every scheduled update by
// priority (lower first), then registration order; then interval and one-shot
// timers in registration order.
//
// Timers: a callback with interval i (0 = every frame), repeat count r (the
// callback runs r + 1 times; CC_REPEAT_FOREVER for ever) and delay d runs the
// first time when d (or i when d is 0) has accumulated, then every i. A
// one-shot fires on the first frame whose accumulated time reaches its delay.
//
// A timer's time starts at the end of the frame it is scheduled in, whatever
// scheduled it (a touch handler, an action's callback, an update, another
// timer, a scene's init or onEnter): the frame's own scheduler pass only
// starts its clock, so a one-shot of d seconds scheduled in frame N fires in
// frame N + d * 60 at 60 frames a second (an every-frame callback first runs
// in frame N + 1). A timer scheduled between frames (the launch, a test's
// set-up) counts from the next frame: d = 0.5 fires on the 30th frame after.
// Scheduling a callback (same target and key or selector) that is already
// scheduled keeps one schedule and only changes its interval: its elapsed time
// and pending delay are kept. A callback may unschedule itself, or remove and
// free its node; nothing of a removed target runs afterwards.
//
// Pause is per target and not sticky: pauseTarget suspends the entries the
// target has at that moment. A category (update, timers) in which the target
// had nothing when paused runs normally if something is registered later;
// entries added while the target still has paused entries in that category
// join them paused. resumeTarget resumes them all.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/node.h"

namespace lumen {

using SchedulerFunc = std::function<void(float)>;

class Scheduler : public Ref {
public:
    Scheduler();
    ~Scheduler() override;

    void schedule(const SchedulerFunc& callback, void* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(const SchedulerFunc& callback, void* target, float interval, bool paused, const std::string& key);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay, bool paused);
    void scheduleUpdate(Node* target, int priority, bool paused);
    // As the keyed schedule, for a node's own callbacks: the node is kept
    // alive while its callback runs, so the callback may remove it.
    void scheduleForNode(const SchedulerFunc& callback, Node* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key);

    void unschedule(const std::string& key, void* target);
    void unschedule(SEL_SCHEDULE selector, Ref* target);
    void unscheduleUpdate(void* target);
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    bool isScheduled(const std::string& key, const void* target) const;
    bool isScheduled(SEL_SCHEDULE selector, const Ref* target) const;
    bool isUpdateScheduled(const void* target) const;

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Runs updates then timers for one frame of dt seconds (scaled by the time scale).
    void update(float dt);
    // The director brackets each frame with these, so that timers scheduled
    // during the frame (before or during its update) start their clock in it.
    // An update() outside them counts as a frame of its own.
    void beginFrame();
    void endFrame();
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    // Thread-safe: queues a function for the frame loop; the director runs the
    // queue at the start of the next frame, before input.
    void performFunctionInCocosThread(std::function<void()> function);
    void runOnFrameLoop(std::function<void()> function) { performFunctionInCocosThread(std::move(function)); }
    void runQueuedFunctions();

    // Checks internal invariants; false (with a log line) when broken.
    bool validate() const;
    // Number of live entries (timers plus updates) for tests and benchmarks.
    std::size_t entryCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    float _timeScale = 1.0f;
    std::mutex _queueMutex;
    std::vector<std::function<void()>> _queued;
};

} // namespace lumen
