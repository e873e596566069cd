/*
 * Keeps the character near one height and scrolls the world down 300 per landing, so the climb is
 * an illusion made by moving platforms, fruits and backgrounds. A touch starts the bounce and the
 * per-frame test; a landing calls PerformStep, which scrolls, picks the next target platform and
 * arms a fall timer that the next landing cancels. Twenty platforms and twenty fruits are reused
 * in rings instead of being created anew. Opacity 255 or 254, which look alike, serves as a state
 * flag for the character and the ground. A fifth star and an expired fall timer exclude each
 * other, and both end in ViewCompleted.
 */
#include "minigames/MiniGame15.h"

#include "minigames/MiniGameWin.h"
#include "minigames/StarRow.h"
#include "pet/UILayer.h"

namespace {

constexpr float kFirstPlatformY = 300;
constexpr float kStep = 300;
constexpr float kColumnLeft = 150;
constexpr float kColumnWidth = 750;
constexpr float kFruitAbove = 30;
constexpr float kBackgroundHeight = 2045;
constexpr float kRecycleBelow = -500;
constexpr float kLeapfrogBelow = -2100;
constexpr float kScrollTime = 0.5f;
constexpr float kBounce = 1.5f;
constexpr float kSteerTime = 0.05f;
constexpr int kSteering = 10;
constexpr int kFree = 1;
constexpr uint8_t kRising = 255;
constexpr uint8_t kFalling = 254;
constexpr uint8_t kGroundResting = 255;
constexpr uint8_t kGroundGone = 254;
const Vec2 kJumperStart(512, 50);
const Vec2 kStarPlaces[MiniGame15::kStars] = {{67, 708}, {167, 708}, {267, 708}, {367, 708}, {467, 708}};

// The two wings of a fruit, in its own coordinates: (file, place, anchor, flap angle).
struct Wing {
    const char* file;
    Vec2 pos;
    Vec2 anchor;
    float flap;
};
const Wing kAppleWings[2] = {{"MiniGame15_fly2.png", {30, 20}, {1, 0.1f}, -20}, {"MiniGame15_fly.png", {37, 10}, {0, 0.1f}, 20}};
const Wing kCarrotWings[2] = {{"MiniGame15_fly2.png", {22, 49}, {1, 0.1f}, -20}, {"MiniGame15_fly.png", {25, 49}, {0, 0.1f}, 20}};

// The games holding the accelerometer on: a fall's fresh game takes it over
// before the old one leaves, so only the last one to leave switches it off.
int sAccelerometerHolders = 0;

// The result lies between x 150 and 900.
float columnX()
{
    return kColumnLeft + kColumnWidth * random01();
}

ActionInterval* scrollDown()
{
    return EaseSineOut::create(MoveBy::create(kScrollTime, Vec2(0, -kStep)));
}

StarRow starRow(Sprite** slots)
{
    return StarRow{slots, MiniGame15::kStars, kMiniGame15Stars};
}

} // namespace

const MiniGameValues MiniGame15::Values = [] {
    MiniGameValues v;
    v.screenName = "Plumtuft : MiniGame15";
    v.topBar = {132, 0.85f};
    v.vocalDelay = -1;
    v.keyBack = KeyBackMode::MadeWhenDue;
    v.keyBackDelay = 1.0f;
    v.inputOnAtEnd = false;
    return v;
}();

Scene* MiniGame15::createScene()
{
    return MakeScene<MiniGame15>();
}

// Releases the hold only if onExit has not done so; the flag makes each game count down once. In a
// restart the count goes 1, 2 with the fresh game, 1 when the old one leaves, so the device stays
// on.
MiniGame15::~MiniGame15()
{
    // A game dropped before it ran never gets onExit.
    if (_holdsAccelerometer && --sAccelerometerHolders == 0)
        Device::setAccelerometerEnabled(false);
}

void MiniGame15::update(float) {}

void MiniGame15::buildGame()
{
    buildBackgrounds();
    // The height, the step and the fruits must be ready before buildPlatforms, because
    // GenratePlateform reads all three. The twenty platforms then take y 300 to 6000 and leave
    // 6300 as the next height.
    Next_Platform_Y = kFirstPlatformY;
    Platform_Step = kStep;
    buildFruits();
    buildPlatforms();
    buildJumper();
    // Its own place in this game's order: after the character, before the stars.
    scheduleOnce([this](float dt) { Start_Vocal(dt); }, 1.0f, "Start_Vocal");
    buildStars();
}

void MiniGame15::beforeStep(InitStep step)
{
    if (step == InitStep::TouchListener)
        switchAccelerometerOn();
}

void MiniGame15::switchAccelerometerOn()
{
    Device::setAccelerometerEnabled(true);
    ++sAccelerometerHolders;
    _holdsAccelerometer = true;
    auto* listener = EventListenerAcceleration::create(
        [this](Acceleration* reading, Event* event) { onAcceleration(reading, event); });
    // Scene graph priority ties the listener to this node, so the dispatcher drops it with the
    // node and the captured pointer does not outlive the game.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void MiniGame15::onExit()
{
    if (_holdsAccelerometer) {
        // Cleared first so the destructor does not count the same hold down again.
        _holdsAccelerometer = false;
        if (--sAccelerometerHolders == 0)
            Device::setAccelerometerEnabled(false);
    }
    MiniGameFrame::onExit();
}

void MiniGame15::onAcceleration(Acceleration* reading, Event*)
{
    log("accelerometer%f", reading->x);
}

void MiniGame15::buildBackgrounds()
{
    float y = 50;
    for (int i = 0; i < 3; ++i) {
        Img_Background[i] = Sprite::create("MiniGame15_bg.png");
        Img_Background[i]->setAnchorPoint(Vec2(0.5f, 0));
        Img_Background[i]->setPosition(Vec2(512, y));
        // The copies start at y 50, 2095 and 4140; flipping the middle one makes equal image edges
        // meet at both seams.
        Img_Background[i]->setFlippedY(i == 1);
        addChild(Img_Background[i]);
        y += kBackgroundHeight;
    }
    Img_Ground = createSprite(this, "MiniGame15_bg-2.png", Vec2(513, 88));
}

void MiniGame15::buildFruits()
{
    for (int k = 0; k < kFruits; ++k) {
        bool apple = k % 2 == 0;
        Sprite* fruit = createSprite(this, apple ? "MiniGame15_apple.png" : "MiniGame15_carrot.png",
                                     Vec2(columnX(), kFirstPlatformY), 1);
        fruit->setVisible(false);
        const Wing* wings = apple ? kAppleWings : kCarrotWings;
        for (int w = 0; w < 2; ++w) {
            Sprite* wing = createSprite(fruit, wings[w].file, wings[w].pos, -1);
            wing->setAnchorPoint(wings[w].anchor);
            // The flapping runs on the wing, not the fruit, so the stopAllActions calls on fruits
            // elsewhere leave it going. The anchors at the inner edges act as hinges.
            wing->runAction(RepeatForever::create(Sequence::create(RotateTo::create(0.2f, wings[w].flap),
                                                                   RotateTo::create(0.2f, 0), nullptr)));
            // Fruit 3, a carrot, keeps its wings in slots 6 and 7.
            Img_Wing[2 * k + w] = wing;
        }
        Img_Fruit[k] = fruit;
    }
}

void MiniGame15::buildPlatforms()
{
    for (Sprite*& platform : Img_Platform) {
        platform = createSprite(this, "MiniGame15_2.png", Vec2::ZERO);
        GenratePlateform(platform);
    }
}

void MiniGame15::buildJumper()
{
    Jumper_Skeleton = createSkeletonAnimation(this, "15WhenCatfly.json", "15WhenCatfly.atlas", 1, kJumperStart, 0);
    Jumper_Skeleton->setAnimation(1, "Idle_Eb", true);
    Jumper_Skeleton->setScale(0.6f);
}

void MiniGame15::buildStars()
{
    // All five slots on screen, 100 apart from x 67, as the other unsqueezed games place theirs.
    BuildStarRow(this, starRow(Img_Star), {std::begin(kStarPlaces), std::end(kStarPlaces)}, 10,
                 isIphone5 ? 0.8f : 1.2f, 1.2f);
}

void MiniGame15::GenratePlateform(Sprite* platform)
{
    platform->stopAllActions();
    // A platform that was landed on has been shrunk to 0 and would stay invisible when reused.
    platform->setScale(1);
    platform->setPosition(Vec2(columnX(), Next_Platform_Y));
    // Two random bits equal 2 in one case of four, so about a quarter of the platforms bring a
    // fruit. Its x is a draw of its own, independent of the platform's.
    if ((randomU32() & 3) == 2) {
        // A fruit still uneaten lower down is moved up.
        Sprite* fruit = Img_Fruit[Next_Fruit];
        fruit->stopAllActions();
        fruit->setVisible(true);
        fruit->setPosition(Vec2(columnX(), Next_Platform_Y + kFruitAbove));
        Next_Fruit = (Next_Fruit + 1) % kFruits;
    }
    Next_Platform_Y += Platform_Step;
}

bool MiniGame15::onTouchesBegan(Touch* touch, Event*)
{
    Touch_Pos = TouchInLayer(touch);
    // Step_Count only grows from here, so later touches cannot start a second bounce or schedule
    // the test again.
    if (Step_Count == 0)
        startBouncing();
    return true;
}

void MiniGame15::startBouncing()
{
    Step_Count = 1;
    Jumper_Skeleton->setAnimation(1, "Idle_Eb", true);
    // The jump peaks 300 above y 50, at 350, just over the first platform at 300. This loop and
    // the opacity loop below both last 1.5 s; changing only one would let the falling flag drift
    // away from the real motion.
    Jumper_Skeleton->runAction(RepeatForever::create(
        Sequence::create(CallFunc::create([] { PlayEffect("Pig Jump Tap.mp3"); }),
                         EaseOut::create(JumpBy::create(kBounce, Vec2::ZERO, 300, 1), 1), nullptr)));
    // Rising in the first half of each bounce, falling in the second.
    Jumper_Skeleton->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(kBounce / 2), FadeTo::create(0, kFalling), DelayTime::create(kBounce / 2),
                         FadeTo::create(0, kRising), nullptr)));
    schedule(schedule_selector(MiniGame15::StepChecker));
}

void MiniGame15::onTouchesMoved(Touch* touch, Event*)
{
    Touch_Pos = TouchInLayer(touch);
    // Moves arriving within 0.05 s of a steer only update Touch_Pos, so steers do not pile up.
    if (Jumper_Skeleton->getTag() == kSteering)
        return;
    HideTopBarForDrag();
    Jumper_Skeleton->setTag(kSteering);
    // The target keeps the current y, so the move is purely sideways and cocos2d-x stacks it on
    // the running jump.
    Jumper_Skeleton->runAction(MoveTo::create(kSteerTime, Vec2(Touch_Pos.x, Jumper_Skeleton->getPositionY())));
    // The release runs on the layer, because land() stops the character's own actions and could
    // cancel it there.
    runAction(Sequence::create(DelayTime::create(kSteerTime),
                               CallFunc::create([this] { Jumper_Skeleton->setTag(kFree); }), nullptr));
}

void MiniGame15::onTouchesEnded(Touch* touch, Event* event)
{
    MiniGameFrame::onTouchesEnded(touch, event);
    Ui_Layer->setVisible(true);
}

bool MiniGame15::landsOn(Sprite* platform) const
{
    Vec2 at = Jumper_Skeleton->getPosition();
    // Being inside the box is not enough: the character must be falling and already below the
    // platform's centre, so it passes through on the way up.
    return boxHoldsPoint(platform->getBoundingBox(), at) && Jumper_Skeleton->getOpacity() == kFalling &&
           at.y < platform->getPositionY();
}

void MiniGame15::StepChecker(float)
{
    // Only the next platform in the ring counts; touching another one is not a landing.
    Sprite* target = Img_Platform[Target_Platform];
    if (landsOn(target))
        land(target);
    for (Sprite* fruit : Img_Fruit)
        if (fruit->isVisible() && boxHoldsPoint(Jumper_Skeleton->getBoundingBox(), fruit->getPosition()))
            eat(fruit);
}

void MiniGame15::land(Sprite* platform)
{
    Jumper_Skeleton->setTag(kFree);
    // Drops the bounce loops or the last jump together with its fall timer. It must come before
    // PerformStep, which starts the new jump and timer.
    Jumper_Skeleton->stopAllActions();
    Jumper_Skeleton->setOpacity(kRising);
    PlayEffect("Pig Jump Tap.mp3");
    Jumper_Skeleton->clearTracks();
    Jumper_Skeleton->setAnimation(1, "Tail", false);
    Jumper_Skeleton->addAnimation(1, "Idle_Eb", true);
    // PerformStep stops every platform's actions, so the shrinking below has to start after it or
    // it would be cancelled.
    PerformStep();
    // The platform just landed on vanishes under the character.
    platform->runAction(EaseSineIn::create(ScaleTo::create(0.2f, 0)));
}

// Relies on EarnStar to raise Star_Count, as nothing else here does. The early return also keeps
// win() to a single call when several fruits are met in one frame.
void MiniGame15::eat(Sprite* fruit)
{
    // A fruit met after the fifth star (before the scene changes) has no slot: nothing happens.
    if (Star_Count >= kStars)
        return;
    EarnStar(this, starRow(Img_Star), Star_Count, StarEarn{});
    fruit->setVisible(false);
    PlayEffect("Pig Eat.mp3");
    Jumper_Skeleton->clearTracks();
    Jumper_Skeleton->setAnimation(1, "Eat", false);
    Jumper_Skeleton->addAnimation(1, "Idle_Eb", true);
    WinBurst(this);
    if (Star_Count == kStars)
        win();
}

void MiniGame15::PerformStep()
{
    // The ground takes part in one scroll only, from y 88 to -212; the changed opacity keeps later
    // landings from moving it again.
    if (Img_Ground->getOpacity() == kGroundResting) {
        Img_Ground->setOpacity(kGroundGone);
        Img_Ground->runAction(scrollDown());
    }
    // The jump returns to its starting height after 1.5 s, and by then the next platform has
    // scrolled to where the last one was. The fall at 1.6 s leaves 0.1 s beyond that.
    Jumper_Skeleton->runAction(EaseOut::create(JumpBy::create(kBounce, Vec2::ZERO, 150, 1), 1));
    // From 0.7 s the character can land on the next platform; without a landing it falls at 1.6 s.
    auto* fallTimer = Sequence::create(DelayTime::create(0.7f), FadeTo::create(0, kFalling), DelayTime::create(0.9f),
                                       CallFunc::create([this] { fall(); }), nullptr);
    fallTimer->setTag(kFallActionTag);
    Jumper_Skeleton->runAction(fallTimer);
    ++Step_Count;
    Target_Platform = (Target_Platform + 1) % kPlatforms;
    // The next free height scrolls with the world. After three landings 6300 has become 5400,
    // exactly 300 above the highest platform, then at 5100.
    Next_Platform_Y -= Platform_Step;
    for (Sprite* background : Img_Background)
        background->runAction(scrollDown());
    for (Sprite* platform : Img_Platform) {
        // A scroll lasts 0.5 s and the next landing needs at least 0.7 s, so no scroll is cut
        // short here.
        platform->stopAllActions();
        platform->runAction(scrollDown());
    }
    for (Sprite* fruit : Img_Fruit) {
        fruit->stopAllActions();
        fruit->runAction(scrollDown());
    }
    scheduleOnce(schedule_selector(MiniGame15::CheckplateForm), kScrollTime);
}

void MiniGame15::CheckplateForm(float)
{
    // The first platform stands at 300 - 3 * 300 = -600 after three landings and is reused. From
    // then on each landing pushes one more past -500, so one per call is enough.
    for (Sprite* platform : Img_Platform)
        if (platform->getPositionY() < kRecycleBelow) {
            GenratePlateform(platform);
            break;
        }
    for (int i = 0; i < 3; ++i) {
        Sprite* background = Img_Background[i];
        // The first background starts at 50 and passes the limit on the eighth landing, at -2350;
        // its top edge is then at -305, out of view.
        if (background->getPositionY() < kLeapfrogBelow) {
            // Above the one before it in the ring (2 for 0, 0 for 1, 1 for 2).
            background->stopAllActions();
            background->setPositionY(Img_Background[(i + 2) % 3]->getPositionY() + kBackgroundHeight);
            break;
        }
    }
}

void MiniGame15::fall()
{
    PlayEffect("Pig Fall.mp3");
    // No fruit can be eaten from here on, so a win cannot follow a fall.
    unschedule(schedule_selector(MiniGame15::StepChecker));
    Jumper_Skeleton->runAction(MoveBy::create(2, Vec2(0, -600)));
    levelcompleted = false;
    scheduleOnce(schedule_selector(MiniGame15::ViewCompleted), 2);
}

void MiniGame15::win()
{
    levelcompleted = true;
    YouWonAfter(this, 1.0f);
    // A shown win stays won: the pending fall would restart the game instead.
    Jumper_Skeleton->stopActionByTag(kFallActionTag);
    unschedule(schedule_selector(MiniGame15::StepChecker));
    scheduleOnce(schedule_selector(MiniGame15::ViewCompleted), 0.5f);
}

void MiniGame15::ViewCompleted(float)
{
    if (levelcompleted) {
        ShowResultScreen(true);
        return;
    }
    // The fresh game is created while this one still exists, which is why the accelerometer holds
    // are counted.
    Director::getInstance()->replaceScene(TransitionCrossFade::create(0.6f, MiniGame15::createScene()));
}
