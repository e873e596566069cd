// Runner: the entry run, ducks and jumps by the touch's height, the busy cat,
// the finger walk and the limits, the judging of bees and stones by the cat's
// state, the stars going out, the bee's loop and the win.
#include "minigames/Minigame6.h"
#include "minigames_fixture.h"
#include "pet/UILayer.h"

namespace {

using minigames_test::MiniGamesTest;

constexpr Vec2 kLow(512, 200);
constexpr Vec2 kHigh(512, 600);

// Before a test runs, game 6 is started, and the test reads its members directly. The helpers
// bring it to a known point: started() waits out the entry run, clearField() also empties the
// field, and obstacle() and hitPoint() then place a single thing to be judged.
class RunnerGameTest : public MiniGamesTest {
protected:
    void SetUp() override
    {
        MiniGamesTest::SetUp();
        game = startGame<Minigame6>(6);
        ASSERT_NE(game, nullptr);
    }
    // Past the entry run.
    void started()
    {
        advanceSeconds(4.05);
        ASSERT_TRUE(game->Is_Game_Started);
    }
    // Past the starting bee too, with no obstacle left on the field.
    void clearField()
    {
        started();
        for (int tag : {Minigame6::kBeeTag, Minigame6::kStoneTag})
            while (Node* n = game->getChildByTag(tag))
                n->removeFromParent();
        game->stopAllActions();  // no more wood pieces nor obstacles
    }
    void TearDown() override
    {
        kept.clear();
        MiniGamesTest::TearDown();
    }
    // A still obstacle of the test at p, kept to look at after the game removed it.
    Sprite* obstacle(int tag, const Vec2& p)
    {
        Sprite* s = createSprite(game, tag == Minigame6::kBeeTag ? "bee01.png" : "Minigame6_stone.png", p, 5);
        s->setTag(tag);
        // The anchors make p the right edge of a bee and the left edge of a stone, halfway up in
        // both cases; the positions in the tests count from those edges.
        s->setAnchorPoint(tag == Minigame6::kBeeTag ? Vec2(1, 0.5f) : Vec2(0, 0.5f));
        s->setScale(0.8f);
        // The extra reference keeps the sprite alive after removeFromParent, so a test can still
        // ask for its parent and opacity.
        kept.push_back(s);
        return s;
    }
    // A point in the cat's hit area, in the layer.
    Vec2 hitPoint() const
    {
        // The box's position is in the cat's own space, so it goes through the world into the
        // layer's space. The point moves with the cat: take it after placing the cat.
        return game->convertToNodeSpace(
            game->Skl_Cat->convertToWorldSpace(game->Img_Hit_Box->getPosition()));
    }
    void lightStars(int n)
    {
        for (int i = 0; i < n; ++i)
            game->StarAction(1);
        advanceSeconds(0.2);
    }
    int litStars() const
    {
        int lit = 0;
        // The picture tells a lit star, independently of Star_Count, so the two can be checked
        // against each other; the comparison adds 1 or 0.
        for (Sprite* star : game->Img_Star)
            lit += star->getFileName() == "Img_Star_2.png";
        return lit;
    }
    bool playing(unsigned id)
    {
        std::vector<unsigned> ids = audioLog().playingEffects();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }

    Minigame6* game = nullptr;
    std::vector<lumen::RefPtr<Sprite>> kept;
};

TEST_F(RunnerGameTest, TheEntryRunTakesNoJumpOrDuckButAMoveStillCounts)
{
    EXPECT_FLOAT_EQ(game->Skl_Cat->getPositionX(), -300);
    advanceSeconds(2);
    touchDown(kLow);
    EXPECT_EQ(game->Cat_State, Minigame6::kRunning);
    EXPECT_FALSE(game->Img_Arrow->isVisible());
    // Before the start a move is still recorded: it hides the top bar and sets Is_Finger_Moving,
    // though the touch itself was ignored.
    touchMove(kHigh);
    EXPECT_FALSE(game->Ui_Layer->isVisible());
    EXPECT_TRUE(game->Is_Finger_Moving);
    touchUp(kHigh);
    EXPECT_TRUE(game->Is_Finger_Moving) << "only a release after the start clears it";
    EXPECT_EQ(audioLog().effectsPlayed("Character Jump.mp3") + audioLog().effectsPlayed("Character Down.mp3"), 0);
    advanceSeconds(2.05);
    EXPECT_TRUE(game->Is_Game_Started);
    // The limit puts the cat from -300 to -200 on the first frame; the entry
    // run's 412 then take it to 212.
    float x = game->Skl_Cat->getPositionX();
    EXPECT_FLOAT_EQ(x, 212);
    // With x at 212 the slope gives 212 * 66 / 736 + 130, about 149.01. x is a float, so the
    // division keeps its fraction.
    EXPECT_FLOAT_EQ(game->Skl_Cat->getPositionY(), x * 66 / 736 + 130) << "on the slope";
}

struct TouchCase {
    float y;
    int state;
    const char* sound;
};

void PrintTo(const TouchCase& c, std::ostream* out)
{
    std::ostream& os = *out;
    os << "y " << c.y << " state " << c.state << " " << (c.sound ? c.sound : "no sound");
}

class RunnerTouchTest : public RunnerGameTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(RunnerTouchTest, LowDucksHighJumpsAndABusyCatOnlyMovesTheArrow)
{
    const TouchCase& c = GetParam();
    started();
    touchDown(Vec2(400, c.y));
    EXPECT_EQ(game->Cat_State, c.state);
    // Opacity doubles as the busy mark: 254 while the cat ducks or jumps, 255 once it is free
    // again.
    EXPECT_EQ(game->Skl_Cat->getOpacity(), 254);
    EXPECT_EQ(audioLog().effectsPlayed(c.sound), 1);
    EXPECT_TRUE(game->Img_Arrow->isVisible());
    EXPECT_EQ(game->Img_Arrow->getPosition(), Vec2(400, c.y + 50));
    EXPECT_EQ(game->Img_Arrow->isFlippedY(), c.state == Minigame6::kJumping);
    touchUp(Vec2(400, c.y));
    if (c.state == Minigame6::kDucking) {
        EXPECT_EQ(game->Cat_State, Minigame6::kRunning) << "the release ends a duck";
        return;
    }
    // Busy while the jump lasts: another touch changes nothing but the arrow.
    touchDown(Vec2(300, 250));
    EXPECT_EQ(game->Cat_State, Minigame6::kJumping);
    EXPECT_EQ(audioLog().effectsPlayed("Character Down.mp3"), 0);
    EXPECT_EQ(game->Img_Arrow->getPosition(), Vec2(300, 300));
    touchUp(Vec2(300, 250));
    // Unlike a duck, a jump outlasts the release of its touch; it ends with its animation, and
    // then state and opacity go back together.
    advanceSeconds(GetAnimationDuration(game->Skl_Cat, "MN_6_jump"));
    EXPECT_EQ(game->Cat_State, Minigame6::kRunning);
    EXPECT_EQ(game->Skl_Cat->getOpacity(), 255);
}

// Neighbouring heights pin the border: 340 is the last whole height that ducks, 341 the first that
// jumps.
INSTANTIATE_TEST_SUITE_P(Runner, RunnerTouchTest,
                         ::testing::Values(TouchCase{340, Minigame6::kDucking, "Character Down.mp3"},
                                           TouchCase{341, Minigame6::kJumping, "Character Jump.mp3"}),
                         [](const auto& info) { return "y_" + std::to_string(int(info.param.y)); });

TEST_F(RunnerGameTest, ADuckSlidesBackAndItsReleaseWalksToWhereItBeganOrTo200)
{
    clearField();
    const struct {
        float from;
        float back;
    } ducks[] = {{300, 300}, {150, 200}};
    // From 300 the duck slides to 245 and the release walks back to 300. From 150 it slides to 95,
    // but the walk goes on to 200, as that is the lowest place it returns to.
    for (const auto& d : ducks) {
        game->Skl_Cat->setPositionX(d.from);
        touchDown(kLow);
        advance(10);
        // Ten frames give ten steps; the eleventh comes with the touchDown itself.
        EXPECT_FLOAT_EQ(game->Skl_Cat->getPositionX(), d.from - 11 * 5) << "5 back a frame";
        // A duck rides the same slope 10 lower, with 120 in place of 130: at x 245, about 141.97.
        EXPECT_FLOAT_EQ(game->Skl_Cat->getPositionY(), game->Skl_Cat->getPositionX() * 66 / 736 + 120);
        touchUp(kLow);
        EXPECT_EQ(game->Skl_Cat->getOpacity(), 255);
        EXPECT_EQ(game->Cat_State, Minigame6::kRunning);
        advanceSeconds(2.05);
        EXPECT_FLOAT_EQ(game->Skl_Cat->getPositionX(), d.back) << d.from;
    }
}

TEST_F(RunnerGameTest, TheFingerWalksTheCatWithinItsLimits)
{
    clearField();
    const struct {
        float catX;
        Vec2 from, to;
        float after;
    } walks[] = {
        {300, {300, 600}, {500, 600}, 305},  // finger moving right, on the cat's right
        {300, {400, 600}, {350, 600}, 300},  // moving left but right of the cat: stays
        {300, {200, 600}, {100, 600}, 295},
        {1000, {900, 600}, {950, 600}, 914},  // above 916: set back to 914
        {-300, {0, 600}, {-10, 600}, -200},
    };
    for (const auto& w : walks) {
        game->Skl_Cat->setPositionX(w.catX);
        touchDown(w.from);
        // A touch at y 600 starts a jump and makes the cat busy. Undoing that by hand, position
        // included, leaves a free running cat, so the move alone decides where it ends.
        game->Skl_Cat->setOpacity(255);
        game->Cat_State = Minigame6::kRunning;
        game->Skl_Cat->stopAllActions();
        game->Skl_Cat->setPositionX(w.catX);
        touchMove(w.to);
        EXPECT_FLOAT_EQ(game->Skl_Cat->getPositionX(), w.after) << w.catX << " to " << w.to.x;
        touchUp(w.to);
        game->Skl_Cat->stopAllActions();
        // Clears what the release left, so the next row does not start with a walk or a return
        // point from this one.
        game->Return_X = 200;
    }
}

struct JudgeCase {
    const char* name;
    int tag;
    int state;
    bool inHitArea;  // else just past the cat (x below it for a stone, above it for a bee)
    int starsAfter;  // from two lit
    bool removed;
};

void PrintTo(const JudgeCase& c, std::ostream* out)
{
    std::ostream& os = *out;
    os << c.name;
}

class RunnerJudgeTest : public RunnerGameTest, public ::testing::WithParamInterface<JudgeCase> {};

TEST_P(RunnerJudgeTest, ObstaclesAreJudgedByTheCatsState)
{
    const JudgeCase& c = GetParam();
    clearField();
    // The stars come first because lighting them takes 0.2 s; state and opacity are set right
    // before the frame that judges.
    lightStars(2);
    game->Cat_State = c.state;
    game->Skl_Cat->setOpacity(254);
    float catX = game->Skl_Cat->getPositionX();
    // Just past the cat: a stone judged in the first frame it is left of the cat.
    Vec2 p = c.inHitArea ? hitPoint() : Vec2(c.tag == Minigame6::kBeeTag ? catX + 20 : catX - 3, 200);
    if (c.state == Minigame6::kDucking)
        p.x -= 5;  // the ducking cat steps back 5 before the judging
    Sprite* o = obstacle(c.tag, p);
    advance();
    advanceSeconds(0.6);
    EXPECT_EQ(o->getParent() == nullptr, c.removed);
    // Opacity 254 marks an obstacle as judged, hit or passed; over the 0.6 s a passed one stays in
    // place and still brings just one star.
    EXPECT_EQ(o->getOpacity(), 254);
    EXPECT_EQ(game->Star_Count, c.starsAfter);
    EXPECT_EQ(litStars(), c.starsAfter);
    EXPECT_EQ(audioLog().effectsPlayed("Character Touch Mosquito.mp3"), c.tag == Minigame6::kBeeTag && c.removed);
    EXPECT_EQ(audioLog().effectsPlayed("Star Remove.mp3"), c.starsAfter == 0 ? 2 : 0);
}

const JudgeCase kJudges[] = {
    {"bee_over_a_ducking_cat", Minigame6::kBeeTag, Minigame6::kDucking, false, 3, false},
    {"bee_hits_a_running_cat", Minigame6::kBeeTag, Minigame6::kRunning, true, 0, true},
    {"bee_hits_a_jumping_cat", Minigame6::kBeeTag, Minigame6::kJumping, true, 0, true},
    {"stone_hits_a_running_cat", Minigame6::kStoneTag, Minigame6::kRunning, true, 0, true},
    {"stone_hits_a_ducking_cat", Minigame6::kStoneTag, Minigame6::kDucking, true, 0, true},
    {"stone_under_a_jumping_cat", Minigame6::kStoneTag, Minigame6::kJumping, false, 3, false},
};

INSTANTIATE_TEST_SUITE_P(Runner, RunnerJudgeTest, ::testing::ValuesIn(kJudges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunnerGameTest, APassedStoneRunIntoStillPutsTheStarsOut)
{
    clearField();
    lightStars(3);
    float catX = game->Skl_Cat->getPositionX();
    Sprite* stone = obstacle(Minigame6::kStoneTag, Vec2(catX - 300, 160));
    stone->setOpacity(254);  // jumped over
    advance();
    // Opacity goes on as a record of the obstacle's life: 255 not judged, 254 judged, 253 left
    // behind.
    EXPECT_EQ(stone->getOpacity(), 253) << "left 250 behind";
    // The cat moves back onto the stone, whose left edge is now 20 behind it. The collision still
    // counts although the stone was already passed.
    game->Skl_Cat->setPositionX(catX - 280);
    advance();
    EXPECT_EQ(stone->getParent(), nullptr);
    advanceSeconds(0.8);
    EXPECT_EQ(game->Star_Count, 0);
    EXPECT_EQ(audioLog().effectsPlayed("Star Remove.mp3"), 3) << "one every 0.25 s from the right";
}

TEST_F(RunnerGameTest, AHitBeeStopsItsLoopAndSoDoesLeaving)
{
    clearField();
    game->Generate_Enemy();
    // Generate_Enemy makes a bee or a stone at random, so stones are removed and the call repeated
    // until a bee is there.
    if (!game->getChildByTag(Minigame6::kBeeTag)) {
        game->getChildByTag(Minigame6::kStoneTag)->removeFromParent();
        while (!game->getChildByTag(Minigame6::kBeeTag)) {
            game->Generate_Enemy();
            if (Node* stone = game->getChildByTag(Minigame6::kStoneTag))
                stone->removeFromParent();
        }
    }
    unsigned buzz = game->Bee_Sound_Id;
    EXPECT_TRUE(playing(buzz));
    EXPECT_EQ(game->loopingEffects(), std::vector<unsigned>{buzz});
    game->getChildByTag(Minigame6::kBeeTag)->setPosition(hitPoint());
    advance();
    EXPECT_FALSE(playing(buzz));
    EXPECT_TRUE(game->loopingEffects().empty());

    game->Generate_Enemy();
    while (!game->getChildByTag(Minigame6::kBeeTag)) {
        game->getChildByTag(Minigame6::kStoneTag)->removeFromParent();
        game->Generate_Enemy();
    }
    // The id is copied before the scene changes, since the game may be destroyed with its scene.
    buzz = game->Bee_Sound_Id;
    show(MinigameLevel_Screen::createScene());
    EXPECT_FALSE(playing(buzz)) << "the buzz does not play on in the menu";
}

TEST_F(RunnerGameTest, ClearingFiveRealObstaclesWins)
{
    advanceSeconds(7.1);  // the entry run and the starting bee
    bool holding = false;
    for (int frame = 0; frame < 60 * 240 && game->Star_Count < Minigame6::kStars; ++frame) {
        auto* bee = static_cast<Sprite*>(game->getChildByTag(Minigame6::kBeeTag));
        auto* stone = static_cast<Sprite*>(game->getChildByTag(Minigame6::kStoneTag));
        bool freeCat = game->Skl_Cat->getOpacity() == 255;
        // The duck is held just until the bee has been judged or is gone. The release frees the
        // cat for the next obstacle, so it is tested first.
        if (holding && (!bee || bee->getOpacity() != 255)) {
            touchUp(kLow);
            holding = false;
        } else if (!holding && bee && bee->getOpacity() == 255 && freeCat) {
            touchDown(kLow);
            holding = true;
        } else if (stone && stone->getOpacity() == 255 && freeCat &&
                   stone->getPositionX() - game->Skl_Cat->getPositionX() < 150) {
            // A jump within 150 of the stone carries the cat over it; the opacity tests keep a
            // judged stone or a busy cat from causing another tap.
            tap(kHigh);
        } else {
            advance();
        }
    }
    ASSERT_EQ(game->Star_Count, Minigame6::kStars);
    EXPECT_EQ(audioLog().effectsPlayed("Star Remove.mp3"), 0) << "nothing hit the cat";
    advanceSeconds(1.05);
    EXPECT_EQ(audioLog().effectsPlayed("you won.mp3"), 1);
    EXPECT_EQ(audioLog().effectsPlayed("particle.mp3"), 1);
    // The checks stand at 1.95 s and 2.05 s after the last star, on either side of the 2 s at
    // which the level is completed.
    advanceSeconds(0.9);
    EXPECT_FALSE(levelcompleted);
    advanceSeconds(0.1);
    EXPECT_TRUE(levelcompleted);
    EXPECT_TRUE(audioLog().playingEffects().empty()) << "every effect stopped";
    advance();
    EXPECT_TRUE(sceneIs<CommonScreen>());
}

} // namespace
