// The monkey itself: its seeded mix of events, its recording replayed by a
// script, and the watchdog on input left off.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

#include "demo_app.h"
#include "host_fixture.h"
#include "host/game_app.h"
#include "host/host.h"
#include "host/monkey.h"
#include "platform/director.h"
#include "platform/event.h"
#include "platform/files.h"
#include "platform/layer.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace plumtuft::host {
namespace {

namespace fs = std::filesystem;

// One input the monkey reported, with the game time of its frame. Times are compared exactly,
// which works because both runs compute them by the same division.
struct Injection {
    double time;
    std::string what;
    bool operator==(const Injection&) const = default;
};

// Plays a monkey over headless frames with hooks that only record.
struct Recorded {
    std::vector<Injection> injected;
    // Counts events started, not injections: a tap is one event here, though its down and up are
    // injected separately.
    std::map<std::string, int> kinds;
    std::vector<std::pair<double, double>> downs;
};

// Drives a Monkey frame by frame without a host or a game. The hooks write into local variables by
// reference, which is fine as the monkey does not outlive the call.
Recorded play(long events, uint64_t seed, bool withNodes = true)
{
    Recorded out;
    MonkeyHooks hooks;
    double now = 0;
    hooks.touch = [&](TouchPhase phase, double x, double y, int) {
        if (phase == TouchPhase::Down)
            out.downs.emplace_back(x, y);
    };
    // These do nothing but are still set. nodePoint is the one hook left unset, when withNodes is
    // false, and the monkey then has no nodes to aim at.
    hooks.back = [] {};
    hooks.background = [] {};
    hooks.foreground = [] {};
    if (withNodes) {
        // One node: the box (100, 100)-(200, 150).
        hooks.nodePoint = [](MonkeyRandom& r, double& x, double& y) {
            // The point is drawn from the monkey's own random numbers, so the seed decides it as
            // well. Returning true says that a node was found.
            x = r.between(100, 200);
            y = r.between(100, 150);
            return true;
        };
    }
    hooks.injected = [&](const std::string& what) { out.injected.push_back({now, what}); };
    hooks.started = [&](const char* kind) { ++out.kinds[kind]; };
    Monkey monkey(events, seed, std::move(hooks));
    // The cap, some 46 hours of game time, turns a monkey that never finishes into a failed check
    // instead of a hang.
    for (long frame = 1; !monkey.finished() && frame < 10000000; ++frame) {
        // Must be set before advance, because the injected hook stamps its entries with it.
        now = double(frame) / 60;
        monkey.advance(now);
    }
    return out;
}

TEST(Monkey, TheSameSeedGivesTheSameEventsAndAnotherSeedOthers)
{
    Recorded a = play(300, 7), b = play(300, 7), c = play(300, 8);
    EXPECT_EQ(a.injected, b.injected);
    EXPECT_NE(a.injected, c.injected);
    ASSERT_FALSE(a.injected.empty());
    // Nothing may be injected before the start delay is over.
    EXPECT_GE(a.injected.front().time, Monkey::kStartDelay);
}

TEST(Monkey, TheMixFollowsItsShares)
{
    const long n = 8000;
    Recorded r = play(n, 3, false);
    struct Share {
        const char* kind;
        double share;
    };
    // The shares add up to 1. With 8000 events the tolerance is about 0.022 for a tap (share 0.40)
    // and about 0.006 for a background (share 0.02).
    const Share shares[] = {{"tap", 0.40},  {"drag", 0.25}, {"press", 0.10},      {"two-fingers", 0.10},
                            {"cancel", 0.03}, {"back", 0.05}, {"background", 0.02}, {"idle", 0.05}};
    long total = 0;
    for (const Share& s : shares) {
        double seen = double(r.kinds[s.kind]) / n;
        total += r.kinds[s.kind];
        // Four standard deviations of a binomial share.
        EXPECT_NEAR(seen, s.share, 4 * std::sqrt(s.share * (1 - s.share) / n)) << s.kind;
    }
    // The listed kinds account for every event, so no other kind was started and none was counted
    // twice.
    EXPECT_EQ(total, n);
}

TEST(Monkey, HalfThePointsFallInANodeAndAllInTheWindow)
{
    Recorded r = play(4000, 5);
    long inNode = 0;
    for (auto [x, y] : r.downs) {
        EXPECT_TRUE(x >= 0 && x <= 1024 && y >= 0 && y <= 768) << x << ", " << y;
        if (x >= 100 && x <= 200 && y >= 100 && y <= 150)
            ++inNode;
    }
    // Half picked in the node, plus the uniform ones that land in it by chance.
    double expected = 0.5 + 0.5 * (100.0 * 50) / (1024.0 * 768);
    EXPECT_NEAR(double(inNode) / double(r.downs.size()), expected, 0.03);
}

TEST(Monkey, EveryFingerThatGoesDownComesUpOrIsCancelled)
{
    Recorded r = play(2000, 11, false);
    // Fingers held at the moment, by id; an id not seen before starts at 0. A down must find 0 and
    // leave 1, an up or cancel must bring it back to 0. Other injections, such as moves, do not
    // change the count.
    std::map<int, int> held;
    for (const Injection& i : r.injected) {
        std::istringstream words(i.what);
        std::string phase;
        int id = -1;
        words >> phase >> id;
        if (phase == "down") {
            EXPECT_EQ(held[id]++, 0) << "finger " << id << " down twice at " << i.time;
        } else if (phase == "up" || phase == "cancel") {
            EXPECT_EQ(--held[id], 0) << "finger " << id << " up while not down at " << i.time;
        }
    }
    // Catches a finger still held when the monkey finishes, which the checks in the loop above
    // cannot see.
    for (auto [id, count] : held)
        EXPECT_EQ(count, 0) << "finger " << id << " left down";
}

// Runs of the host in-process on a fresh data folder.
class MonkeyRun : public HostRunFixture {
protected:
    MonkeyRun() : HostRunFixture("monkey-run-") {}
    // Hides the fixture's lines(), hence the qualified call. Injection lines can be left out so
    // that a monkey's run compares with a script's, whose input does not come from the monkey.
    static std::vector<std::string> lines(const std::string& file, bool withInjections)
    {
        std::vector<std::string> out;
        for (std::string& line : HostRunFixture::lines(file))
            if (withInjections || line.find("\tinject\t") == std::string::npos)
                out.push_back(std::move(line));
        return out;
    }
    int run(const std::vector<std::string>& args, const std::function<std::unique_ptr<lumen::Application>()>& app,
            const std::vector<StartScene>& scenes)
    {
        return runHost(args, app, scenes);
    }
};

TEST_F(MonkeyRun, ARecordingReplayedByAScriptGivesTheSameTrace)
{
    auto game = [] { return makeApplication(); };
    // Shared by both runs: the game must start in the same scene, on the same day and from the
    // same seed for its traces to agree.
    std::vector<std::string> common = {"--headless", "--today", "2026-03-03", "--seed", "4", "--scene", "KitchenView"};
    std::vector<std::string> storm = common;
    for (const char* a : {"--monkey", "150", "--monkey-record"})
        storm.push_back(a);
    // The recording written here is the script of the second run.
    storm.push_back(path("storm.txt"));
    storm.push_back("--trace");
    storm.push_back(path("storm.tsv"));
    storm.push_back("--data-dir");
    // A separate data folder, so that the replay does not start from settings stored by the first
    // run.
    storm.push_back(path("storm-data"));
    ASSERT_EQ(run(storm, game, gameStartScenes()), 0);

    std::vector<std::string> replay = common;
    for (const std::string& a : {std::string("--script"), path("storm.txt"), std::string("--trace"), path("replay.tsv"),
                                 std::string("--data-dir"), path("replay-data")})
        replay.push_back(a);
    ASSERT_EQ(run(replay, game, gameStartScenes()), 0);

    std::vector<std::string> stormed = lines(path("storm.tsv"), false), replayed = lines(path("replay.tsv"), false);
    // 150 events must give more than 150 injection lines, because a tap alone has a down and an
    // up.
    EXPECT_GT(lines(path("storm.tsv"), true).size(), stormed.size() + 150) << "injections are traced";
    ASSERT_EQ(stormed.size(), replayed.size());
    for (std::size_t i = 0; i < stormed.size(); ++i)
        ASSERT_EQ(stormed[i], replayed[i]) << "line " << i;
}

// A scene that switches input off when it opens and never on again.
class StuckLayer : public lumen::Layer {
public:
    LUMEN_CREATE_FUNC(StuckLayer)
    void onEnter() override
    {
        // The base class enters first; the switch then turns off the dispatcher of the one
        // Director, so input is off for the whole run and not just this layer.
        Layer::onEnter();
        lumen::Director::getInstance()->getEventDispatcher()->setEnabled(false);
    }
};

TEST_F(MonkeyRun, InputLeftOffForOverFifteenSecondsEndsTheRunWithExitThree)
{
    // A one-row scene list: a name, a function that builds the scene, and a null open function
    // because there is no popup.
    std::vector<StartScene> scenes = {{"Stuck",
                                       [] {
                                           lumen::Scene* scene = lumen::Scene::create();
                                           scene->addChild(StuckLayer::create());
                                           return scene;
                                       },
                                       nullptr}};
    auto demo = [] { return std::make_unique<DemoApplication>(); };
    int code = run({"--headless", "--scene", "Stuck", "--monkey", "1000", "--trace", path("stuck.tsv"), "--data-dir",
                    path("stuck-data")},
                   demo, scenes);
    EXPECT_EQ(code, 3);
    std::vector<std::string> trace = lines(path("stuck.tsv"), true);
    ASSERT_FALSE(trace.empty());
    EXPECT_NE(trace.back().find("\tmonkey\tinput-off"), std::string::npos) << trace.back();
    // Off since the first frame: the watchdog fires just after 15 s.
    double at = std::stod(trace.back());
    EXPECT_GT(at, 15.0);
    // Leaves six frames of room after the 15 s.
    EXPECT_LT(at, 15.1);
}

// A scene that switches input off when it opens and on again 12 s later.
class LongLockLayer : public lumen::Layer {
public:
    LUMEN_CREATE_FUNC(LongLockLayer)
    void onEnter() override
    {
        Layer::onEnter();
        lumen::Director::getInstance()->getEventDispatcher()->setEnabled(false);
        // Runs on the scene's own timer, so the 12 s advance only while the game does.
        scheduleOnce([](float) { lumen::Director::getInstance()->getEventDispatcher()->setEnabled(true); }, 12.0f,
                     "unlock");
    }
};

TEST_F(MonkeyRun, TimeInTheBackgroundDoesNotCountAsInputOff)
{
    // The engine stands still in the background, so a 12 s lock with 6 s of
    // background in the middle is off for 18 s of the clock but only 12 s of play.
    std::vector<StartScene> scenes = {{"LongLock",
                                       [] {
                                           lumen::Scene* scene = lumen::Scene::create();
                                           scene->addChild(LongLockLayer::create());
                                           return scene;
                                       },
                                       nullptr}};
    {
        std::ofstream script(path("pause.txt"));
        script << "wait 5\nbackground\nwait 6\nforeground\n";
    }
    auto demo = [] { return std::make_unique<DemoApplication>(); };
    // The script does the pausing; the monkey is there for its watchdog, and one event is enough
    // to have it. The lock ends at about 18 s on the clock, inside the 20 s of the run.
    int code = run({"--headless", "--scene", "LongLock", "--monkey", "1", "--script", path("pause.txt"), "--seconds",
                    "20", "--trace", path("pause.tsv"), "--data-dir", path("pause-data")},
                   demo, scenes);
    EXPECT_EQ(code, 0);
    // Seeing input come back on shows that the run outlasted the lock; without it, the absence of
    // the watchdog's line would prove little.
    bool on = false;
    for (const std::string& line : lines(path("pause.tsv"), true)) {
        EXPECT_EQ(line.find("\tmonkey\tinput-off"), std::string::npos) << line;
        on = on || line.find("\tinput\ton") != std::string::npos;
    }
    EXPECT_TRUE(on) << "the lock ends";
}

TEST_F(MonkeyRun, AStartSceneLeftForASecondIsEnteredAgain)
{
    auto game = [] { return makeApplication(); };
    // The top bar and the bubble lead out of the kitchen; the monkey brings it
    // back a second later.
    int code = run({"--headless", "--today", "2026-03-03", "--seed", "7", "--scene", "KitchenView", "--monkey", "300",
                    "--trace", path("reenter.tsv"), "--data-dir", path("reenter-data")},
                   game, gameStartScenes());
    EXPECT_EQ(code, 0);
    std::vector<std::string> trace = lines(path("reenter.tsv"), true);
    long reentries = 0;
    for (std::size_t i = 0; i < trace.size(); ++i) {
        if (trace[i].find("\tmonkey\tre-enter") == std::string::npos)
            continue;
        ++reentries;
        // The next scene is a kitchen.
        std::size_t next = i + 1;
        // Skips forward to the next scene change after the re-entry line.
        while (next < trace.size() && trace[next].find("\tscene\t") == std::string::npos)
            ++next;
        // Must stop the test on failure, since the next check reads the line at this index.
        ASSERT_LT(next, trace.size());
        EXPECT_NE(trace[next].find("\tscene\tKitchenView"), std::string::npos) << trace[next];
        // Events wait for the new kitchen: one that reached the scene on its
        // way out could lock the new one out (a back button switches input off).
        for (std::size_t k = i + 1; k < next; ++k)
            EXPECT_EQ(trace[k].find("\tinject\t"), std::string::npos) << trace[k];
    }
    // Without at least one re-entry the loop above would have checked nothing.
    EXPECT_GT(reentries, 0);
}

} // namespace
} // namespace plumtuft::host
