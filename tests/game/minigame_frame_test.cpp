// The pieces every mini-game shares: the frame (top bar, listeners, back key,
// looping effects), the star row, the cat dressings, the dispatch.
#include <map>
#include <typeinfo>

#include "app/SceneTable.h"
#include "common/SkeletonHelpers.h"
#include "minigames/CatDressing.h"
#include "minigames/MiniGameDispatch.h"
#include "minigames/MiniGameFrame.h"
#include "minigames/MiniGameScenery.h"
#include "minigames/MiniGameWin.h"
#include "minigames/StarRow.h"
#include "minigames_fixture.h"
#include "pet/ExitPopUp.h"
#include "pet/UILayer.h"
#include "rooms/Phase1_BathView.h"

namespace {

using minigames_test::MiniGamesTest;
using plumtuft::test::findByType;

// A game on the frame that starts a looping effect, as the insect and
// helicopter games do.
class LoopingGame : public MiniGameFrame {
public:
    CREATE_FUNC(LoopingGame)
    static Scene* createScene()
    {
        Scene* scene = Scene::create();
        scene->addChild(LoopingGame::create());
        return scene;
    }
    bool init() override
    {
        // The layer's own init is called, not the frame's, so only the pieces asked for below are
        // made, in this order.
        if (!Layer::init())
            return false;
        AddTopBar({44, 0.8f});
        // The effect starts in init, before the scene runs, so even a game that never reaches the
        // screen has a loop to stop. The id is kept for the tests to look up.
        Loop = StartLoopingEffect("Helicopter.mp3");
        MakeKeyListener(false);
        MakeTouchListener();
        SwitchInputOn();
        return true;
    }
    unsigned Loop = 0;

protected:
    LoopingGame() = default;
};

// A game whose values row the test sets before making it; its hooks record
// the order init runs them in.
class ProbeGame : public MiniGameFrame {
public:
    CREATE_FUNC(ProbeGame)
    static inline MiniGameValues Row;
    // Static like Row, so both outlive the game and carry over between tests; a test resets what
    // it needs before making a game.
    static inline std::vector<std::string> Steps;
    // Hands out the static row itself, so a change a test makes to it is seen by a game already
    // running.
    const MiniGameValues& values() const override { return Row; }
    Sprite* Img_Bg = nullptr;

protected:
    ProbeGame() = default;
    void buildGame() override
    {
        Steps.push_back("objects");
        Img_Bg = createSprite(this, "commonBackground.png", Vec2(512, 384));
    }
    std::vector<Sprite*> squeezedSprites() override
    {
        Steps.push_back("squeezed sprites");
        return {Img_Bg};
    }
    void scheduleGame() override { Steps.push_back("game schedules"); }
    void beforeStep(InitStep step) override { Steps.push_back("before " + std::to_string(int(step))); }
    // Adds a piece's name only when the step is the one that makes it and its pointer is set, so
    // "after 2 bar" shows that the bar exists once step 2 ends. In other cases the bare number is
    // recorded.
    void afterStep(InitStep step) override
    {
        std::string made = step == InitStep::TopBar && Ui_Layer ? " bar"
                           : step == InitStep::KeyListener && Key_Listener ? " key"
                           : step == InitStep::TouchListener && Touch_Listener ? " touch"
                                                                               : "";
        Steps.push_back("after " + std::to_string(int(step)) + made);
    }
};

class MiniGameFrameTest : public MiniGamesTest {
protected:
    // Looks the id up among the effects playing now. The cast lets the helper stay const though
    // audioLog() is not.
    bool playing(unsigned id) const
    {
        std::vector<unsigned> ids = const_cast<MiniGameFrameTest*>(this)->audioLog().playingEffects();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
};

// A game the frame checks: every game of the dispatch.
struct GameCase {
    std::string name;
    int number;
    Scene* (*createScene)();
    const MiniGameValues* values;
};

// GoogleTest prints a parameter through this; without it a failure would show the struct's raw
// bytes.
void PrintTo(const GameCase& c, std::ostream* out)
{
    *out << c.name;
}

// Called while the tests are registered, so it only copies the table's rows and makes no scene. A
// game added to the table gets the whole suite without further work.
std::vector<GameCase> framedGames()
{
    std::vector<GameCase> games;
    for (const MiniGameRow& row : MiniGameTable())
        games.push_back({row.className, row.number, row.createScene, row.values});
    return games;
}

class MiniGameFrameGameTest : public MiniGameFrameTest, public ::testing::WithParamInterface<GameCase> {
public:
    // The game of the case started as the dispatch starts it; its top bar.
    UILayer* start()
    {
        Which_Minigame_Selected = GetParam().number;
        show(GetParam().createScene());
        // Null when the top layer is not a game on the frame; the tests that use the bar check for
        // it.
        auto* game = dynamic_cast<MiniGameFrame*>(runningScene()->getTopLayer());
        return game ? game->Ui_Layer : nullptr;
    }
};

TEST_P(MiniGameFrameGameTest, OnlyTheHomeButtonOfTheTopBarShows)
{
    UILayer* bar = start();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getLocalZOrder(), 1000);
    EXPECT_TRUE(bar->Btn_Home->isVisible());
    EXPECT_FALSE(bar->Btn_Mini->isVisible());
    EXPECT_FALSE(bar->Btn_Hospital->isVisible());
    EXPECT_FALSE(bar->Img_Progress_Bar->isVisible());
    for (int i = 0; i < UILayer::kNeedButtons; ++i)
        EXPECT_FALSE(bar->Btn_Need[i]->isVisible()) << i;
    // Placed by the game's own values row (sx is 1 here).
    const TopBarPlacement& place = static_cast<MiniGameFrame*>(bar->getParent())->values().topBar;
    // A shift of 44 puts the bar at x -44. A factor of 0 stands for no scaling, so the scale
    // expected is 1.
    EXPECT_FLOAT_EQ(bar->getPositionX(), -place.shiftLeft);
    EXPECT_FLOAT_EQ(bar->getScaleX(), place.scaleXFactor > 0 ? place.scaleXFactor : 1.0f);
    EXPECT_TRUE(dispatcher()->isEnabled());
}

TEST_P(MiniGameFrameGameTest, TheBackKeyDoesNothingBeforeOrAfterItsListenerIsOn)
{
    start();
    Node* game = runningScene()->getTopLayer();
    auto* frame = dynamic_cast<MiniGameFrame*>(game);
    ASSERT_NE(frame, nullptr);
    back();
    // Past the game's own key-back delay.
    advanceSeconds(std::max(2.1, frame->values().keyBackDelay + 0.1));
    back();
    advanceSeconds(0.5);
    EXPECT_EQ(runningScene()->getTopLayer(), game);
    ASSERT_NE(frame->Key_Listener, nullptr);
    // Shows that the second press met a live listener, so the game did not stay put merely for
    // want of one.
    EXPECT_TRUE(frame->Key_Listener->isEnabled());
}

TEST_P(MiniGameFrameGameTest, HomeAndYesLeaveForTheMenu)
{
    UILayer* bar = start();
    ASSERT_NE(bar, nullptr);
    Which_Level = 3;
    leaveThroughTheExitPopup(bar);
    EXPECT_TRUE(sceneIs<MinigameLevel_Screen>());
    EXPECT_EQ(Which_Minigame_Selected, 0);
}

TEST_P(MiniGameFrameGameTest, StartedByNameHomeYesAndTheMenusBackReachARoomWithInputOn)
{
    // No level or game is picked here, as when a scene is started by its name alone; the way out
    // must still end in a room.
    Which_Level = 0;
    // Looked up by class name, so the dispatch table and the scene table must spell it alike.
    const NamedScene* row = FindNamedScene(GetParam().name);
    ASSERT_NE(row, nullptr);
    show(row->make());
    auto* game = dynamic_cast<MiniGameFrame*>(runningScene()->getTopLayer());
    ASSERT_NE(game, nullptr);
    leaveThroughTheExitPopup(game->Ui_Layer);
    ASSERT_TRUE(sceneIs<MinigameLevel_Screen>());
    advanceSeconds(2.0);
    tap(centreOnScreen(menu()->Btn_Back));
    advanceSeconds(2.0);
    EXPECT_TRUE(sceneIs<Phase1_BathView>());
    EXPECT_TRUE(dispatcher()->isEnabled());
}

// The class name becomes part of the test name, so it has to be unique among the cases and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Frame, MiniGameFrameGameTest, ::testing::ValuesIn(framedGames()),
                         [](const auto& info) { return info.param.name; });

TEST_F(MiniGameFrameTest, ALoopStopsWhenTheGameIsLeftThroughTheExitPopup)
{
    Which_Minigame_Selected = 5;
    run(LoopingGame::createScene());
    auto* game = topLayer<LoopingGame>();
    ASSERT_NE(game, nullptr);
    // Copied now, because the game is destroyed once the menu has replaced it.
    unsigned loop = game->Loop;
    EXPECT_TRUE(playing(loop));
    leaveThroughTheExitPopup(game->Ui_Layer);
    ASSERT_TRUE(sceneIs<MinigameLevel_Screen>());
    EXPECT_FALSE(playing(loop)) << "the game's loop must not play on in the menu";
}

TEST_F(MiniGameFrameTest, ALoopOfAGameDroppedBeforeItRanStops)
{
    // Two result-screen buttons finishing in one frame: the game the first
    // one built is dropped for the second's scene without ever running.
    Which_Minigame_Selected = 5;
    run(CommonScreen::createScene());
    Scene* dropped = LoopingGame::createScene();
    unsigned loop = findByType<LoopingGame>(dropped)->Loop;
    ASSERT_TRUE(playing(loop));
    // Both calls fall in one frame, so the second scene takes the first one's place. The dropped
    // game never enters or exits, so a stop made only on exit would not come; the advance below
    // lets the scene be released.
    director()->replaceScene(dropped);
    director()->replaceScene(MinigameLevel_Screen::createScene());
    advance();
    ASSERT_TRUE(sceneIs<MinigameLevel_Screen>());
    EXPECT_FALSE(playing(loop)) << "the dropped game's loop must not play on in the menu";
}

TEST_F(MiniGameFrameTest, ALoopTheGameStoppedItselfIsForgotten)
{
    Which_Minigame_Selected = 5;
    run(LoopingGame::createScene());
    auto* game = topLayer<LoopingGame>();
    // The frame lists the loops it still has to stop. One that the game stops itself must leave
    // that list too, so that nothing is left to stop when the game goes.
    game->StopLoopingEffect(game->Loop);
    EXPECT_FALSE(playing(game->Loop));
    EXPECT_TRUE(game->loopingEffects().empty());
}

TEST_F(MiniGameFrameTest, ACancelledTouchEndsLikeATouchEnd)
{
    MiniGame2* game = startGame<MiniGame2>(2);
    Vec2 bird = centreOnScreen(game->Img_Bird);
    touchDown(bird);
    // The move starts a drag, which hides the bar; without it the checks after the cancel would
    // hold from the start.
    touchMove(bird + Vec2(-100, 0));
    EXPECT_FALSE(game->Ui_Layer->isVisible());
    touchCancel(bird + Vec2(-100, 0));
    EXPECT_TRUE(game->Ui_Layer->isVisible());
    EXPECT_FALSE(game->Is_Dragging);
}

// ---- the values row -----------------------------------------------------------

TEST_F(MiniGameFrameTest, InitRunsTheStepsInTheirOrderWithTheHooksInside)
{
    ProbeGame::Row = MiniGameValues{};
    ProbeGame::Row.squeezeWiden = 1.25f;
    ProbeGame::Steps.clear();
    Which_Minigame_Selected = 5;
    run(MakeScene<ProbeGame>());
    // Each step is bracketed by its two hooks. The bar exists from step 2, before the objects of
    // step 3; the sprites to squeeze are asked for in step 4, once they are made; the listeners
    // come in steps 6 and 7, after the schedules of step 5.
    const std::vector<std::string> expected = {
        "before 0", "after 0", "before 1", "after 1", "before 2", "after 2 bar",
        "before 3", "objects", "after 3", "before 4", "squeezed sprites", "after 4",
        "before 5", "game schedules", "after 5", "before 6", "after 6 key",
        "before 7", "after 7 touch", "before 8", "after 8",
    };
    EXPECT_EQ(ProbeGame::Steps, expected);
}

// One field of the values row changed from the frame's defaults, and what it changes.
struct ValuesCase {
    const char* name;
    void (*change)(MiniGameValues& v);
    int promotionCalls;     // mainScreenFalse and hideMore
    bool keyListenerAtOnce; // Key_Listener exists (disabled) right after init
    double keyBackAt;       // s after init when Key_Listener is on
    bool swallows;
    bool inputOn;           // the dispatcher after init (switched off before)
    float barX, barScaleX;
    float layerScaleX, bgScaleX;
    const char* vocal;      // the effect at vocalAt, or null for none within 3 s
    double vocalAt;
};

void PrintTo(const ValuesCase& c, std::ostream* out)
{
    *out << c.name;
}

// Each row repeats the default expectations except where its change shows. With "squeezed" the
// layer shrinks to 0.8 and the background widens to 1.3, about 1.04 across the screen; with
// "bar_unscaled" a factor of 0 leaves the bar at 1.
const ValuesCase kValuesCases[] = {
    {"defaults", [](MiniGameValues&) {}, 2, true, 2.0, false, true, -44, 0.8f, 1, 1, nullptr, 0},
    {"no_promotions", [](MiniGameValues& v) { v.hidePromotions = false; }, 0, true, 2.0, false, true, -44, 0.8f, 1,
     1, nullptr, 0},
    {"key_made_when_due", [](MiniGameValues& v) { v.keyBack = KeyBackMode::MadeWhenDue; v.keyBackDelay = 1; }, 2,
     false, 1.0, false, true, -44, 0.8f, 1, 1, nullptr, 0},
    {"swallowing", [](MiniGameValues& v) { v.swallow = true; }, 2, true, 2.0, true, true, -44, 0.8f, 1, 1, nullptr,
     0},
    {"input_left_off", [](MiniGameValues& v) { v.inputOnAtEnd = false; }, 2, true, 2.0, false, false, -44, 0.8f, 1,
     1, nullptr, 0},
    {"bar_factor_alone", [](MiniGameValues& v) { v.topBar = {132, 0.85f, true}; }, 2, true, 2.0, false, true, -132,
     0.85f, 1, 1, nullptr, 0},
    {"bar_unscaled", [](MiniGameValues& v) { v.topBar = {0, 0}; }, 2, true, 2.0, false, true, 0, 1, 1, 1, nullptr,
     0},
    {"squeezed", [](MiniGameValues& v) { v.squeezeWiden = 1.3f; }, 2, true, 2.0, false, true, -44, 0.8f, 0.8f, 1.3f,
     nullptr, 0},
    {"vocal", [](MiniGameValues& v) { v.vocal = "Intro.mp3"; v.vocalDelay = 0.5f; }, 2, true, 2.0, false, true, -44,
     0.8f, 1, 1, "Intro.mp3", 0.5},
};

class MiniGameValuesTest : public MiniGameFrameTest, public ::testing::WithParamInterface<ValuesCase> {};

TEST_P(MiniGameValuesTest, EachFieldChangesItsStepOnly)
{
    const ValuesCase& c = GetParam();
    ProbeGame::Row = MiniGameValues{};
    ProbeGame::Row.vocal = nullptr;
    c.change(ProbeGame::Row);
    Which_Minigame_Selected = 5;
    // Off beforehand, so the dispatcher's state after init is the frame's doing.
    dispatcher()->setEnabled(false);
    run(MakeScene<ProbeGame>());
    auto* game = topLayer<ProbeGame>();
    ASSERT_NE(game, nullptr);
    // The top bar makes calls of its own: count the frame's only.
    int promotionCalls = hostCallCount("mainScreenFalse") + hostCallCount("hideMore");
    // One more bar, not added to the game, shows what a bar costs by itself. Should it make 2
    // calls, a total of 4 leaves 2 for the frame.
    UILayer::create();
    int barCalls = hostCallCount("mainScreenFalse") + hostCallCount("hideMore") - promotionCalls;
    EXPECT_EQ(promotionCalls - barCalls, c.promotionCalls);
    EXPECT_EQ(game->Key_Listener != nullptr, c.keyListenerAtOnce);
    if (game->Key_Listener) {
        // Made early, the listener must still be off; with KeyBackMode::MadeWhenDue it is null
        // here instead.
        EXPECT_FALSE(game->Key_Listener->isEnabled());
    }
    EXPECT_EQ(game->Touch_Listener->isSwallowTouches(), c.swallows);
    EXPECT_EQ(dispatcher()->isEnabled(), c.inputOn);
    EXPECT_FLOAT_EQ(game->Ui_Layer->getPositionX(), c.barX);
    EXPECT_FLOAT_EQ(game->Ui_Layer->getScaleX(), c.barScaleX);
    EXPECT_FLOAT_EQ(game->getScaleX(), c.layerScaleX);
    EXPECT_FLOAT_EQ(game->Img_Bg->getScaleX(), c.bgScaleX);
    // Turned on for every case, as input_left_off leaves it off.
    dispatcher()->setEnabled(true);

    // Stops 0.05 s before the key is due and then 0.05 s after: 1.95 and 2.05 s for the default
    // delay of 2 s.
    advanceSeconds(c.keyBackAt - 0.05);
    EXPECT_TRUE(!game->Key_Listener || !game->Key_Listener->isEnabled());
    advanceSeconds(0.1);
    ASSERT_NE(game->Key_Listener, nullptr);
    EXPECT_TRUE(game->Key_Listener->isEnabled());

    // Row is static and outlives the case, so the vocal is taken out of it again.
    ProbeGame::Row.vocal = nullptr;
    if (c.vocal) {
        EXPECT_EQ(audioLog().effectsPlayed(c.vocal), 1);
    }
    advanceSeconds(3);
    EXPECT_EQ(audioLog().effectsPlayed(""), 0) << "a game without a vocal plays nothing";
}

INSTANTIATE_TEST_SUITE_P(Frame, MiniGameValuesTest, ::testing::ValuesIn(kValuesCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the star row ------------------------------------------------------------

struct StarCase {
    int size;
    StarImages images;
    StarEarn earn;
};

void PrintTo(const StarCase& c, std::ostream* out)
{
    *out << c.size << " stars " << c.images.earned;
}

class MiniGameStarRowTest : public MiniGameFrameTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(MiniGameStarRowTest, EarnsUpToTheLastSlotThenNothingAndClears)
{
    const StarCase& c = GetParam();
    Scene* scene = Scene::create();
    Layer* game = Layer::create();
    scene->addChild(game);
    run(scene);
    // One sprite past the row: a full row must not write it.
    std::vector<Sprite*> slots(c.size + 1, nullptr);
    slots[c.size] = createSprite(game, "Spare.png", Vec2(0, 0));
    // The row only points at the vector's storage, so slots must not grow while it is in use.
    StarRow row{slots.data(), c.size, c.images};
    std::vector<Vec2> places;
    for (int i = 0; i < c.size; ++i)
        places.push_back(Vec2(66 + 100.0f * i, 714));
    BuildStarRow(game, row, places, 5, 1, 1);
    int count = 0;
    for (int i = 0; i < c.size; ++i) {
        // The count goes up in the call itself; the picture and the sound may come later, after
        // the delay.
        EXPECT_TRUE(EarnStar(game, row, count, c.earn));
        EXPECT_EQ(count, i + 1);
    }
    // One wait covers all the stars, as they were earned in the same frame: 0.4 + 0.3 s for the
    // slowest row.
    advanceSeconds(c.earn.delay + 0.3);
    for (int i = 0; i < c.size; ++i)
        EXPECT_EQ(slots[i]->getFileName(), c.images.earned) << i;
    EXPECT_EQ(audioLog().effectsPlayed("Star Collect.mp3"), c.size);

    EXPECT_FALSE(EarnStar(game, row, count, c.earn)) << "a full row earns nothing";
    EXPECT_EQ(count, c.size);
    EXPECT_EQ(slots[c.size]->getFileName(), "Spare.png");
    advanceSeconds(c.earn.delay + 0.3);
    EXPECT_EQ(audioLog().effectsPlayed("Star Collect.mp3"), c.size);

    // Empties the whole row with a single sound, however many stars it held.
    ClearStars(row, count, "Star Remove.mp3");
    EXPECT_EQ(count, 0);
    for (int i = 0; i < c.size; ++i)
        EXPECT_EQ(slots[i]->getFileName(), c.images.empty) << i;
    EXPECT_EQ(audioLog().effectsPlayed("Star Remove.mp3"), 1);
}

// Between them the rows cover two ways of showing a star, with and without a delay, and lengths of
// 3, 5 and 10.
const StarCase kStarRows[] = {
    {10, kBlankStars, {StarEarn::Show::ImageChangePulse, 0.4f, 1.49f}},
    {5, kBlankStars, {StarEarn::Show::AtOnce, 0, 0}},
    {3, kMiniGame15Stars, {StarEarn::Show::AtOnce, 0, 0}},
    {5, kImgStars, {StarEarn::Show::ImageChangePulse, 0.2f, 0}},
};

INSTANTIATE_TEST_SUITE_P(Frame, MiniGameStarRowTest, ::testing::ValuesIn(kStarRows),
                         [](const auto& info) { return "row_" + std::to_string(info.index); });

TEST_F(MiniGameFrameTest, ADelayedStarChangesOnlyAfterItsDelay)
{
    MiniGame2* game = startGame<MiniGame2>(2);
    // The row is laid over the game's own star sprites, while the count is the test's, so the
    // game's count stays out of it.
    StarRow row{game->Img_Star, MiniGame2::kApples, kBlankStars};
    int count = 0;
    EarnStar(game, row, count, {StarEarn::Show::ImageChangePulse, 0.4f, 1.49f});
    advanceSeconds(0.35);
    EXPECT_EQ(game->Img_Star[0]->getFileName(), "Blankstar.png");
    EXPECT_EQ(audioLog().effectsPlayed("Star Collect.mp3"), 0);
    advanceSeconds(0.1);
    EXPECT_EQ(game->Img_Star[0]->getFileName(), "Fullstar.png");
    EXPECT_EQ(audioLog().effectsPlayed("Star Collect.mp3"), 1);
    // The pulse must have ended at the normal size; 0.75 s have passed since the star was earned.
    advanceSeconds(0.3);
    EXPECT_FLOAT_EQ(game->Img_Star[0]->getScale(), 1.0f);
}

TEST_F(MiniGameFrameTest, AnOverlayRowPopsEachEarnedStarOverItsSlotUpToTheLast)
{
    Scene* scene = Scene::create();
    Layer* game = Layer::create();
    scene->addChild(game);
    run(scene);
    Sprite* empty[4] = {};
    Sprite* full[4] = {};  // one spare entry: nothing may write it
    // Two sprites share each slot: the empty one stays, and the full one waits over it at scale 0
    // until it is earned.
    OverlayStarRow row{empty, full, 3, kFrostBiteStars};
    BuildOverlayStarRow(game, row, {Vec2(60, 714), Vec2(160, 714), Vec2(260, 714)}, 5);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(empty[i]->getFileName(), "4FrostBite_star2.png");
        EXPECT_EQ(full[i]->getPosition(), empty[i]->getPosition());
        EXPECT_EQ(full[i]->getLocalZOrder(), 5);
        EXPECT_FLOAT_EQ(full[i]->getScale(), 0);
    }
    int count = 0;
    EXPECT_TRUE(EarnOverlayStar(row, count, 1.05f));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(audioLog().effectsPlayed("Star Collect.mp3"), 1);
    float peak = 0;
    // 15 frames are 0.25 s at 60 a second, enough for the pop to finish. The scale is read on each
    // one since the peak is soon passed, and the tolerance allows for frames that miss its exact
    // top.
    for (int frame = 0; frame < 15; ++frame) {
        advance();
        peak = std::max(peak, full[0]->getScale());
    }
    EXPECT_NEAR(peak, 1.05f, 0.01f);
    EXPECT_FLOAT_EQ(full[0]->getScale(), 1);
    EXPECT_FLOAT_EQ(full[1]->getScale(), 0);
    EXPECT_TRUE(EarnOverlayStar(row, count, 1.05f));
    EXPECT_TRUE(EarnOverlayStar(row, count, 1.05f));
    EXPECT_FALSE(EarnOverlayStar(row, count, 1.05f)) << "a full row earns nothing";
    EXPECT_EQ(count, 3);
    EXPECT_EQ(full[3], nullptr);
    EXPECT_EQ(audioLog().effectsPlayed("Star Collect.mp3"), 3);
}

TEST_F(MiniGameFrameTest, AnOverlaidStarGrowsOverItsSlotAndShrinksBack)
{
    Scene* scene = Scene::create();
    Layer* game = Layer::create();
    scene->addChild(game);
    run(scene);
    Sprite* empty[4] = {};
    Sprite* full[4] = {};  // one spare entry: nothing may write it
    OverlayStarRow row{empty, full, 3, kImgStars};
    BuildOverlayStarRow(game, row, {Vec2(57, 710), Vec2(151, 708), Vec2(246, 708)}, 100, 1, 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(empty[i]->getFileName(), "Img_Star_1.png");
        EXPECT_EQ(full[i]->getFileName(), "Img_Star_2.png");
        EXPECT_EQ(full[i]->getPosition(), empty[i]->getPosition());
        EXPECT_EQ(full[i]->getLocalZOrder(), 100);
        EXPECT_FLOAT_EQ(full[i]->getScale(), 0);
    }
    int count = 0;
    EXPECT_TRUE(GrowStar(row, count));
    EXPECT_EQ(audioLog().effectsPlayed("Star Collect.mp3"), 1);
    advanceSeconds(0.25);
    EXPECT_GT(full[0]->getScale(), 0.1f);
    advanceSeconds(0.3);
    EXPECT_FLOAT_EQ(full[0]->getScale(), 1);
    EXPECT_FLOAT_EQ(full[1]->getScale(), 0);
    EXPECT_TRUE(GrowStar(row, count));
    EXPECT_TRUE(GrowStar(row, count));
    EXPECT_FALSE(GrowStar(row, count)) << "a full row grows nothing";
    EXPECT_EQ(count, 3);
    EXPECT_EQ(full[3], nullptr);
    EXPECT_EQ(audioLog().effectsPlayed("Star Collect.mp3"), 3);
    // Lets the last two grow first, so no grow is still running against the shrink.
    advanceSeconds(0.55);
    ShrinkStars(row, count);
    EXPECT_EQ(count, 0);
    advanceSeconds(0.55);
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(full[i]->getScale(), 0) << i;
}

TEST_F(MiniGameFrameTest, ADelayedGrowBuildsSlotsFirstAndSoundsOnceGrown)
{
    Scene* scene = Scene::create();
    Layer* game = Layer::create();
    scene->addChild(game);
    run(scene);
    Sprite* empty[3] = {};
    Sprite* full[3] = {};
    OverlayStarRow row{empty, full, 3, kImgStars};
    BuildOverlayStarRow(game, row, {Vec2(57, 710), Vec2(151, 708), Vec2(246, 708)}, 100, 1, 1,
                        OverlayOrder::SlotsThenStars);
    // Read before a frame is drawn, so the children are still in the order they were added: slots
    // at 0 to 2, stars at 3 to 5.
    const auto& children = game->getChildren();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(children.at(i), empty[i]) << "every slot is made before the stars";
        EXPECT_EQ(children.at(3 + i), full[i]);
    }

    int count = 0;
    // A delay of 0.5 s and a grow of 0.3 s end at 0.8 s. The checks fall at 0.45 s, before the
    // grow starts, at 0.75 s, during it, and at 0.85 s, after the sound.
    EXPECT_TRUE(GrowStar(row, count, {0.3f, 0.5f, 1.4f}));
    advanceSeconds(0.45);
    EXPECT_FLOAT_EQ(full[0]->getScale(), 0) << "the grow waits its delay";
    EXPECT_EQ(audioLog().effectsPlayed("Star Collect.mp3"), 0);
    advanceSeconds(0.3);
    EXPECT_GT(full[0]->getScale(), 0.1f);
    EXPECT_EQ(audioLog().effectsPlayed("Star Collect.mp3"), 0) << "the sound follows the grow";
    advanceSeconds(0.1);
    EXPECT_FLOAT_EQ(full[0]->getScale(), 1);
    EXPECT_EQ(audioLog().effectsPlayed("Star Collect.mp3"), 1);
}

// ---- the scenery ------------------------------------------------------------

TEST_F(MiniGameFrameTest, TheCrossingBirdTakesItsScaleAndItsFlightsSetOnlyX)
{
    Scene* scene = Scene::create();
    Layer* sky = Layer::create();
    scene->addChild(sky);
    run(scene);
    Sprite* plain = CreateCrossingBird(sky, Vec2(1500, 600), 2);
    Sprite* full = CreateCrossingBird(sky, Vec2(1500, 600), 2, 1.0f);
    EXPECT_FLOAT_EQ(plain->getScaleY(), 0.8f);
    EXPECT_FLOAT_EQ(full->getScaleX(), 1);
    EXPECT_FLOAT_EQ(full->getScaleY(), 1);
    // The flight sets x to its own 0.8, negative for flying left, whatever scale the bird was made
    // with; y keeps the 1 it was given.
    MoveBird(full, BirdFlight{});
    EXPECT_FLOAT_EQ(full->getScaleX(), -0.8f) << "the first flight, right to left, mirrored";
    EXPECT_FLOAT_EQ(full->getScaleY(), 1);
    EXPECT_EQ(full->getTag(), 10);
}

// ---- the win steps -----------------------------------------------------------------

struct ResultWayCase {
    const char* name;
    bool crossFade;
    int transitions;
    double arrives;  // s after the delay when the result screen is the running scene
};

void PrintTo(const ResultWayCase& c, std::ostream* out)
{
    *out << c.name;
}

class ResultScreenAfterTest : public MiniGameFrameTest, public ::testing::WithParamInterface<ResultWayCase> {};

TEST_P(ResultScreenAfterTest, TheResultScreenComesAfterItsDelayAtOnceOrThroughTheCrossFade)
{
    const ResultWayCase& c = GetParam();
    MiniGame2* game = startGame<MiniGame2>(2);
    ResultScreenAfter(game, 1.5f, c.crossFade);
    // 1.45 s is just short of the 1.5 s delay, and the later 1.55 s just past it.
    advanceSeconds(1.45);
    EXPECT_TRUE(sceneIs<MiniGame2>());
    EXPECT_EQ(transitions(), 0);
    advanceSeconds(0.1);
    EXPECT_EQ(transitions(), c.transitions);
    if (c.crossFade) {
        EXPECT_TRUE(inTransition()) << "fading";
    }
    // arrives counts from the end of the delay, and 0.05 s of it has passed: the cross-fade gets
    // 0.65 s more, the other way none.
    advanceSeconds(c.arrives - 0.05);
    EXPECT_TRUE(sceneIs<CommonScreen>());
}

const ResultWayCase kResultWays[] = {
    {"at_once", false, 0, 0.05},
    {"cross_fade", true, 1, 0.7},
};

INSTANTIATE_TEST_SUITE_P(Frame, ResultScreenAfterTest, ::testing::ValuesIn(kResultWays),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the cat dressings ------------------------------------------------------------

class CatDressingTest : public MiniGameFrameTest {
protected:
    // Puts the new cat in a scene of its own and runs it, which drops the cat before it, so what
    // is needed from one must be read before the next is made.
    SkeletonAnimation* newCat()
    {
        Scene* scene = Scene::create();
        run(scene);
        return createSkeletonAnimation(scene, "Cat.json", "Cat.atlas", 0.3f, Vec2(500, 200), 1);
    }
    // Maps each slot of the skeleton to its alpha, which the tests here read as shown or hidden.
    static std::map<std::string, float> alphas(SkeletonAnimation* cat)
    {
        std::map<std::string, float> shown;
        for (const SlotData& data : cat->getSlotsData())
            shown[data.name] = cat->findSlot(data.name)->getColor().a;
        return shown;
    }
    static std::set<std::string> shownOf(SkeletonAnimation* cat)
    {
        std::set<std::string> shown;
        for (const auto& [name, alpha] : alphas(cat))
            if (alpha > 0)
                shown.insert(name);
        return shown;
    }
    // Writes the values to Character_Dressup_Item1 onward, in order. The outfit test shows item 1
    // to be the dress, 2 the cap, 3 the bow and 5 the eyes.
    void setOutfit(std::initializer_list<int> items)
    {
        int item = 1;
        for (int value : items)
            settings()->setIntegerForKey(getFormatedString("Character_Dressup_Item%d", item++), value);
    }
};

TEST_F(CatDressingTest, ThePlainCatShowsOnlyItsBodyAndDefaultEyes)
{
    // The flag is set and all five items are saved, so the plain dressing has something to ignore.
    settings()->setBoolForKey("IsBath", true);
    setOutfit({3, 2, 1, 4, 5});
    SkeletonAnimation* cat = newCat();
    ASSERT_NE(cat, nullptr);
    DressPlainCat(cat);
    std::set<std::string> shown = shownOf(cat);
    EXPECT_TRUE(shown.count("Dressup/Eye/1") && shown.count("Dressup/Eye/1_2"));
    EXPECT_TRUE(shown.count("Body"));
    // Names are matched by substring, so "Dirt" also rules out a slot whose name merely contains
    // it.
    for (const std::string& name : shown) {
        bool defaultEye = name == "Dressup/Eye/1" || name == "Dressup/Eye/1_2";
        EXPECT_TRUE(defaultEye || name.find("Dressup") == std::string::npos) << name;
        for (const char* hidden : {"apron", "Fever", "left-eye", "right-eye", "injury-of-character", "image 364", "Cap",
                                   "Dirt", "Face_Injury", "T_Injury"})
            EXPECT_EQ(name.find(hidden), std::string::npos) << name;
    }
}

TEST_F(CatDressingTest, TheOutfitShowsTheChosenItemsAndNeverTheDirt)
{
    settings()->setBoolForKey("IsBath", true);
    RunningLevel = 0;
    // The chosen eyes 4 come on top of the default pair 1, which stays shown; item 4 is left at 0.
    setOutfit({3, 2, 1, 0, 4});
    SkeletonAnimation* cat = newCat();
    ASSERT_NE(cat, nullptr);
    DressInOutfit(cat);
    std::set<std::string> shown = shownOf(cat);
    for (const char* slot : {"Dressup/Dress/3", "Dressup/Sleves/Left/3", "Dressup/Sleves/Right/3", "Dressup/Cap/2",
                             "Dressup/Bow/1", "Dressup/Eye/4", "Dressup/Eye/4_2", "Dressup/Eye/1", "Dressup/Eye/1_2"})
        EXPECT_TRUE(shown.count(slot)) << slot;
    EXPECT_FALSE(shown.count("Dirt"));
    EXPECT_FALSE(shown.count("image 364"));
    EXPECT_FALSE(shown.count("apron"));
}

TEST_F(CatDressingTest, DamagedOutfitKeysShowNothingExtra)
{
    setOutfit({0, 0, 0, 0, 0});
    SkeletonAnimation* bare = newCat();
    DressInOutfit(bare);
    // The map is a copy, so it stays good after the second newCat() has replaced this cat's scene.
    std::map<std::string, float> expected = alphas(bare);

    // Values beyond either end of the items must show and hide nothing, so every slot's alpha has
    // to match that of the bare cat.
    setOutfit({99, -3, 99, -3, 99});
    SkeletonAnimation* cat = newCat();
    ASSERT_NE(cat, nullptr);
    DressInOutfit(cat);
    EXPECT_EQ(alphas(cat), expected);
}

// ---- the dispatch ----------------------------------------------------------------

TEST_F(MiniGameFrameTest, TheDispatchStartsEachNumberWithoutATransition)
{
    // The dispatch replaces a running scene, so an empty one is put there first.
    run(Scene::create());
    for (const MiniGameRow& row : MiniGameTable()) {
        Which_Minigame_Selected = row.number;
        StartMiniGame(row.number);
        advance();
        Node* top = runningScene()->getTopLayer();
        ASSERT_NE(top, nullptr) << row.number;
        auto* game = dynamic_cast<MiniGameFrame*>(top);
        ASSERT_NE(game, nullptr) << row.number;
        // Compared by address: each game hands out its own row, so equal pointers mean that the
        // number started the right one.
        EXPECT_EQ(&game->values(), row.values) << "the row's own game runs: " << row.className;
        EXPECT_FALSE(inTransition());
    }
    EXPECT_EQ(int(MiniGameTable().size()), 20);
}

TEST_F(MiniGameFrameTest, TheDispatchDoesNothingForZeroAndTwentyOne)
{
    Scene* scene = run(Scene::create());
    for (int number : {0, 21}) {
        StartMiniGame(number);
        advance();
        // The same scene object has to be running still, so even a fresh copy of it would fail.
        EXPECT_EQ(runningScene(), scene) << number;
    }
}

} // namespace
