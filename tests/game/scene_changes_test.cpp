// A thousand scene changes grow nothing: the four rooms, the hospital hall
// and the mini-game menu in turn, mostly replaced straight away with their
// own createScene, every tenth left through the game's own navigation with
// its transition, some left with a popup open, a second finger still down,
// the ball in flight, the shower held or the hand wash's faucet running.
// Measured at the same point of each round (two frames into the bathroom),
// every counter stays what it was after the first round.
#include <algorithm>
#include <map>

#include "app/SceneTable.h"
#include "common/SkeletonCache.h"
#include "hospital/Hospital_MainView.h"
#include "kitchen/KitchenView.h"
#include "minigames/MinigameLevel_Screen.h"
#include "pet/UILayer.h"
#include "platform/files.h"
#include "platform/texture.h"
#include "rooms/BathView_HandWash.h"
#include "rooms/LivingRoom.h"
#include "rooms/Phase1_BathView.h"
#include "rooms/SleepingView.h"
#include "screens_fixture.h"

namespace {

using screens_test::ScreensTest;

struct Stop {
    const char* name; // the scene table's name
    int room;         // Which_Level while it runs (0: keep)
};

// One round, starting with the bathroom, where the counters are read.
const Stop kRound[] = {{"Phase1_BathView", 1}, {"KitchenView", 2},       {"LivingRoom", 3},
                       {"SleepingView", 4},    {"Hospital_MainView", 0}, {"MinigameLevel_Screen", 0}};
constexpr int kRoundLength = int(std::size(kRound));
constexpr int kChanges = 1000;

struct Counters {
    long refs = 0, textures = 0, timers = 0, listeners = 0, actions = 0, effects = 0, files = 0;
    std::map<std::string, long> byType;
    bool operator==(const Counters& o) const
    {
        return refs == o.refs && timers == o.timers && listeners == o.listeners &&
               actions == o.actions && effects == o.effects && files == o.files;
    }
};

std::string grown(const Counters& first, const Counters& now)
{
    std::string out;
    auto line = [&](const char* what, long a, long b) {
        if (a != b)
            out += std::string(what) + ": " + std::to_string(a) + " -> " + std::to_string(b) + "\n";
    };
    line("engine objects", first.refs, now.refs);
    line("scheduler entries", first.timers, now.timers);
    line("listeners", first.listeners, now.listeners);
    line("running actions", first.actions, now.actions);
    line("playing effects", first.effects, now.effects);
    line("open files", first.files, now.files);
    for (const auto& [type, count] : now.byType) {
        auto it = first.byType.find(type);
        long before = it == first.byType.end() ? 0 : it->second;
        if (count != before)
            out += "  " + type + ": " + std::to_string(before) + " -> " + std::to_string(count) + "\n";
    }
    return out;
}

class SceneChanges : public ScreensTest {
protected:
    Counters read()
    {
        Counters c;
        // The texture cache keeps each image it loaded once for the run: it
        // grows with images seen for the first time, never with the same one
        // again. The other engine objects are counted apart from it.
        c.textures = long(Director::getInstance()->getTextureCache()->count());
        c.refs = Ref::liveCount() - c.textures;
        c.timers = long(Director::getInstance()->getScheduler()->entryCount());
        c.listeners = long(dispatcher()->listenerCount());
        c.actions = long(Director::getInstance()->getActionManager()->getNumberOfRunningActions());
        c.effects = long(loopingEffects().size());
        c.files = openFileDescriptorCount();
        c.byType = Ref::liveCountsByType();
        c.byType["lumen::Texture2D"] -= c.textures; // textures outside the cache
        return c;
    }

    // Looping effects started and still playing.
    std::vector<std::string> loopingEffects()
    {
        std::map<unsigned, std::string> loops;
        for (const AudioCall& call : audioLog().calls())
            if (call.loop && call.id)
                loops[call.id] = call.file;
        std::vector<std::string> playing;
        for (unsigned id : audioLog().playingEffects())
            if (loops.count(id))
                playing.push_back(loops[id]);
        return playing;
    }

    // The popups the scene table opens over this room.
    static std::vector<const NamedScene*> popupsOf(const char* room)
    {
        std::vector<const NamedScene*> rows;
        std::string prefix = std::string(room) + "/";
        for (const NamedScene& row : NamedScenes())
            if (row.open && std::string(row.name).rfind(prefix, 0) == 0)
                rows.push_back(&row);
        return rows;
    }

    bool looping(const std::string& file)
    {
        std::vector<std::string> loops = loopingEffects();
        return std::find(loops.begin(), loops.end(), file) != loops.end();
    }

    // Takes the bathroom's shower with finger 1 and keeps it: the shower loops
    // until the room is left.
    bool holdShower(Vec2& fingerAt)
    {
        auto* room = dynamic_cast<Phase1_BathView*>(runningScene()->getTopLayer());
        if (!room)
            return false;
        // Where the shower hangs, above its anchor at the bottom of the sprite.
        fingerAt = room->convertToWorldSpace(Vec2(883, 650));
        touchDown(fingerAt, 1);
        advance(2);
        return looping("Shower.mp3");
    }

    // Opens the hand wash over the bathroom and turns its faucet on.
    bool runFaucet()
    {
        const NamedScene* row = FindNamedScene("Phase1_BathView/BathView_HandWash");
        Node* room = runningScene()->getTopLayer();
        if (!row || !dynamic_cast<Phase1_BathView*>(room))
            return false;
        row->open(runningScene());
        advance(3);
        for (Node* child : room->getChildren())
            if (auto* wash = dynamic_cast<BathView_HandWash*>(child)) {
                tap(centreOnScreen(wash->Img_Faucet));
                advance(2);
                return looping("Water pour in sink.mp3");
            }
        return false;
    }

    // Takes the living room's ball from its table and flings it up and left.
    bool throwBall()
    {
        auto* room = dynamic_cast<LivingRoom*>(runningScene()->getTopLayer());
        if (!room)
            return false;
        Vec2 at = centreOnScreen(room->Img_Table_Ball);
        touchDown(at);
        for (int step = 0; step < 6; ++step) {
            at = at + Vec2(-25, 40);
            touchMove(at);
            advance();
        }
        touchUp(at);
        advance(2);
        const b2Vec2 speed = room->Ball_Body->GetLinearVelocity();
        return room->Ball_Body->IsEnabled() && speed.Length() > 0.5f;
    }

    // Leaves the room the way its player would: a need button of the top bar,
    // or the hall's and the menu's back button. Returns false when it found none.
    bool leaveByNavigation()
    {
        Node* top = runningScene()->getTopLayer();
        UILayer* bar = nullptr;
        if (auto* r = dynamic_cast<Phase1_BathView*>(top))
            bar = r->Ui_Layer;
        else if (auto* r = dynamic_cast<KitchenView*>(top))
            bar = r->Ui_Layer;
        else if (auto* r = dynamic_cast<LivingRoom*>(top))
            bar = r->Ui_Layer;
        else if (auto* r = dynamic_cast<SleepingView*>(top))
            bar = r->Ui_Layer;
        Sprite* button = nullptr;
        if (bar) {
            for (Sprite* need : bar->Btn_Need)
                if (need && need->isVisible() && need->getScale() > 0 && centreOnScreen(need).x > 0 &&
                    centreOnScreen(need).x < 1024) {
                    button = need;
                    break;
                }
        } else if (auto* hall = dynamic_cast<Hospital_MainView*>(top)) {
            advanceSeconds(1.2); // the hall takes no input for its first 1.1 s
            button = hall->Btn_Back;
        } else if (auto* menu = dynamic_cast<MinigameLevel_Screen*>(top)) {
            advanceSeconds(2.1); // the menu ignores taps for 2 s
            button = menu->Btn_Back;
        }
        if (!button)
            return false;
        Scene* before = runningScene();
        tap(centreOnScreen(button));
        for (int frame = 0; frame < 180 && (runningScene() == before || inTransition()); ++frame)
            advance();
        return runningScene() != before;
    }
};

TEST_F(SceneChanges, AThousandChangesGrowNothing)
{
    seed(5);
    // As the launch does: every cat shares one parsed skeleton.
    InstallSkeletonCache();
    std::vector<std::vector<const NamedScene*>> popups;
    for (const Stop& stop : kRound)
        popups.push_back(popupsOf(stop.name));

    // A warm-up round that meets everything once: every stop, each popup and
    // each way out, so the texture cache holds every image the loop shows.
    for (std::size_t i = 0; i < std::size(kRound); ++i) {
        const NamedScene* row = FindNamedScene(kRound[i].name);
        ASSERT_NE(row, nullptr) << kRound[i].name;
        for (const NamedScene* popup : popups[i]) {
            if (kRound[i].room)
                Which_Level = kRound[i].room;
            director()->replaceScene(row->make());
            advance(2);
            popup->open(runningScene());
            advance(3);
        }
        director()->replaceScene(row->make());
        advance(2);
        leaveByNavigation();
        advance(2);
    }

    Counters first;
    int rounds = 0, navigated = 0, withPopup = 0, withFinger = 0, withShower = 0, withFaucet = 0, withBall = 0;
    bool fingerDown = false;
    Vec2 fingerAt;
    for (int change = 0; change < kChanges; ++change) {
        const Stop& stop = kRound[change % kRoundLength];
        if (stop.room)
            Which_Level = stop.room;
        if (change % 10 == 9 && !fingerDown && leaveByNavigation()) {
            ++navigated;
        } else {
            const NamedScene* row = FindNamedScene(stop.name);
            ASSERT_NE(row, nullptr) << stop.name;
            director()->replaceScene(row->make());
        }
        advance(2);
        if (fingerDown) {
            touchUp(fingerAt, 1);
            fingerDown = false;
        }

        if (change % kRoundLength == 0) {
            // Two frames into the bathroom: the round's reading.
            Counters now = read();
            if (rounds == 1) {
                first = now;
            } else if (rounds > 1) {
                ASSERT_TRUE(now == first) << "round " << rounds << " grew:\n" << grown(first, now);
            }
            std::vector<std::string> loops = loopingEffects();
            EXPECT_TRUE(loops.empty()) << "round " << rounds << ": " << loops.front() << " loops on";
            ++rounds;
        }

        // Some changes leave with something going on: every fourth round the
        // bathroom's water (the shower or the faucet) and the living room's ball.
        const int round = change / kRoundLength, at = change % kRoundLength;
        const auto& open = popups[std::size_t(at)];
        if (round % 4 == 1 && at == 0) {
            if (round % 8 == 1) {
                ASSERT_TRUE(holdShower(fingerAt)) << "change " << change;
                fingerDown = true;
                ++withShower;
            } else {
                ASSERT_TRUE(runFaucet()) << "change " << change;
                ++withFaucet;
            }
        } else if (round % 4 == 1 && at == 2) {
            ASSERT_TRUE(throwBall()) << "change " << change;
            ++withBall;
        } else if (change % 7 == 3 && !open.empty()) {
            open[std::size_t(change / 7) % open.size()]->open(runningScene());
            advance(3);
            ++withPopup;
        } else if (change % 11 == 5) {
            // A second finger on something of the scene, still down when it is left.
            Node* top = runningScene()->getTopLayer();
            if (top && !top->getChildren().empty()) {
                Node* held = top->getChildren()[std::size_t(change) % top->getChildren().size()];
                fingerAt = centreOnScreen(held);
                touchDown(fingerAt, 1);
                fingerAt = fingerAt + Vec2(30, 10);
                touchMove(fingerAt, 1);
                advance(2);
                fingerDown = true;
                ++withFinger;
            }
        }
    }
    EXPECT_GT(rounds, 100);
    EXPECT_GT(navigated, 50);
    EXPECT_GT(withPopup, 10);
    EXPECT_GT(withFinger, 10);
    EXPECT_GT(withShower, 10);
    EXPECT_GT(withFaucet, 10);
    EXPECT_GT(withBall, 20);
}

} // namespace
