// Bubble-pop: the waves, one pop a frame lowest tag first, the wave reward
// and the clearing, the double-tap jump, the drag and the win.
#include "minigames/MiniGame22.h"
#include "minigames_fixture.h"
#include "pet/UILayer.h"

namespace {

using minigames_test::MiniGamesTest;

// Plays the bubble game in its own scene and checks counters, sprites and sounds after measured
// stretches of game time. The wave tests first park the small pickle out of reach, then set chosen
// bubbles on its body, so that a pop happens because the test arranged it. Time moves through
// advance() and advanceSeconds(), and a pop takes a frame, so an expectation depends on all the
// time spent before it. The jump, drag and chase tests steer by touches instead.
class BubbleGameTest : public MiniGamesTest {
protected:
    // A fatal failure here keeps the test body from running, so the tests can use game without a
    // null check.
    void SetUp() override
    {
        MiniGamesTest::SetUp();
        game = startGame<MiniGame22>(19);
        ASSERT_NE(game, nullptr);
    }

    // The live bubbles (not popped, still in the scene), lowest tag first.
    std::vector<Sprite*> bubbles(bool unpoppedOnly = true) const
    {
        // Tags are handed out upwards, so this walk gives the order in which the bubbles were
        // made. A tag whose bubble has left the scene yields null and is skipped. Opacity tells
        // the rest apart: an unpopped bubble is at 255, while a popped one remains a child at 0
        // and is returned only when unpoppedOnly is false.
        std::vector<Sprite*> found;
        for (int tag = MiniGame22::kFirstBubbleTag; tag < game->Next_Bubble_Tag; ++tag)
            if (auto* b = static_cast<Sprite*>(game->getChildByTag(tag)))
                if (!unpoppedOnly || b->getOpacity() == 255)
                    found.push_back(b);
        return found;
    }
    // The bubble, grown and held still on the small pickle's body.
    void onBody(Sprite* bubble)
    {
        // With its actions still running the bubble would keep changing and could leave the body
        // before its turn to pop.
        bubble->stopAllActions();
        bubble->setScale(1);
        bubble->setPosition(game->Skl_Pickle_Small->getPosition() + Vec2(0, 150));
    }
    // Every bubble of the scene still unpopped, popped one a frame.
    void popAll()
    {
        for (Sprite* b : bubbles())
            onBody(b);
        // At one pop a frame, five bubbles need five frames; the limit of ten ends the loop if a
        // bubble does not pop. The loop stops on the frame of the last pop, so a caller can check
        // the reward at once.
        for (int frame = 0; frame < 10 && !bubbles().empty(); ++frame)
            advance();
    }
    // Judged by the picture on show and not by Star_Count, so a test notices when the two
    // disagree.
    bool starLit(int k) const { return game->Img_Star[k]->getFileName() == "Fullstar.png"; }
    int lit() const
    {
        int n = 0;
        for (int k = 0; k < MiniGame22::kStars; ++k)
            n += starLit(k) ? 1 : 0;
        return n;
    }

    // The small pickle right of every place a bubble settles: nothing pops by chance.
    void keepAway() { game->Skl_Pickle_Small->setPositionX(900); }

    // A plain pointer that nothing here retains or deletes; the win tests stop reading it once
    // CommonScreen is up.
    MiniGame22* game = nullptr;
};

TEST_F(BubbleGameTest, AWaveEverySixSecondsOfThreeToFiveBubbles)
{
    keepAway();
    int tags = MiniGame22::kFirstBubbleTag;
    // A pass spends 0.25 + 5.65 + 0.1 = 6 s, so the next one begins on a fresh wave. The sound is
    // checked at 0.25 s and the absence of a new wave at 5.9 s.
    for (int wave = 0; wave < 8; ++wave) {
        EXPECT_GE(game->Wave_Size, 3);
        EXPECT_LE(game->Wave_Size, 5);
        EXPECT_EQ(game->Next_Bubble_Tag, tags + game->Wave_Size) << wave;
        for (int tag = tags; tag < game->Next_Bubble_Tag; ++tag) {
            Node* b = game->getChildByTag(tag);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->getLocalZOrder(), 100);
        }
        tags = game->Next_Bubble_Tag;
        // A wave begins with the count at zero and the pickle at full opacity; after a won wave
        // the opacity is 254, as the reward test checks.
        EXPECT_EQ(game->Popped_Count, 0);
        EXPECT_EQ(game->Skl_Pickle_Small->getOpacity(), 255);
        advanceSeconds(0.25);
        EXPECT_EQ(audioLog().effectsPlayed("Bubble Blow.mp3"), wave + 1) << "0.2 s into the wave";
        advanceSeconds(5.65);
        EXPECT_EQ(game->Next_Bubble_Tag, tags) << "no wave before 6 s";
        advanceSeconds(0.1);
    }
    // Waves 6 s apart with a life of 13.5 s overlap three at a time: at 48 s those of 36, 42 and
    // 48 s remain, at most 3 * 5 = 15 bubbles.
    EXPECT_LE(bubbles(false).size(), 15u) << "a bubble lives 13.5 s at most";
}

TEST_F(BubbleGameTest, OnePopAFrameLowestTagFirstWithBothPopSounds)
{
    keepAway();
    std::vector<Sprite*> wave = bubbles();
    ASSERT_GE(wave.size(), 3u);
    // Placed highest tag first, so a pop order that followed the placing would fail below.
    for (auto it = wave.rbegin(); it != wave.rend(); ++it)
        onBody(*it);
    for (size_t i = 0; i < wave.size(); ++i) {
        advance();
        // After frame i, bubbles 0 to i are at 0 and the others still at 255; two pops in one
        // frame or a skipped tag would fail here.
        for (size_t j = 0; j < wave.size(); ++j)
            EXPECT_EQ(wave[j]->getOpacity(), j <= i ? 0 : 255) << "frame " << i << ", bubble " << j;
        EXPECT_EQ(game->Popped_Count, int(i + 1));
        // The two file names differ only in the case of a letter, and both are expected once a
        // pop.
        EXPECT_EQ(audioLog().effectsPlayed("bubble pop.mp3"), int(i + 1));
        EXPECT_EQ(audioLog().effectsPlayed("Bubble Pop.mp3"), int(i + 1));
        EXPECT_EQ(game->Prtcl_Bubble->getPosition(), wave[i]->getPosition());
    }
    EXPECT_EQ(wave[0]->getParent(), game) << "a popped bubble drifts on unseen";
}

TEST_F(BubbleGameTest, AWaveNotPoppedInFiveSecondsClearsTheRowAndALateOneLightsStarOne)
{
    keepAway();
    popAll();
    ASSERT_EQ(game->Star_Count, 1) << "on the frame of the last pop";
    EXPECT_EQ(game->Skl_Pickle_Small->getOpacity(), 254);
    EXPECT_EQ(audioLog().effectsPlayed("Pickle Happy.mp3"), 1);
    advanceSeconds(6);
    popAll();
    ASSERT_EQ(game->Star_Count, 2);
    advanceSeconds(6 - 0.1);  // the third wave starts; nothing is popped
    ASSERT_EQ(game->Popped_Count, 0);
    // 4.95 s and then 0.1 s straddle the 5 s limit, so the two stars are seen lit before it and
    // gone after it.
    advanceSeconds(4.95);
    EXPECT_EQ(lit(), 2);
    advanceSeconds(0.1);
    EXPECT_EQ(game->Star_Count, 0) << "5 s into the wave";
    EXPECT_EQ(lit(), 0);
    // 4.95 + 0.1 + 0.45 = 5.5 s. The wave can still be won after the clearing, and its star takes
    // the first place because the count restarted from 0.
    advanceSeconds(0.45);
    popAll();  // 5.5 s into the wave
    EXPECT_EQ(game->Star_Count, 1);
    EXPECT_TRUE(starLit(0));
    EXPECT_FALSE(starLit(1));
}

TEST_F(BubbleGameTest, LeftoverBubblesCountTowardTheWaveInProgress)
{
    keepAway();
    std::vector<Sprite*> first = bubbles();
    advanceSeconds(6.05);
    std::vector<Sprite*> second = bubbles();
    ASSERT_EQ(int(second.size()) - int(first.size()), game->Wave_Size);
    // One leftover of the first wave and the rest of the second but one.
    onBody(first[0]);
    // Both lists are in tag order, so second[first.size()] is the first bubble of the new wave.
    // With 4 old and 3 new bubbles, indices 4 and 5 are placed and 6 is left out; the old one
    // makes it 3 pops, the size of the wave.
    for (int i = 0; i < game->Wave_Size - 1; ++i)
        onBody(second[first.size() + i]);
    // 0.2 s is 12 frames, more than the five pops that the largest wave needs.
    advanceSeconds(0.2);
    EXPECT_EQ(game->Popped_Count, game->Wave_Size);
    EXPECT_EQ(game->Star_Count, 1);
}

// One pair of taps: the seconds between them, whether an action already runs on the background,
// and whether a jump is expected.
struct TapCase {
    double gap;
    bool busy;
    bool jumps;
};

void PrintTo(const TapCase& c, std::ostream* out)
{
    std::ostream& os = *out;
    os << "gap " << c.gap << (c.busy ? " busy" : " free") << (c.jumps ? " jumps" : " stays");
}

class BubbleJumpTest : public BubbleGameTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(BubbleJumpTest, ADoubleTapWithinAThirdOfASecondJumpsUnlessTheBackgroundIsBusy)
{
    // The delay has no visible effect; it gives the background a running action that outlasts the
    // 0.2 s gap.
    if (GetParam().busy)
        game->Img_Bg->runAction(DelayTime::create(1));
    tap(Vec2(300, 500));
    advanceSeconds(GetParam().gap - 1.0 / 60);
    tap(Vec2(300, 500));
    TrackEntry* entry = game->Skl_Pickle_Small->getCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getAnimation()->getName() == "Jump", GetParam().jumps);
    EXPECT_EQ(game->Img_Pickle_Hand->getNumberOfRunningActions(), GetParam().jumps ? 1u : 0u);
    if (GetParam().jumps) {
        // The cool-down is itself an action on the background, the same condition that the busy
        // case sets up by hand.
        EXPECT_EQ(game->Tap_State, 0);
        EXPECT_EQ(game->Img_Bg->getNumberOfRunningActions(), 1u) << "the 0.2 s cool-down";
    }
}

INSTANTIATE_TEST_SUITE_P(Bubble, BubbleJumpTest,
                         ::testing::Values(TapCase{0.2, false, true}, TapCase{0.28, false, true},
                                           TapCase{0.35, false, false}, TapCase{0.2, true, false}),
                         [](const auto& info) {
                             // Two cases share the gap 0.2, so the prefix is needed to keep the
                             // names unique: free_20cs and busy_20cs.
                             return std::string(info.param.busy ? "busy_" : "free_") +
                                    std::to_string(int(info.param.gap * 100)) + "cs";
                         });

TEST_F(BubbleGameTest, OnlyADragThatBeganOnTheSmallPickleMovesIt)
{
    SkeletonAnimation* pickle = game->Skl_Pickle_Small;
    touchDown(Vec2(300, 600));
    touchMove(Vec2(200, 600));
    EXPECT_FLOAT_EQ(pickle->getPositionX(), 624);
    EXPECT_TRUE(game->Ui_Layer->isVisible());
    touchUp(Vec2(200, 600));
    advanceSeconds(0.35);  // no double tap

    touchDown(Vec2(624, 200));
    touchMove(Vec2(500, 260));
    // Only the finger's x carries over: its y went from 200 to 260, yet the pickle is at 98.
    EXPECT_EQ(pickle->getPosition(), Vec2(500, 98));
    EXPECT_FLOAT_EQ(pickle->getScaleX(), -1) << "right of the first last place, (0, 0)";
    EXPECT_FALSE(game->Ui_Layer->isVisible());
    EXPECT_EQ(pickle->getCurrent(0)->getAnimation()->getName(), "Run");
    touchMove(Vec2(400, 260));
    // 400 is left of the previous place, 500, so the pickle turns round. The comparison is with
    // its last position, not with where the drag began.
    EXPECT_FLOAT_EQ(pickle->getScaleX(), 1);
    EXPECT_LT(pickle->getCurrent(0)->getTrackTime(), 0.05f + 1.0f / 30) << "not restarted inside 0.6 s";
    advanceSeconds(0.6);
    touchMove(Vec2(400, 200));
    EXPECT_FLOAT_EQ(pickle->getScaleX(), 1) << "no sideways move: unchanged";
    EXPECT_LT(pickle->getCurrent(0)->getTrackTime(), 0.02f) << "the run starts again after 0.6 s";
    touchUp(Vec2(400, 200));
    EXPECT_TRUE(game->Ui_Layer->isVisible());
    EXPECT_FALSE(game->Is_Dragging);
}

TEST_F(BubbleGameTest, AfterTheFifthStarNothingStartsClearsOrLightsAndTheSceneLeavesASecondLater)
{
    keepAway();
    for (int star = 1; star < MiniGame22::kStars; ++star) {
        popAll();
        ASSERT_EQ(game->Star_Count, star);
        advanceSeconds(6.0);
    }
    // The fifth wave won 4.5 s in.
    advanceSeconds(4.45);
    popAll();
    ASSERT_EQ(game->Star_Count, MiniGame22::kStars);
    EXPECT_EQ(audioLog().effectsPlayed("Sparkle 4.mp3"), 1);
    EXPECT_TRUE(levelcompleted);
    EXPECT_FALSE(game->isScheduled(schedule_selector(MiniGame22::BobblesMove)));
    EXPECT_FALSE(game->isScheduled(schedule_selector(MiniGame22::Viewcompleted)));
    EXPECT_FALSE(game->isScheduled(schedule_selector(MiniGame22::removestar)));
    // Earlier waves have already played both sounds, so the later checks compare with the counts
    // at the win.
    int blows = audioLog().effectsPlayed("Bubble Blow.mp3");
    int happy = audioLog().effectsPlayed("Pickle Happy.mp3");
    // Leftovers on the body: they would finish a wave started in the last second.
    for (Sprite* b : bubbles())
        onBody(b);
    advanceSeconds(0.9);
    EXPECT_EQ(audioLog().effectsPlayed("Bubble Blow.mp3"), blows) << "no wave after the win";
    EXPECT_EQ(audioLog().effectsPlayed("Pickle Happy.mp3"), happy);
    EXPECT_EQ(game->Star_Count, MiniGame22::kStars);
    EXPECT_EQ(lit(), MiniGame22::kStars);
    EXPECT_EQ(audioLog().effectsPlayed("you won.mp3"), 0);
    advanceSeconds(0.15);
    EXPECT_EQ(audioLog().effectsPlayed("you won.mp3"), 1);
    EXPECT_TRUE(sceneIs<CommonScreen>());
    EXPECT_EQ(transitions(), 0);
}

// The main path: the player keeps the small pickle under the lowest bubble.
TEST_F(BubbleGameTest, ChasingTheBubblesWinsWithTheSeededRandom)
{
    touchDown(Vec2(624, 200));
    // The limit is 3600 frames, a minute at 60 a second; without a win the loop ends there and the
    // assertion after it fails.
    for (int frame = 0; frame < 60 * 60 && game->Star_Count < MiniGame22::kStars; ++frame) {
        Sprite* lowest = nullptr;
        // Bubbles at scale 0 have not begun to grow and are passed over. The lowest of the others
        // is chased.
        for (Sprite* b : bubbles())
            if (b->getScale() > 0 && (!lowest || b->getPositionY() < lowest->getPositionY()))
                lowest = b;
        if (lowest)
            touchMove(Vec2(lowest->getPositionX(), 200));
        else
            advance();
    }
    ASSERT_EQ(game->Star_Count, MiniGame22::kStars);
    EXPECT_EQ(audioLog().effectsPlayed("Star Collect.mp3"), MiniGame22::kStars);
    advanceSeconds(1.05);
    EXPECT_TRUE(sceneIs<CommonScreen>());
}

} // namespace
