// The snowflakes: the taps that open and close the mouth, the drags, the
// tongue box by facing, the flakes eaten one a frame, the stars, the bee
// that costs them, its buzz, and the win.
#include "minigames/MiniGame_4ForstBite.h"
#include "minigames/Wander.h"
#include "minigames_fixture.h"
#include "pet/UILayer.h"

namespace {

using minigames_test::MiniGamesTest;
using Game = MiniGame_4ForstBite;

// Touches go in as screen points, while the game's positions are in a layer scaled by 0.8, so the
// tests convert with screen(). calm() empties the scene, and flakeAt() and eatSpecial() then feed
// the animal by hand, so what it eats does not hang on the random fall.
class SnowflakeGameTest : public MiniGamesTest {
protected:
    void SetUp() override
    {
        MiniGamesTest::SetUp();
        game = startGame<Game>(4);
        ASSERT_NE(game, nullptr);
    }

    Vec2 screen(const Vec2& inLayer) const { return game->convertToWorldSpace(inLayer); }
    Vec2 animalCentre() const
    {
        Rect box = game->Skl_Animal->getBoundingBox();
        return Vec2(box.getMidX(), box.getMidY());
    }
    // A tap on the animal (down and up on the same point).
    void tapAnimal()
    {
        touchDown(screen(animalCentre()));
        touchUp(screen(animalCentre()));
    }
    // No more flakes fall, none is left, and the bee flies off far away.
    void calm()
    {
        game->unschedule(schedule_selector(Game::createSnowFlakes));
        // Gathered first and removed afterwards, since removing a child changes the list being
        // walked.
        std::vector<Node*> flakes;
        for (Node* child : game->getChildren())
            if (child->getTag() >= Game::kFirstFlakeTag)
                flakes.push_back(child);
        for (Node* flake : flakes)
            flake->removeFromParent();
        parkBee(Vec2(900, 650));
    }
    void parkBee(const Vec2& at)
    {
        // Stops the flight by its tag; a wandering bee would otherwise move off the given point.
        game->Img_Bee->stopActionByTag(kWanderActionTag);
        game->Img_Bee->setPosition(at);
    }
    // One of the game's own flakes, held still at a point of the layer.
    Sprite* flakeAt(const Vec2& at, bool special)
    {
        // The game itself makes the flake, and the newest has the tag before Next_Flake_Tag. Its
        // actions are stopped so that it neither falls nor leaves by itself. The scale alone makes
        // it special, 0.4 against 0.8; the image stays whatever was drawn.
        game->createSnowFlakes(0);
        auto* flake = static_cast<Sprite*>(game->getChildByTag(game->Next_Flake_Tag - 1));
        flake->stopAllActions();
        flake->setPosition(at);
        flake->setScale(special ? 0.4f : 0.8f);
        return flake;
    }
    // The tongue bone's point in the layer.
    Vec2 tonguePoint() const
    {
        Bone* bone = game->Skl_Animal->findBone("Tounge");
        // Bone coordinates belong to the skeleton node, so they pass through the world to the
        // layer. The animation and the facing move the bone: read the point right before using it.
        return game->convertToNodeSpace(
            game->Skl_Animal->convertToWorldSpace(Vec2(bone->getWorldX(), bone->getWorldY())));
    }
    // A special flake eaten with the mouth open.
    void eatSpecial()
    {
        Vec2 p = tonguePoint();
        // The tongue box reaches out to the side the animal faces, so the flake goes 60 right of
        // the bone when scaleX is negative and 70 left of it when positive.
        Sprite* flake = flakeAt(game->Skl_Animal->getScaleX() < 0 ? p + Vec2(60, -25) : p + Vec2(-70, -25), true);
        advance();
        ASSERT_EQ(flake->getParent(), nullptr);
    }
    // Counts by image size: a star grows from scale 0 to 1, and past halfway it is taken as lit.
    // Star_Count changes at once, the images later.
    int lit() const
    {
        int n = 0;
        for (Sprite* star : game->Img_Star_Full)
            n += star->getScale() > 0.5f ? 1 : 0;
        return n;
    }

    Game* game = nullptr;
};

TEST_F(SnowflakeGameTest, TheSceneAsItStarts)
{
    EXPECT_FLOAT_EQ(game->getScaleX(), 0.8f);
    // 1.25 undoes the layer's 0.8, so the background is drawn at full scale.
    EXPECT_FLOAT_EQ(game->Img_Bg->getScaleX(), 1.25f);
    SkeletonAnimation* animal = game->Skl_Animal;
    EXPECT_EQ(animal->getPosition(), Vec2(250, 125));
    // Negative scaleX is the animal facing right, positive facing left.
    EXPECT_FLOAT_EQ(animal->getScaleX(), -0.8f);
    EXPECT_EQ(animal->getTag(), 1);
    EXPECT_FLOAT_EQ(animal->getTimeScale(), 1.1f);
    EXPECT_EQ(game->Img_Tongue->getParent(), animal);
    for (int k = 0; k < Game::kStars; ++k) {
        EXPECT_EQ(game->Img_Star_Empty[k]->getPosition(), Vec2(float(60 + 100 * k - I5_Width), 714));
        EXPECT_EQ(game->Img_Star_Full[k]->getPosition(), game->Img_Star_Empty[k]->getPosition());
        EXPECT_FLOAT_EQ(game->Img_Star_Full[k]->getScale(), 0);
        EXPECT_EQ(game->Img_Star_Full[k]->getFileName(), "4FrostBite_star.png");
    }
    EXPECT_EQ(game->Key_Listener, nullptr);
    advanceSeconds(3.05);
    ASSERT_NE(game->Key_Listener, nullptr) << "made 3 s after init";
    EXPECT_TRUE(game->Key_Listener->isEnabled());
}

TEST_F(SnowflakeGameTest, FlakesFallEveryTenthOfASecondOneInFifteenSpecial)
{
    advanceSeconds(30);
    int special = 0, plain = 0;
    for (Node* child : game->getChildren()) {
        if (child->getTag() < Game::kFirstFlakeTag)
            continue;
        auto* flake = static_cast<Sprite*>(child);
        bool isSpecial = flake->getFileName() == "4FrostBite_snow2.png";
        EXPECT_FLOAT_EQ(flake->getScale(), isSpecial ? 0.4f : 0.8f);
        EXPECT_GE(flake->getPositionY(), 125);
        (isSpecial ? special : plain) += 1;
    }
    // The tag counts all flakes made, also those already gone: 30 s at one per 0.1 s is 300.
    EXPECT_NEAR(game->Next_Flake_Tag - Game::kFirstFlakeTag, 300, 2);
    EXPECT_GT(special, 0);
    EXPECT_GT(plain, 8 * special);
}

struct TapCase {
    float sideways;
    bool tap;
};

void PrintTo(const TapCase& c, std::ostream* out)
{
    std::ostream& os = *out;
    os << "sideways " << c.sideways << (c.tap ? " tap" : " drag");
}

class SnowflakeTapTest : public SnowflakeGameTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(SnowflakeTapTest, ATapEndsOnTheAnimalLessThan30Sideways)
{
    Vec2 start = animalCentre();
    touchDown(screen(start));
    touchUp(screen(start + Vec2(GetParam().sideways, 0)));
    EXPECT_EQ(game->Is_Mouth_Open, GetParam().tap);
    EXPECT_EQ(audioLog().effectsPlayed("Chracter Open Mouth.mp3"), GetParam().tap ? 1 : 0);
    // Tag 10 marks the animal as held after a tap, so the next touch may drag it; 1 is its resting
    // tag.
    EXPECT_EQ(game->Skl_Animal->getTag(), GetParam().tap ? 10 : 1);
}

// The limit is exclusive on both sides: 29 is a tap, 30 is not. The name spells the sign out
// because a minus may not stand in a test name.
INSTANTIATE_TEST_SUITE_P(Snowflake, SnowflakeTapTest,
                         ::testing::Values(TapCase{0, true}, TapCase{29, true}, TapCase{-29, true}, TapCase{30, false},
                                           TapCase{-30, false}),
                         [](const auto& info) {
                             int d = int(info.param.sideways);
                             return (d < 0 ? "left_" : "right_") + std::to_string(d < 0 ? -d : d);
                         });

TEST_F(SnowflakeGameTest, ATouchEndingOffTheAnimalIsNoTap)
{
    touchDown(screen(animalCentre()));
    touchUp(screen(Vec2(animalCentre().x, 600)));
    EXPECT_FALSE(game->Is_Mouth_Open);
}

TEST_F(SnowflakeGameTest, AfterATapAnyMoveDragsTheAnimalUntilThatTouchEnds)
{
    tapAnimal();
    ASSERT_TRUE(game->Is_Mouth_Open);
    touchDown(screen(Vec2(800, 600)));  // far from the animal
    // The animal jumps to the finger's x and keeps its own y. The finger went left, yet from 250
    // to 700 the animal went right, so it faces right.
    touchMove(screen(Vec2(700, 600)));
    SkeletonAnimation* animal = game->Skl_Animal;
    EXPECT_FLOAT_EQ(animal->getPositionX(), 700);
    EXPECT_FLOAT_EQ(animal->getPositionY(), 125);
    EXPECT_FLOAT_EQ(animal->getScaleX(), -0.8f) << "moved right of where it was";
    EXPECT_FALSE(game->Ui_Layer->isVisible());
    EXPECT_FLOAT_EQ(animal->getTimeScale(), 1.5f);
    ASSERT_NE(animal->getCurrent(1), nullptr);
    EXPECT_EQ(animal->getCurrent(1)->getAnimation()->getName(), "Walk2") << "the mouth is open";
    EXPECT_EQ(animal->getNumberOfRunningActions(), 1u) << "the walk's cool-down";
    touchMove(screen(Vec2(650, 600)));
    EXPECT_FLOAT_EQ(animal->getScaleX(), 0.8f);
    touchUp(screen(Vec2(650, 600)));
    EXPECT_TRUE(game->Ui_Layer->isVisible());
    EXPECT_EQ(animal->getTag(), 1);
    // The release set the tag back to 1, so this touch, far from the animal, moves nothing: x
    // stays at 650.
    touchDown(screen(Vec2(800, 600)));
    touchMove(screen(Vec2(900, 600)));
    EXPECT_FLOAT_EQ(animal->getPositionX(), 650) << "no drag once the touch after the tap ended";
    touchUp(screen(Vec2(900, 600)));
}

TEST_F(SnowflakeGameTest, FlakesAreEatenOnlyWithTheMouthOpenOneAFrameLowestTagFirst)
{
    calm();
    Vec2 p = tonguePoint();
    // Both lie in the tongue box of an animal facing right; this one is made first, so it has the
    // lower tag.
    Sprite* first = flakeAt(p + Vec2(60, -25), false);
    Sprite* second = flakeAt(p + Vec2(70, -25), false);
    advanceSeconds(0.5);
    EXPECT_EQ(first->getParent(), game) << "the mouth is closed";
    tapAnimal();
    ASSERT_TRUE(game->Is_Mouth_Open);
    // Eaten before tapAnimal() returned, in the same touch that opened the mouth; the second waits
    // for the next frame.
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(second->getParent(), game);
    advance();
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_EQ(game->Img_Tongue->getChildrenCount(), 2u) << "both shown on the tongue";
    EXPECT_FALSE(game->Special_Eaten);
    advanceSeconds(1.8);
    EXPECT_EQ(game->Img_Tongue->getChildrenCount(), 0u) << "gone after 0.2 s and a 1.5 s fade";
}

struct FacingCase {
    float scaleX;
    bool eaten;
};

void PrintTo(const FacingCase& c, std::ostream* out)
{
    std::ostream& os = *out;
    os << "scaleX " << c.scaleX << (c.eaten ? " eaten" : " missed");
}

class SnowflakeTongueBoxTest : public SnowflakeGameTest, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(SnowflakeTongueBoxTest, TheTongueBoxIs20HighFacingOneWayAnd40TheOther)
{
    calm();
    tapAnimal();
    // The facing is set before the bone is read, because it mirrors the point.
    game->Skl_Animal->setScaleX(GetParam().scaleX);
    Vec2 p = tonguePoint();
    // A flake whose box starts 13 below the bone: above a 20-high box (y - 35 .. y - 15),
    // inside a 40-high one (y - 35 .. y + 5).
    float x = GetParam().scaleX < 0 ? p.x + 60 : p.x - 70;
    // 16 is half the flake's height at this scale, so its lower edge comes to 13 below the bone: 2
    // above the top of the low box at -15, well under the top of the high one at +5. The next
    // check confirms that half-height.
    Sprite* flake = flakeAt(Vec2(x, p.y - 13 + 16), false);
    ASSERT_NEAR(flake->getBoundingBox().getMinY(), p.y - 13, 0.01f);
    advance();
    EXPECT_EQ(flake->getParent() == nullptr, GetParam().eaten);
}

INSTANTIATE_TEST_SUITE_P(Snowflake, SnowflakeTongueBoxTest,
                         ::testing::Values(FacingCase{-0.8f, false}, FacingCase{0.8f, true}),
                         [](const auto& info) { return info.param.scaleX < 0 ? "negative" : "positive"; });

TEST_F(SnowflakeGameTest, SeveralSpecialFlakesMakeOneStarAndOnlyClosingEarnsIt)
{
    calm();
    tapAnimal();
    eatSpecial();
    eatSpecial();
    EXPECT_TRUE(game->Special_Eaten);
    EXPECT_EQ(game->Star_Count, 0) << "nothing while the mouth is open";
    // Two special flakes set one flag. Closing turns the flag into one star and clears it, so the
    // next opening and closing earns nothing.
    tapAnimal();  // closes
    EXPECT_EQ(game->Star_Count, 1);
    EXPECT_EQ(audioLog().effectsPlayed("Star Collect.mp3"), 1);
    advanceSeconds(0.25);
    EXPECT_FLOAT_EQ(game->Img_Star_Full[0]->getScale(), 1);
    tapAnimal();  // opens
    tapAnimal();  // closes with nothing special eaten
    EXPECT_EQ(game->Star_Count, 1);
    EXPECT_EQ(audioLog().effectsPlayed("Star Collect.mp3"), 1);
    EXPECT_EQ(audioLog().effectsPlayed("Chracter Close Mouth.mp3"), 2);
}

TEST_F(SnowflakeGameTest, TheBeeOnTheOpenTongueCostsEveryStar)
{
    calm();
    for (int star = 0; star < 2; ++star) {
        tapAnimal();
        eatSpecial();
        tapAnimal();
    }
    ASSERT_EQ(game->Star_Count, 2);
    // A third special flake is eaten but not yet banked, so the bee has both two stars and a
    // pending one to take.
    tapAnimal();
    eatSpecial();
    advanceSeconds(0.3);
    Vec2 p = game->convertToNodeSpace(game->Skl_Animal->convertToWorldSpace(game->Img_Tongue->getPosition()));
    game->Img_Bee->setPosition(p);
    advance();
    EXPECT_EQ(audioLog().effectsPlayed("puke.mp3"), 1);
    EXPECT_FALSE(game->Is_Mouth_Open);
    EXPECT_FALSE(game->Special_Eaten);
    EXPECT_EQ(game->Star_Count, 0);
    EXPECT_EQ(game->Img_Bee->getPosition(), Vec2(1200, 1200));
    EXPECT_EQ(game->Skl_Animal->getCurrent(1)->getAnimation()->getName(), "mouth_Close_O");
    // Checks at 0.7, 0.87 and 1.05 s fall around the losses at 0.75 and 0.9 s, so two, one and no
    // stars are still lit.
    advanceSeconds(0.7);
    EXPECT_EQ(lit(), 2) << "the fifth to third, unlit, go first";
    advanceSeconds(0.17);
    EXPECT_EQ(lit(), 1) << "the second at 0.75 s";
    advanceSeconds(0.18);
    EXPECT_EQ(lit(), 0) << "the first at 0.9 s";
    EXPECT_EQ(audioLog().effectsPlayed("star lost.mp3"), 5) << "all five, lit or not";
}

TEST_F(SnowflakeGameTest, TheBeeWithNoStarLitStillSoundsFiveLosses)
{
    calm();
    tapAnimal();
    Vec2 p = game->convertToNodeSpace(game->Skl_Animal->convertToWorldSpace(game->Img_Tongue->getPosition()));
    game->Img_Bee->setPosition(p);
    advanceSeconds(1.1);
    EXPECT_EQ(audioLog().effectsPlayed("star lost.mp3"), 5);
}

TEST_F(SnowflakeGameTest, TheBuzzStartsAgainAtEveryFlightAndOnlyOnePlays)
{
    unsigned first = game->Bee_Sound_Id;
    for (int second = 0; second < 20; ++second) {
        advanceSeconds(1);
        std::vector<unsigned> playing = audioLog().playingEffects();
        EXPECT_EQ(std::count(playing.begin(), playing.end(), game->Bee_Sound_Id), 1);
        ASSERT_EQ(game->loopingEffects().size(), 1u);
        EXPECT_EQ(game->loopingEffects()[0], game->Bee_Sound_Id);
        EXPECT_EQ(int(playing.size()), 1) << "only the buzz of the flight in progress";
    }
    EXPECT_NE(game->Bee_Sound_Id, first);
    EXPECT_GT(audioLog().effectsPlayed("Insect Bee Fly.mp3"), 3);
}

TEST_F(SnowflakeGameTest, TheBuzzStopsWhenTheGameIsLeftThroughTheExitPopup)
{
    calm();
    // Copied now, as the game may be gone once its scene is left.
    unsigned buzz = game->Bee_Sound_Id;
    leaveThroughTheExitPopup(game->Ui_Layer);
    ASSERT_TRUE(sceneIs<MinigameLevel_Screen>());
    std::vector<unsigned> playing = audioLog().playingEffects();
    EXPECT_EQ(std::find(playing.begin(), playing.end(), buzz), playing.end());
}

TEST_F(SnowflakeGameTest, TheFifthStarLeavesOneSecondLaterWithTheBuzzStopped)
{
    calm();
    for (int star = 0; star < Game::kStars; ++star) {
        tapAnimal();
        eatSpecial();
        tapAnimal();
    }
    ASSERT_EQ(game->Star_Count, 5);
    unsigned buzz = game->Bee_Sound_Id;
    // Checked at 0.95 and 1.05 s, around the 1 s delay. This win goes straight to the next screen,
    // without the winning sound.
    advanceSeconds(0.95);
    EXPECT_TRUE(sceneIs<Game>());
    advanceSeconds(0.1);
    EXPECT_TRUE(sceneIs<CommonScreen>());
    EXPECT_EQ(transitions(), 0);
    std::vector<unsigned> playing = audioLog().playingEffects();
    EXPECT_EQ(std::find(playing.begin(), playing.end(), buzz), playing.end());
    EXPECT_EQ(audioLog().effectsPlayed("you won.mp3"), 0);
    EXPECT_EQ(audioLog().effectsPlayed("Sparkle 4.mp3"), 0);
}

TEST_F(SnowflakeGameTest, TheIdlePickerFollowsTheMouth)
{
    SkeletonAnimation* animal = game->Skl_Animal;
    advance();
    ASSERT_TRUE(animal->hasQueued(1));
    // The picker fills the queue on track 1: one Idle_EB and then Idle behind the current
    // animation.
    EXPECT_EQ(animal->getCurrent(1)->getNext()->getAnimation()->getName(), "Idle_EB");
    EXPECT_EQ(animal->getCurrent(1)->getNext()->getNext()->getAnimation()->getName(), "Idle");
    tapAnimal();
    advanceSeconds(1);
    EXPECT_FALSE(animal->hasQueued(1)) << "held after the tap: the picker waits";
    // A touch off the animal ends the hold without toggling the mouth, so the picker runs again
    // and takes the open-mouth Idle2.
    touchDown(screen(Vec2(800, 600)));
    touchUp(screen(Vec2(800, 600)));
    advance();
    ASSERT_TRUE(animal->hasQueued(1));
    EXPECT_EQ(animal->getCurrent(1)->getNext()->getAnimation()->getName(), "Idle2");
}

// The main path: the player keeps the open mouth under the special flakes,
// shuts it when the bee comes near, and closes it to bank each special one.
TEST_F(SnowflakeGameTest, CatchingSpecialFlakesWinsWithTheSeededRandom)
{
    tapAnimal();  // open; the animal stays held until the next touch ends
    touchDown(screen(Vec2(900, 650)));
    for (int frame = 0; frame < 60 * 240 && game->Star_Count < Game::kStars; ++frame) {
        Vec2 bee = game->Img_Bee->getPosition();
        // Just the bee's height is looked at; wherever it is across the layer, it counts as near
        // between y 120 and 400.
        bool beeNear = bee.y < 400 && bee.y > 120;
        if (game->Is_Mouth_Open && (game->Special_Eaten || beeNear)) {
            // The drag has to end first, since the tap needs its own touch. It ends far from the
            // animal, so it does not toggle the mouth.
            touchUp(screen(Vec2(900, 650)));
            tapAnimal();  // close: a star when a special one was eaten
            continue;
        }
        if (!game->Is_Mouth_Open) {
            if (beeNear) {
                advance();
                continue;
            }
            // The tap opens the mouth and holds the animal; the finger then goes down again so
            // that later moves drag it.
            tapAnimal();  // open again
            touchDown(screen(Vec2(900, 650)));
            continue;
        }
        // Under the lowest special flake.
        Sprite* target = nullptr;
        for (Node* child : game->getChildren()) {
            // Children of other types give null and are passed over. Flakes on the tongue are
            // children of Img_Tongue, so they are not seen here.
            auto* flake = dynamic_cast<Sprite*>(child);
            if (flake && child->getTag() >= Game::kFirstFlakeTag && flake->getScale() < 0.8f &&
                child->getNumberOfRunningActions() > 0 && (!target || child->getPositionY() < target->getPositionY()))
                target = flake;
        }
        if (!target) {
            advance();
            continue;
        }
        // Facing right the box lies 144..264 right of the animal; step so the move faces that way.
        float x = target->getPositionX() - 204;
        // A drag puts the animal at the finger's x, so x and from can be compared directly; 204 is
        // the middle of 144..264.
        float from = game->Skl_Animal->getPositionX();
        if (std::abs(x - from) < 1)
            advance();
        else if (x > from)
            touchMove(screen(Vec2(x, 650)));
        else {
            // Going left would turn the animal left. From 500 to 400 it first goes to 399 and then
            // right by 1 to 400, so it ends facing right.
            touchMove(screen(Vec2(x - 1, 650)));
            touchMove(screen(Vec2(x, 650)));
        }
    }
    ASSERT_EQ(game->Star_Count, Game::kStars);
    advanceSeconds(1.1);
    EXPECT_TRUE(sceneIs<CommonScreen>());
}

} // namespace
