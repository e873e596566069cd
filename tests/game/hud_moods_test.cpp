// The idle picker: its gate, the bundle of each mood by the draw, the random
// walk and the sofa bout.
#include "hud_test_support.h"

using hud_test::HudTest;
using hud_test::SofaTestRoom;

namespace {

// Drives the cat's idle picker, PlayAnimation, and checks what lands on spine track 1, what the
// audio log records and which mood is left in the global CurrentState. A case opens a room, frees
// the track, sets the mood, seeds the random source so that the picker's first draw is known, and
// calls the picker directly. The order matters: opening the room sets the mood itself, and a draw
// made between seeding and picking would shift the result. Tests that go on to run frames often
// raise IstreeViewOpened, which shuts the picker out so that it cannot disturb the motion being
// measured.
struct BundleCase {
    const char* mood;
    uint32_t modulus;  // 5, 3 or 2 (a coin)
    uint32_t draw;
    const char* voice;  // null: no voice
    std::vector<std::string> track;  // current, then queued
    const char* moodAfter = nullptr;  // null: unchanged
};

// A case as a test line names it.
void PrintTo(const BundleCase& c, std::ostream* os)
{
    *os << (c.mood ? c.mood : "null");
}

std::string caseName(const ::testing::TestParamInfo<BundleCase>& info)
{
    // A mood appears in several rows, so the draw is added to keep the names distinct: "sad" with
    // draw 1 becomes "sad_1".
    std::string name = std::string(info.param.mood) + "_" + std::to_string(info.param.draw);
    // GoogleTest accepts letters, digits and underscores in a parameter name, so other characters
    // are replaced. The cast is needed because isalnum is undefined for a negative char.
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

class HudBundle : public HudTest, public ::testing::WithParamInterface<BundleCase> {};

// Runs one pick and compares the whole outcome: the track's contents in order, the looping flags,
// the voices and the mood.
TEST_P(HudBundle, PickerGivesTheMoodsBundleForTheDraw)
{
    const BundleCase& c = GetParam();
    openRoom();
    // Opening the room leaves "Idle" as the current entry. It would still be there after a draw
    // that starts nothing, and the empty track expected then could not match.
    cat->clearTracks();
    CurrentState = c.mood;
    // Drops sounds from the opening, so the count below covers this one pick.
    audioLog().clear();
    seedRandom(seedFor(c.modulus, c.draw));
    hud->PlayAnimation(0);

    // Flattens the track into one list, the current entry first. An empty current name means
    // nothing plays and is left out, so the Cloth_View_Select draw 2 yields an empty list.
    std::vector<std::string> track;
    if (!current().empty())
        track.push_back(current());
    for (const std::string& name : queued())
        track.push_back(name);
    EXPECT_EQ(track, c.track);
    // Follows the linked entries from the current one through the queue. With no current entry the
    // loop body is skipped.
    for (TrackEntry* entry = cat->getCurrent(1); entry; entry = entry->getNext())
        EXPECT_FALSE(entry->getLoop());
    int voices = 0;
    // The comparison adds 1 for a playEffect call and 0 for another kind.
    for (const auto& call : audioLog().calls())
        voices += call.kind == "playEffect";
    // Two checks are needed: the named voice was played once, and no other effect was played
    // beside it.
    if (c.voice) {
        EXPECT_EQ(played(c.voice), 1);
        EXPECT_EQ(voices, 1);
    } else {
        EXPECT_EQ(voices, 0);
    }
    EXPECT_EQ(CurrentState, c.moodAfter ? c.moodAfter : c.mood);
}

using V = std::vector<std::string>;

// Row "sad", 5, 1 seeds a draw whose remainder by 5 is 1 and expects Sad_Tell_Down playing, Sad_EB
// and Sad queued, and one voice. Different draws may share a voice, as teeth 0 and 1 do. The
// "idel" draw 0 is absent because it starts a walk, which HudWalk checks. Cloth_View_Select moves
// on to Cloth_View_Idel when it plays something; draw 2 plays nothing and keeps the mood.
INSTANTIATE_TEST_SUITE_P(
    Moods, HudBundle,
    ::testing::Values(
        BundleCase{"sad", 5, 0, "Cat_Sad_Front_Move_Hand_On_Face.mp3", V{"Sad_Front", "Sad_Front_EB", "Sad_Front"}},
        BundleCase{"sad", 5, 1, "Cat_Sad_Tell_Down.mp3", V{"Sad_Tell_Down", "Sad_EB", "Sad"}},
        BundleCase{"sad", 5, 2, nullptr, V{"Sad", "Sad_EB", "Sad"}},
        BundleCase{"sad", 5, 4, nullptr, V{"Sad", "Sad_EB", "Sad"}},
        BundleCase{"idel", 5, 1, nullptr, V{"Exersize", "Normal_Idle_EB", "Normal_Idle"}},
        BundleCase{"idel", 5, 2, "Cat_Hi.mp3", V{"Hi", "Normal_Idle_EB", "Normal_Idle"}},
        BundleCase{"idel", 5, 3, "Cat_Tired_Looking_Around.mp3", V{"Tired_Looking_Around", "Tired_Idle", "Tired_Idle_EB"}},
        BundleCase{"idel", 5, 4, nullptr, V{"Normal_Idle_Right_Eyeclose", "Normal_Idle_EB", "Normal_Idle"}},
        BundleCase{"hang", 5, 0, nullptr, V{"Hangging_Change_Mouth", "Hangging_EB", "Hangging"}},
        BundleCase{"hang", 5, 1, nullptr, V{"Hangging_Hand_&_Leg_Move", "Hangging_EB", "Hangging"}},
        BundleCase{"hang", 5, 3, nullptr, V{"Hangging", "Hangging_EB", "Hangging"}},
        BundleCase{"fever", 5, 0, "Cat_Fever_Sad_Idle_Vibrate.mp3", V{"Fever_Sad_Idle_Vibrate", "Fever_Sad_Idle_EB", "Fever_Sad_Idle"}},
        BundleCase{"fever", 5, 1, nullptr, V{"Fever_Sad_Left", "Fever_Sad_Idle_EB", "Fever_Sad_Idle"}},
        BundleCase{"fever", 5, 2, nullptr, V{"Fever_Sad_Idle", "Fever_Sad_Idle_EB", "Fever_Sad_Idle"}},
        BundleCase{"teeth", 5, 0, "Cat_Teeth_View_Sad_2_Hand_Move_On_Face2.mp3", V{"Teeth_View_Sad_2_Hand_Move_On_Face", "Teeth_View_Sad_Idle", "Teeth_View_Sad_Idle_EB"}},
        BundleCase{"teeth", 5, 1, "Cat_Teeth_View_Sad_2_Hand_Move_On_Face2.mp3", V{"Teeth_View_Sad_2_Hand_Move_On_Face2", "Teeth_View_Sad_Idle", "Teeth_View_Sad_Idle_EB"}},
        BundleCase{"teeth", 5, 3, nullptr, V{"Teeth_View_Sad_Idle_EB", "Teeth_View_Sad_Idle", "Teeth_View_Sad_Idle_EB"}},
        BundleCase{"sleep", 5, 0, "Cat_Sleep_Time_2.mp3", V{"Sleep_Time_1", "Sleeping_Idle_Sad_EB", "Sleeping_Idle_Sad"}},
        BundleCase{"sleep", 5, 1, "Cat_Sleeping_Idle_Yawn_1.mp3", V{"Sleeping_Idle_Yawn_1", "Sleeping_Idle_Sad_EB", "Sleeping_Idle_Sad"}},
        BundleCase{"sleep", 5, 2, "Cat_Sleeping_Idle_Yawn_2.mp3", V{"Sleeping_Idle_Yawn_2", "Sleeping_Idle_Sad_EB", "Sleeping_Idle_Sad"}},
        BundleCase{"sleep", 5, 4, nullptr, V{"Sleeping_Idle_Sad", "Sleeping_Idle_Sad_EB", "Sleeping_Idle_Sad"}},
        BundleCase{"toilet", 2, 0, "Cat_Washroom_Idle_Control.mp3", V{"Washroom_Idle_Control", "Washroom_Idle_EB", "Washroom_Idle_EB"}},
        BundleCase{"toilet", 2, 1, nullptr, V{"Washroom_Idle_Eyeball_Movment", "Washroom_Idle_EB", "Washroom_Idle_EB"}},
        BundleCase{"hungry", 5, 0, "Cat_Hungry_2.mp3", V{"Hungry_2", "Idle_EB", "Idle"}},
        BundleCase{"hungry", 5, 1, "Cat_Hungry.mp3", V{"Hungry", "Idle_EB", "Idle"}},
        BundleCase{"hungry", 5, 2, nullptr, V{"Idle", "Idle_EB", "Idle"}},
        BundleCase{"Sofa_Sit", 5, 0, "Cat_Sofa_Sit_Idle_Normal_Tounge.mp3", V{"Sofa_Sit_Idle_Normal_Tounge", "Sofa_Sit_Idle_EB", "Sofa_Sit_Idle"}},
        BundleCase{"Sofa_Sit", 5, 1, "Cat_Sofa_Sit_Idle_Meow.mp3", V{"Sofa_Sit_Idle_Meow", "Sofa_Sit_Idle_EB", "Sofa_Sit_Idle"}},
        BundleCase{"Sofa_Sit", 5, 2, nullptr, V{"Sofa_Sit_Idle_Leg_Movement", "Sofa_Sit_Idle_EB", "Sofa_Sit_Idle"}},
        BundleCase{"Sofa_Sit", 5, 3, nullptr, V{"Sofa_Sit_HOld_Leg_Dance", "Sofa_Sit_Idle_EB", "Sofa_Sit_Idle"}},
        BundleCase{"Sofa_Sit", 5, 4, nullptr, V{"Sofa_Sit_Idle_Bore", "Sofa_Sit_Idle_EB", "Sofa_Sit_Idle"}},
        BundleCase{"Idel_Kitchen", 3, 0, "Cat_Hungry.mp3", V{"Hungry", "Normal_Idle_EB", "Normal_Idle"}},
        BundleCase{"Idel_Kitchen", 3, 1, "Cat_Hungry_2.mp3", V{"Hungry_2", "Normal_Idle_EB", "Normal_Idle"}},
        BundleCase{"Idel_Kitchen", 3, 2, "Cat_Idle_Move_Tongue.mp3", V{"Idle_Move_Tongue", "Normal_Idle_EB", "Normal_Idle"}},
        BundleCase{"Cloth_View_Idel", 2, 0, nullptr, V{"Idle"}},
        BundleCase{"Cloth_View_Idel", 2, 1, nullptr, V{"Idle_EB"}},
        BundleCase{"Falldown_Idle_EB", 2, 0, nullptr, V{"Falldown_Idle_up", "Falldown_Idle", "Falldown_Idle_EB"}},
        BundleCase{"Falldown_Idle_EB", 2, 1, nullptr, V{"Falldown_Idle_Movement", "Falldown_Idle", "Falldown_Idle_EB"}},
        BundleCase{"Cloth_View_Select", 5, 0, "Cat_Cloth_View_Animation_1.mp3", V{"Cloth_View_Animation_1"}, "Cloth_View_Idel"},
        BundleCase{"Cloth_View_Select", 5, 1, "Cat_Cloth_View_Animation_2.mp3", V{"Cloth_View_Animation_2"}, "Cloth_View_Idel"},
        BundleCase{"Cloth_View_Select", 5, 2, nullptr, V{}},
        BundleCase{"Cloth_View_Select", 5, 3, "Cat_Cloth_View_Animation_3.mp3", V{"Cloth_View_Animation_3"}, "Cloth_View_Idel"},
        BundleCase{"Cloth_View_Select", 5, 4, "Cat_Cloth_View_Happy.mp3", V{"Cloth_View_Happy"}, "Cloth_View_Idel"}),
    caseName);

// The dance is added behind the current animation instead of replacing it, unlike the bundles
// above.
TEST_F(HudTest, DanceOnlyQueuesANumberedDanceWithItsVoice)
{
    openRoom();
    CurrentState = "dance";
    IstreeViewOpened = true;
    cat->setAnimation(1, "Idle", false);
    IstreeViewOpened = false;
    uint64_t seed = 7;
    seedRandom(seed);
    // Takes the draw the picker will take and maps it to 1..13: remainder 0 gives Dance_1 and
    // remainder 12 gives Dance_13. The source is then seeded again so the picker sees the same
    // number.
    int n = int(randomU32() % 13) + 1;
    seedRandom(seed);
    hud->PlayAnimation(0);
    EXPECT_EQ(current(), "Idle");
    EXPECT_EQ(queued(), V{"Dance_" + std::to_string(n)});
    // The dance voice is requested without the .mp3 ending that the bundle voices carry.
    EXPECT_EQ(played("Cat_Dance_" + std::to_string(n)), 1);
    hud->PlayAnimation(0);  // one dance waits: the picker holds off
    EXPECT_EQ(queued().size(), 1u);
}

// Picks two voiced "idel" bundles in a row, draws 2 and 3, and expects the second to end the first
// one's sound.
TEST_F(HudTest, VoiceStopsTheCatsPreviousVoice)
{
    openRoom();
    CurrentState = "idel";
    cat->clearTracks();
    seedRandom(seedFor(5, 2));
    hud->PlayAnimation(0);
    // Cat_Sound_Id holds the id of the latest voice; it is kept here because the next pick
    // overwrites it.
    unsigned first = hud->Cat_Sound_Id;
    EXPECT_EQ(audioLog().playingEffects(), std::vector<unsigned>{first});
    // The first bundle left two entries queued, which would make the picker hold off. Clearing
    // them lets the second pick happen.
    cat->clearTracks();
    seedRandom(seedFor(5, 3));
    hud->PlayAnimation(0);
    EXPECT_NE(hud->Cat_Sound_Id, first);
    // Just the new id may still be playing; if the old voice had not been stopped, the list would
    // hold two.
    EXPECT_EQ(audioLog().playingEffects(), std::vector<unsigned>{hud->Cat_Sound_Id});
}

// ---- the gate --------------------------------------------------------------------------

struct GateCase {
    const char* name;
    // 255 means the cat is free. 254 is the busy mark that RunAnimation and the walk put on it, a
    // difference too small to notice on screen.
    uint8_t opacity;
    bool queue;
    bool treeOpen;
    const char* mood;
    bool acts;
};

// A case as a test line names it.
void PrintTo(const GateCase& c, std::ostream* os)
{
    *os << (c.name ? c.name : "null");
}

class HudGate : public HudTest, public ::testing::WithParamInterface<GateCase> {};

// The "free" row passes the gate and each other row changes one condition to close it. "Idle"
// stands on the track as a marker, so a different current name proves that the picker acted.
TEST_P(HudGate, PickerActsOnlyOnAFreeCatWithNothingQueuedAndTheTreeClosed)
{
    const GateCase& c = GetParam();
    openRoom();
    cat->clearTracks();
    cat->setAnimation(1, "Idle", false);
    if (c.queue)
        cat->addAnimation(1, "Idle_EB", false, 0);
    cat->setOpacity(c.opacity);
    IstreeViewOpened = c.treeOpen;
    CurrentState = c.mood;
    audioLog().clear();
    seedRandom(seedFor(5, 1));  // "sad": a voiced bundle
    hud->PlayAnimation(0);
    // The chosen draw gives a bundle that neither starts with "Idle" nor is silent, so track and
    // audio log must agree on whether the picker acted.
    EXPECT_EQ(current() != "Idle", c.acts);
    EXPECT_EQ(audioLog().calls().empty(), !c.acts);
}

// The last two rows leave the gate conditions open but use moods for which the picker starts
// nothing.
INSTANTIATE_TEST_SUITE_P(Gates, HudGate,
                         ::testing::Values(GateCase{"free", 255, false, false, "sad", true},
                                           GateCase{"busy", 254, false, false, "sad", false},
                                           GateCase{"queued", 255, true, false, "sad", false},
                                           GateCase{"tree_open", 255, false, true, "sad", false},
                                           GateCase{"mood_Idle", 255, false, false, "Idle", false},
                                           GateCase{"mood_off", 255, false, false, "off", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudTest, PickerRunsEveryFrameAndReplacesTheLastAnimationOfABundle)
{
    setNeed(3);  // "sad"
    openRoom();
    // One frame is enough: the picker does not wait for the unqueued "Idle" to finish before
    // replacing it.
    advance();
    std::string first = current();
    EXPECT_NE(first, "Idle");
    EXPECT_EQ(queued().size(), 2u);
    advanceSeconds(1.0);
    EXPECT_EQ(current(), first);  // the bundle plays on while something is queued
}

TEST_F(HudTest, NothingStartsWhileRunAnimationHoldsTheCat)
{
    setNeed(3);
    openRoom();
    hud->RunAnimation(0, 2.0f, "Hi");
    // RunAnimation takes hold on the next frame. The log is cleared after that frame, so the
    // silence check covers just the time in which the cat is held.
    advance();
    audioLog().clear();
    // 1.5 s stays inside the 2 s hold; past its end the picker would be free to start a "sad"
    // bundle.
    advanceSeconds(1.5);
    EXPECT_EQ(current(), "Hi");
    EXPECT_TRUE(audioLog().calls().empty());
}

// ---- the random walk -------------------------------------------------------------------------

struct WalkCase {
    float catX;
    // The range is half open and 300 wide: fromX can be reached, toX cannot.
    float fromX, toX;  // the target's range
    // A turned cat is mirrored by a negative x scale.
    bool turns;
};

// A case as a test line names it.
void PrintTo(const WalkCase& c, std::ostream* os)
{
    *os << "catX " << c.catX << ", fromX " << c.fromX << ", toX " << c.toX << ", turns " << c.turns;
}

class HudWalk : public HudTest, public ::testing::WithParamInterface<WalkCase> {};

// Repeats the picker's own random draws to learn the target, then checks the walk at its first
// frame and just after its end.
TEST_P(HudWalk, IdleWalkGoesToTheOtherHalfOfTheRoom)
{
    const WalkCase& c = GetParam();
    openRoom();
    cat->setPositionX(c.catX);
    cat->clearTracks();
    CurrentState = "idel";
    uint64_t seed = seedFor(5, 0);
    seedRandom(seed);
    // Discards the draw that chose the walk, since the picker uses the following one for the
    // target. Without this line the target would come from the wrong number.
    randomU32();
    // With fromX 600 and a random value of 0.5 the target is 750.
    float target = c.fromX + random01() * 300;
    seedRandom(seed);
    hud->PlayAnimation(0);
    EXPECT_EQ(cat->getScaleX() < 0, c.turns);
    EXPECT_GT(hud->Img_Shadow->getNumberOfRunningActions(), 0u);
    // The walk takes 0.005 s per unit, measured from the cat at height 100 to a point at height 0.
    // From x 456 to 756 that is the root of 300² + 100², about 316 units, or 1.58 s, although the
    // cat's height ends unchanged.
    float seconds = 0.005f * Vec2(target, 0).distance(Vec2(c.catX, 100));
    IstreeViewOpened = true;  // the picker stays out of the way of the checks below
    advance();
    // The walk holds the cat with the same 254 mark as RunAnimation, and its animation loops
    // because the distance decides how long it lasts.
    EXPECT_EQ(cat->getOpacity(), 254);
    EXPECT_EQ(current(), "Walk_Sad");
    EXPECT_TRUE(cat->getCurrent(1)->getLoop());
    advanceSeconds(seconds + 0.05);
    EXPECT_NEAR(cat->getPositionX(), target, 0.5f);
    EXPECT_FLOAT_EQ(cat->getPositionY(), 100);
    EXPECT_GE(target, c.fromX);
    EXPECT_LT(target, c.toX);
    EXPECT_EQ(cat->getOpacity(), 255);
    // The shadow's action has to end with the walk, or it would go on under a standing cat.
    EXPECT_EQ(hud->Img_Shadow->getNumberOfRunningActions(), 0u);
}

// The cat at 456 heads right, while at exactly 512 it already heads left.
INSTANTIATE_TEST_SUITE_P(Sides, HudWalk,
                         ::testing::Values(WalkCase{456, 600, 900, false}, WalkCase{700, 150, 450, true},
                                           WalkCase{512, 150, 450, true}));

// ---- the sofa bout ----------------------------------------------------------------------------

TEST_F(HudTest, PutOnSofaSilencesTheBubbleAndStartsJumping)
{
    openRoom();
    cat->clearTracks();
    CurrentState = "Sofa_Put_On_Sofa";
    hud->PlayAnimation(0);
    // The mood changes within the same call, so the next pick is already a jump.
    EXPECT_EQ(CurrentState, "Sofa_Jump");
    EXPECT_EQ(current(), "Sofa_Put_On_Sofa");
    EXPECT_EQ(played("Cat_Sofa_Put_On_Sofa.mp3"), 1);
    // Opacity 254 marks the bubble as silenced, while scale 0 is what hides it. The 20 s that
    // follow must pass without its entry sound.
    EXPECT_EQ(hud->Img_Popup->getOpacity(), 254);
    EXPECT_FLOAT_EQ(hud->Img_Popup->getScale(), 0);
    advanceSeconds(20);
    EXPECT_EQ(played("tool entry.mp3"), 0);
}

TEST_F(HudTest, SofaBoutCountsJumpsAndBouncesHighOnTheThird)
{
    openRoom();
    CurrentState = "Sofa_Jump";
    cat->clearTracks();
    hud->PlayAnimation(0);
    EXPECT_EQ(hud->Sofa_Jump_Count, 1);
    EXPECT_EQ(current(), "Sofa_Jump");
    EXPECT_EQ(played("Cat_Sofa_Jump.mp3"), 1);
    // Emptying the track stands for the jump having finished, so that the next call picks again
    // and counts one more.
    cat->clearTracks();
    hud->PlayAnimation(0);
    EXPECT_EQ(hud->Sofa_Jump_Count, 2);
    cat->clearTracks();
    hud->PlayAnimation(0);
    EXPECT_EQ(hud->Sofa_Jump_Count, 3);
    EXPECT_EQ(current(), "Sofa_Jump_2_Continue");
    EXPECT_EQ(played("Cat_Sofa_Jump_2_Continue.mp3"), 1);

    // Keeps the picker from counting a fourth jump while the bounce runs.
    IstreeViewOpened = true;
    // The bounce up and down fills half of the animation. The loop runs that long at 60 frames a
    // second plus three spare frames; a half of 0.5 s gives 33.
    float half = hud->getAnimationDuration("Sofa_Jump_2_Continue") / 2;
    float highest = 0;
    for (int frame = 0; frame < int(half * 60) + 3; ++frame) {
        advance();
        highest = std::max(highest, cat->getPositionY());
    }
    // The peak can fall between two frames, so the highest sampled position may be slightly under
    // 300.
    EXPECT_NEAR(highest, 300, 2);
    EXPECT_NEAR(cat->getPositionY(), 100, 0.01f);
    // An unchanged mood tells this high bounce from a fall, which uses the same animation.
    EXPECT_EQ(CurrentState, "Sofa_Jump");
}

struct FourthJumpCase {
    uint32_t draw;
    bool fallsOff;
};

// A case as a test line names it.
void PrintTo(const FourthJumpCase& c, std::ostream* os)
{
    *os << "draw " << c.draw << ", fallsOff " << c.fallsOff;
}

class HudFourthJump : public HudTest, public ::testing::WithParamInterface<FourthJumpCase> {};

// Starting from a count of 3 makes this the fourth pick. The count rises for every draw, but
// without a fall this pick starts neither an animation nor an action.
TEST_P(HudFourthJump, FourthPickFallsOffOnceInThree)
{
    openRoom();
    CurrentState = "Sofa_Jump";
    hud->Sofa_Jump_Count = 3;
    cat->clearTracks();
    seedRandom(seedFor(3, GetParam().draw));
    hud->PlayAnimation(0);
    EXPECT_EQ(hud->Sofa_Jump_Count, 4);
    EXPECT_EQ(current(), GetParam().fallsOff ? "Sofa_Jump_2_Continue" : "");
    EXPECT_EQ(cat->getNumberOfRunningActions() > 0, GetParam().fallsOff);
}

INSTANTIATE_TEST_SUITE_P(Draws, HudFourthJump,
                         ::testing::Values(FourthJumpCase{0, false}, FourthJumpCase{1, true},
                                           FourthJumpCase{2, false}));

// No seed is set here: unlike the fourth pick, the seventh is expected to fall whatever the draw.
TEST_F(HudTest, SeventhPickFallsOffTheSofaOntoTheFloor)
{
    openRoom();
    // A place and size away from the floor values, so that the landing has to change both.
    cat->setPosition(Vec2(162, 257));
    cat->setScale(0.3f);
    CurrentState = "Sofa_Jump";
    hud->Sofa_Jump_Count = 6;
    cat->clearTracks();
    hud->PlayAnimation(0);
    EXPECT_EQ(hud->Sofa_Jump_Count, 7);
    EXPECT_EQ(current(), "Sofa_Jump_2_Continue");
    IstreeViewOpened = true;
    advanceSeconds(hud->getAnimationDuration("Sofa_Jump_2_Continue") / 2 + 0.05);
    // The fall carries the cat 100 to the right, from 162 to 262, and down to the floor height of
    // 100.
    EXPECT_NEAR(cat->getPositionX(), 262, 0.01f);
    EXPECT_NEAR(cat->getPositionY(), 100, 0.01f);
    EXPECT_EQ(CurrentState, "Falldown_Idle_EB");
    EXPECT_EQ(current(), "Falldown_Idle");
    EXPECT_FLOAT_EQ(cat->getScaleX(), 0.4f);
    EXPECT_FLOAT_EQ(cat->getScaleY(), 0.4f);
    // Falling does not reset the count.
    EXPECT_EQ(hud->Sofa_Jump_Count, 7);
}

TEST_F(HudTest, SofaBoutInTheLivingRoomSqueezesTheSofaAndStopsTheMusicNotes)
{
    Which_Level = 3;
    auto* sofaRoom = SofaTestRoom::create();
    openRoom(sofaRoom);
    // A long action stands in for the playing notes, so a count of zero after the pick shows that
    // it was stopped.
    sofaRoom->Prtcl_Music->runAction(DelayTime::create(30));
    cat->clearTracks();
    CurrentState = "Sofa_Put_On_Sofa";
    hud->PlayAnimation(0);
    EXPECT_EQ(sofaRoom->Prtcl_Music->getNumberOfRunningActions(), 0u);
    Sprite* sofa = sofaRoom->Img_Sofa[0];
    IstreeViewOpened = true;
    // Near 0.2 s the sofa is pressed to 0.95 of its height; by 0.44 s it is back at full height
    // with no action left.
    advanceSeconds(0.22);
    EXPECT_NEAR(sofa->getScaleY(), 0.95f, 0.005f);
    EXPECT_FLOAT_EQ(sofa->getScaleX(), 1);
    advanceSeconds(0.22);
    EXPECT_FLOAT_EQ(sofa->getScaleY(), 1);
    EXPECT_EQ(sofa->getNumberOfRunningActions(), 0u);

    // An ordinary jump: four squeezes, each after 0.8 s.
    cat->clearTracks();
    // Opens the gate for a single pick and shuts it again before frames run.
    IstreeViewOpened = false;
    hud->PlayAnimation(0);
    IstreeViewOpened = true;
    EXPECT_EQ(hud->Sofa_Jump_Count, 1);
    // The checks fall at 0.75, 0.9, 3.9 and 4.1 s: before the first squeeze, inside it, inside the
    // last and after the end.
    advanceSeconds(0.75);
    EXPECT_FLOAT_EQ(sofa->getScaleY(), 1);
    advanceSeconds(0.15);
    EXPECT_LT(sofa->getScaleY(), 1);
    advanceSeconds(3.0);
    EXPECT_GT(sofa->getNumberOfRunningActions(), 0u);
    advanceSeconds(0.2);
    EXPECT_EQ(sofa->getNumberOfRunningActions(), 0u);
}

// Same level and room as the test above; the hospital flag alone keeps the sofa still, and the
// mood moves on regardless.
TEST_F(HudTest, SofaBoutInTheHospitalLeavesTheSofaAlone)
{
    Which_Level = 3;
    IsHospitalView = true;
    auto* sofaRoom = SofaTestRoom::create();
    openRoom(sofaRoom);
    cat->clearTracks();
    CurrentState = "Sofa_Put_On_Sofa";
    hud->PlayAnimation(0);
    EXPECT_EQ(sofaRoom->Img_Sofa[0]->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(CurrentState, "Sofa_Jump");
}

} // namespace
