/*
 * Runs one loop of swing, leap, verdict and retry. getSwing restarts itself after every swing
 * until a touch stops it, hides the seated cat and sends the leaping cat off from the same spot; a
 * timed sequence then lands it and asks JudgeLanding for the verdict, and Retry begins again. The
 * seated cat is a child of the swing and the leaping cat a child of the world, so the place has to
 * be converted at the takeoff. The seated cat's opacity is the state both the touch and the shadow
 * read.
 */
#include "minigames/MiniGame10.h"

#include "minigames/CatDressing.h"
#include "minigames/LaunchRound.h"
#include "minigames/MiniGameWin.h"
#include "pet/UILayer.h"

namespace {

constexpr float kHalfSwing = 0.6f;
constexpr int kGrowStep = 4;
constexpr int kDieStep = 7;
constexpr float kGroundY = 200;
constexpr float kBoardY = 376;
constexpr float kBoardRange = 900;
constexpr float kCheckAfterLanding = 0.1f;
// These opacities are compared exactly as state flags, so fading the seated cat would lock out the
// leap and move the shadow to the other cat.
constexpr uint8_t kReady = 255;
constexpr uint8_t kBusy = 254;
const LaunchRetry kRetry{2.0f, false};

enum class Parent { World, Swing, Board };
enum class Kind { Sprite, SeatedCat, LeapingCat };

// One object of the scene, added to its parent in table order.
struct Piece {
    Kind kind;
    // Null where no later code needs the sprite. The cat kinds store their pointers separately and
    // use only the parent and position of their row.
    Sprite* MiniGame10::*member;
    const char* file;
    // The swing and the board must come earlier in the table than their children, since their
    // pointers are filled in while the table is walked.
    Parent parent;
    Vec2 pos;
    Vec2 anchor;  // (-1, -1): the default
    int z;
    float scaleY; // 0: the maker's scale
    bool flipped;
};

// A marker, not a real anchor: buildScene leaves the sprite's anchor alone when it meets it.
constexpr Vec2 kNoAnchor(-1, -1);

// The background B's x is background A's less 2048: the mirrored copy joins on its left.
const Piece kScene[] = {
    {Kind::Sprite, nullptr, "MiniGame10bg.png", Parent::World, {2024, 384}, {1, 0.5f}, 0, 0, false},
    {Kind::Sprite, nullptr, "MiniGame10bg.png", Parent::World, {2024 - 2048, 384}, {1, 0.5f}, 0, 0, true},
    {Kind::Sprite, nullptr, "MiniGame10tree.png", Parent::World, {595, 553}, kNoAnchor, 0, 0, false},
    {Kind::Sprite, &MiniGame10::Img_Swing, "MiniGame10_swing_3.png", Parent::World, {595, 682}, {0.5f, 1}, 0, 0, false},
    {Kind::Sprite, &MiniGame10::Img_Board, "MiniGame10 _board.png", Parent::World, {0, kBoardY}, kNoAnchor, 0, 0, false},
    {Kind::Sprite, nullptr, "MiniGame10_line.png", Parent::Board, {91, -137}, kNoAnchor, -1, 1.2f, false},
    {Kind::Sprite, &MiniGame10::Img_Shadow, "General_shadow.png", Parent::World, {635, kGroundY}, kNoAnchor, 0, 0, false},
    {Kind::SeatedCat, nullptr, nullptr, Parent::Swing, {65, -30}, kNoAnchor, 0, 0, false},
    {Kind::LeapingCat, nullptr, nullptr, Parent::World, {65, -40}, kNoAnchor, 0, 0, false},
    {Kind::Sprite, nullptr, "MiniGame10_swing_2.png", Parent::Swing, {85, 345}, {0.5f, 1}, 0, 1.05f, false},
    {Kind::Sprite, nullptr, "MiniGame10_tree-part.png", Parent::World, {798, 705}, kNoAnchor, 0, 0, false},
    {Kind::Sprite, nullptr, "MiniGame10_tree-part.png", Parent::World, {797, 680}, kNoAnchor, 0, 0, false},
    {Kind::Sprite, nullptr, "MiniGame10_swing_1.png", Parent::World, {616, 699}, kNoAnchor, 0, 1.9f, false},
    {Kind::Sprite, nullptr, "MiniGame10_swing_4.png", Parent::Swing, {65, -22}, kNoAnchor, -1, 0, false},
};

SkeletonAnimation* makeCat(Node* parent, const Vec2& pos, const char* animation)
{
    SkeletonAnimation* cat = createSkeletonAnimation(parent, "Cat.json", "Cat.atlas", 1, pos, 0);
    // The negative x scale mirrors the cat; both cats are drawn at 0.3 of their size.
    cat->setScaleX(-0.3f);
    cat->setScaleY(0.3f);
    cat->setAnimation(1, animation, true);
    DressPlainCat(cat);
    return cat;
}

} // namespace

const MiniGameValues MiniGame10::Values = [] {
    MiniGameValues v;
    v.screenName = "Plumtuft : MiniGame10";
    v.keyBack = KeyBackMode::MadeWhenDue;
    v.keyBackDelay = 1.0f;
    v.inputOnAtEnd = false;
    return v;
}();

Scene* MiniGame10::createScene()
{
    return MakeScene<MiniGame10>();
}

MiniGame10::~MiniGame10() = default;

void MiniGame10::update(float) {}

void MiniGame10::buildGame()
{
    // Comes first because getSwing uses the swing and the seated cat at once.
    buildScene();
    Swing_Amplitude = 1;
    getSwing();
    BuildLaunchStars(this, Img_Star);
}

void MiniGame10::beforeStep(InitStep step)
{
    if (step == InitStep::Schedules)
        schedule(schedule_selector(MiniGame10::setShadow));
}

void MiniGame10::buildScene()
{
    World_Layer = AddWorldLayer(this);
    for (const Piece& piece : kScene) {
        Node* parent = piece.parent == Parent::World ? static_cast<Node*>(World_Layer)
                       : piece.parent == Parent::Swing ? static_cast<Node*>(Img_Swing)
                                                       : static_cast<Node*>(Img_Board);
        if (piece.kind == Kind::SeatedCat) {
            Cat_Seated = makeCat(parent, piece.pos, "MN_10_Sit_EB");
            continue;
        }
        if (piece.kind == Kind::LeapingCat) {
            Cat_Leaping = makeCat(parent, piece.pos, "MN_10_Sit_Idle");
            Cat_Leaping->setVisible(false);
            continue;
        }
        Sprite* sprite = createSprite(parent, piece.file, piece.pos, piece.z);
        if (piece.anchor != kNoAnchor)
            sprite->setAnchorPoint(piece.anchor);
        if (piece.scaleY > 0)
            sprite->setScaleY(piece.scaleY);
        sprite->setFlippedX(piece.flipped);
        if (piece.member)
            this->*piece.member = sprite;
    }
    // Has to wait for the loop, which creates the board; it replaces the x of 0 from the table.
    placeBoard();
}

void MiniGame10::placeBoard()
{
    // The board lies left of the swing: a random value of 0 puts it at x -900, and 0.5 at -450.
    Img_Board->setPosition(Vec2(random01() * kBoardRange - kBoardRange, kBoardY));
}

Vec2 MiniGame10::seatInWorld() const
{
    // The world rests at (0, 0) while the cat sits, so world space is its space.
    return Img_Swing->convertToWorldSpace(Cat_Seated->getPosition());
}

void MiniGame10::getSwing()
{
    auto* audio = SimpleAudioEngine::getInstance();
    audio->stopEffect(Swing_Sound_Id);
    Swing_Sound_Id = PlayEffect("Swing up.mp3");
    // Growing by 4 from 1, the amplitude reaches 77 on the 20th swing; the next step gives 81,
    // which is cut to 80, as is every later one.
    if (Swing_Amplitude > kMaxAmplitude)
        Swing_Amplitude = kMaxAmplitude;
    Cat_Seated->clearTracks();
    Cat_Seated->setAnimation(1, (randomU32() & 1) ? "MN_10_Sit_Idle" : "MN_10_Sit_EB", false);
    float a = float(Swing_Amplitude);
    // The swing hangs from its top edge and positive angles turn clockwise, so the first half
    // carries the cat left, toward the board, and the second half right. One full swing takes 1.2
    // s.
    auto* swing = Sequence::create(RotateTo::create(kHalfSwing, a), RotateTo::create(kHalfSwing, -a),
                                   CallFunc::create([this] {
                                       Swing_Amplitude += kGrowStep;
                                       getSwing();
                                   }),
                                   nullptr);
    swing->setTag(kSwingActionTag);
    Img_Swing->runAction(swing);
}

void MiniGame10::SlowSwing()
{
    // Once the amplitude falls below 1 it is held at 0, and the swing hangs still while the
    // sequence goes on repeating. From 17 the swings are 17, 10, 3 and then 0.
    if (Swing_Amplitude < 1)
        Swing_Amplitude = 0;
    float a = float(Swing_Amplitude);
    auto* swing = Sequence::create(RotateTo::create(kHalfSwing, a), RotateTo::create(kHalfSwing, -a),
                                   CallFunc::create([this] {
                                       Swing_Amplitude -= kDieStep;
                                       SlowSwing();
                                   }),
                                   nullptr);
    swing->setTag(kSwingActionTag);
    Img_Swing->runAction(swing);
}

bool MiniGame10::onTouchesBegan(Touch* touch, Event*)
{
    Touch_Pos = TouchInLayer(touch);
    // Touches during a leap, and after the winning one, are claimed but do nothing: only Retry
    // makes the cat ready again, and a win is not retried.
    if (Cat_Seated->getOpacity() != kReady)
        return true;
    SimpleAudioEngine::getInstance()->stopEffect(Swing_Sound_Id);
    PlayEffect("Character_Jump.mp3");
    // Ends the growing sequence before its callback can call getSwing again. The swing keeps the
    // angle it had reached, which sets both the starting point and the length of the leap.
    Img_Swing->stopAllActions();
    Cat_Seated->stopAllActions();
    World_Layer->stopAllActions();

    Cat_Seated->setOpacity(kBusy);
    Cat_Seated->setVisible(false);
    Cat_Leaping->setVisible(true);
    Cat_Leaping->setPosition(seatInWorld());

    float d = leap(Img_Swing->getRotation());
    // Runs on the game, not on the cat, because the landing is timed by the seconds leap returns,
    // which for a backward hop are fewer than the jump itself takes.
    runAction(Sequence::create(DelayTime::create(d), CallFunc::create([this] { land(); }),
                               DelayTime::create(kCheckAfterLanding), CallFunc::create([this] { CheckForStar(); }),
                               nullptr));
    SlowSwing();
    Cat_Leaping->clearTracks();
    Cat_Leaping->setAnimation(1, "MN_10_In_Air_1", false);
    Cat_Leaping->addAnimation(1, "MN_10_In_Air_Idle_2", true, 0);
    return true;
}

float MiniGame10::leap(float r)
{
    // The jump's y distance is taken from the cat's present height, so every leap ends at ground
    // level.
    float y = Cat_Leaping->getPositionY();
    if (r > 0) {
        // Forward, toward the board: the view follows, the cat keeps its place on screen.
        float d = 0.05f * r;
        // With r = 40 the leap lasts 2 s, goes 800 to the left and rises by 280, while the world
        // moves 800 to the right in the same 2 s.
        Cat_Leaping->runAction(JumpBy::create(d, Vec2(-20 * r, kGroundY - y), 7 * r, 1));
        World_Layer->runAction(WorldFollowing(-20 * r, d));
        return d;
    }
    // Backward: a short hop to the right; the landing comes before the hop ends.
    float back = -r;
    // With r = -30 the hop lasts 0.9 s and goes 150 to the right, but the landing is reported
    // after 0.6 s. An angle of exactly 0 also comes here, with no time and no sideways distance.
    Cat_Leaping->runAction(JumpBy::create(0.03f * back, Vec2(5 * back, kGroundY - y), 4 * back, 1));
    return 0.02f * back;
}

void MiniGame10::land()
{
    PlayEffect("Character_Fall.mp3");
    // Drops the looping air animation queued at takeoff, so the fall plays at once.
    Cat_Leaping->clearTracks();
    Cat_Leaping->setAnimation(1, "MN_10_In_Air_Fall_3", false);
}

void MiniGame10::CheckForStar()
{
    // Beyond the board: on its far side from the swing.
    bool beyond = Cat_Leaping->getPositionX() < Img_Board->getPositionX();
    JudgeLanding(this, Img_Star, Star_Count, beyond, kRetry, [this] { Retry(); }, [this] { ViewComplete(); });
}

void MiniGame10::Retry()
{
    // Opens the touch again. By now even the longest backward hop is over: at 80 degrees it
    // outlasts its landing by 0.8 s, well inside the 2 s delay.
    Cat_Seated->setOpacity(kReady);
    Cat_Seated->setVisible(true);
    // The world must be back at the origin before the cat is ready, since seatInWorld relies on
    // it.
    World_Layer->setPosition(Vec2::ZERO);
    // Ends the SlowSwing chain; left running, it would turn the swing and lower the amplitude
    // alongside getSwing.
    Img_Swing->stopAllActions();
    Img_Swing->setRotation(0);
    Cat_Leaping->setVisible(false);
    placeBoard();
    Swing_Amplitude = 1;
    getSwing();
}

void MiniGame10::setShadow(float)
{
    // Only x follows the cat; the shadow stays at ground height even in mid-leap.
    float x = Cat_Seated->getOpacity() == kReady ? seatInWorld().x : Cat_Leaping->getPositionX();
    Img_Shadow->setPositionX(x);
}

void MiniGame10::onTouchesEnded(Touch* touch, Event* event)
{
    MiniGameFrame::onTouchesEnded(touch, event);
    Ui_Layer->setVisible(true);
}

void MiniGame10::ViewComplete()
{
    ShowResultScreen(true);
    PlayEffect("you won.mp3");
}
