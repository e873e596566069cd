/*
 * Runs the fuse game: a runner dashes between random places along the bottom and lights the fuses
 * he touches, and the player taps flames to put them out. Each fuse is one index into parallel
 * arrays, and its state is spread over Is_Put_Out, the flame's visibility and whether its spark
 * has running actions. Update moves the runner, lights fuses, checks for a burn-through, then for
 * enough put-outs, and last shrinks the runner. Is_Game_Over closes both endings: a burnt fuse
 * restarts the scene, while enough put-outs or a runner shrunk small enough wins.
 */
#include "minigames/Minigame8.h"

#include "minigames/MiniGameWin.h"
#include "pet/ParticleSetup.h"
#include "pet/UILayer.h"

namespace {

constexpr int kFirstBurnTime = 15;
constexpr float kFlameTopY = 660;
constexpr float kRunTime = 2.5f;
constexpr float kRunnerY = 80;
// Taken off every frame, not per second. From a scale of 1 down to 0.2 takes about 2670 frames,
// some 44 s at 60 frames a second.
constexpr double kShrinkPerFrame = 0.0003;
constexpr float kShrinkWin = 0.2f;
constexpr float kBlastRestart = 1.5f;

const Vec2 kFireStart[Minigame8::kFuses] = {{136, 234}, {493, 234}, {884, 234}};
const Vec2 kFootPlace[Minigame8::kFuses] = {{139, 151}, {493, 150}, {884, 149}};
const Vec2 kBasePlace[Minigame8::kFuses] = {{139, 451}, {493, 450}, {884, 449}};
// The runner's targets by index 1..4.
const int kTargetX[5] = {0, 670, 73, 957, 400};

void play(const char* file)
{
    SimpleAudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void spinForever(Node* flame)
{
    flame->runAction(RepeatForever::create(RotateBy::create(0.1f, 360)));
}

ProgressTimer* fuseBar(Node* parent, const char* file, const Vec2& pos, int z, const Vec2& midpoint, float percent)
{
    ProgressTimer* bar = ProgressTimer::create(Sprite::create(file));
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint(midpoint);
    // The bar changes in height only, and the midpoint's y picks the end that stays fixed. The
    // unburnt bar uses 1 and shrinks towards the top; the burnt bar uses 0 and grows from the
    // bottom, so the two edges climb together.
    bar->setBarChangeRate(Vec2(0, 1));
    bar->setPercentage(percent);
    bar->setPosition(pos);
    parent->addChild(bar, z);
    return bar;
}

} // namespace

const MiniGameValues Minigame8::Values = [] {
    MiniGameValues v;
    v.screenName = "Plumtuft : Minigame8";
    v.vocal = "";
    v.keyBackDelay = 1.0f;
    v.inputOnAtEnd = false;
    return v;
}();

Scene* Minigame8::createScene()
{
    return MakeScene<Minigame8>();
}

Minigame8::~Minigame8() = default;

void Minigame8::buildGame()
{
    // Seconds for a full burn, kept per fuse because putOut shortens it.
    for (int& t : Burn_Time)
        t = kFirstBurnTime;
    // Parked far off the screen; putOut moves it to the finger and restarts it.
    Prtcl_Tap = AddParticle(this, "Mini3_TapParti.plist", Vec2(100000, 100000), true, false, 10000);
    if (Prtcl_Tap) {
        Prtcl_Tap->setScaleX(DesignScaleX());
        Prtcl_Tap->setScaleY(DesignScaleY());
    }
    Particle_Layer = ParticleSetup::create();
    addChild(Particle_Layer, 100);
    Img_Bg = createSprite(this, "MiniGame8_back.png", Vec2(512, 384));
    buildFuses();
    buildRunner();
    Prtcl_Fire_Blast = AddParticle(this, "Prtcl_Fire_Blast.plist", Vec2(484, 650), true, false, 0);
    if (Prtcl_Fire_Blast)
        Prtcl_Fire_Blast->setScale(DesignScale());
}

void Minigame8::buildFuses()
{
    for (int i = 0; i < kFuses; ++i) {
        Fire_Start[i] = kFireStart[i];
        Img_Fuse_Foot[i] = createSprite(this, "Mini8_String_2.png", kFootPlace[i], 0);
        // Almost invisible: the foot serves as the contact box that lightStep tests against the
        // runner.
        Img_Fuse_Foot[i]->setOpacity(1);
        Img_Flame[i] = createSprite(this, "Mini8_star.png", Fire_Start[i], 100);
        Img_Flame[i]->setVisible(false);
        spinForever(Img_Flame[i]);
        // The spark travels up a put-out fuse to light it again. It has no size until the first
        // putOut sets its scale to 1.
        Img_Spark[i] = createSprite(this, "Mini8_star.png", Fire_Start[i], 100);
        Img_Spark[i]->setVisible(false);
        Img_Spark[i]->setScale(0);
    }
    for (int i = 0; i < kFuses; ++i)
        Img_Fuse_Base[i] = createSprite(this, "Mini8_String_2.png", kBasePlace[i], 5);
    for (int i = 0; i < kFuses; ++i) {
        Fuse_Unburnt[i] = fuseBar(this, "Mini8_String_1.png", kBasePlace[i], 9, Vec2(0, 1), 100);
        Fuse_Burnt[i] = fuseBar(this, "Mini8_String_2.png", kBasePlace[i], 10, Vec2(1, 0), 0);
    }
}

void Minigame8::buildRunner()
{
    Skl_Runner = createSkeletonAnimation(this, "Layer 4.json", "Layer 4.atlas", 1, Vec2(362, kRunnerY), 10);
    Skl_Runner->setScaleX(DesignScaleX());
    Skl_Runner->setScaleY(DesignScaleY());
    Skl_Runner->setAnimation(0, "Run", true);
    Sprite* shadow = createSprite(Skl_Runner, "General_shadow.png", Vec2(0, 30), -1);
    shadow->setScale(0.8f);
}

void Minigame8::afterStep(InitStep step)
{
    if (step == InitStep::InputOn)
        scheduleUpdate();
}

// ---- every frame ------------------------------------------------------------

void Minigame8::update(float)
{
    runStep();
    for (int i = 0; i < kFuses; ++i)
        lightStep(i);
    // Checked before the put-out count, so a fuse that burns through in the same frame as the last
    // put-out loses the game.
    blastStep();
    if (Put_Out_Count >= kWinningPutOuts && !Is_Game_Over)
        win();
    shrinkStep();
}

void Minigame8::runStep()
{
    // One dash at a time: the flag is cleared by the dash's last step, and the next frame picks a
    // new target.
    if (Is_Running)
        return;
    Is_Running = true;
    Target_Index = int(randomU32() % 3) + 1;
    // Never back to the x just reached.
    if (Target_Index == Prev_Target_Index)
        Target_Index = Target_Index == 1 ? 4 : Target_Index == 2 ? 3 : 1;
    Target_X = kTargetX[Target_Index];
    // The sign of the x scale turns the runner: positive for a target to the left or at the same
    // x, mirrored for one to the right.
    Skl_Runner->setScaleX(Skl_Runner->getPositionX() >= Target_X ? 1 : -1);
    Skl_Runner->stopAllActions();
    Skl_Runner->runAction(Sequence::create(MoveTo::create(kRunTime, Vec2(float(Target_X), kRunnerY)),
                                           CallFunc::create([this] {
                                               Is_Running = false;
                                               Prev_Target_Index = Target_Index;
                                           }),
                                           nullptr));
}

bool Minigame8::isIdle(int i) const
{
    // The spark runs actions only while it relights its fuse, so having none means no relight is
    // under way.
    return Img_Spark[i]->getNumberOfRunningActions() == 0;
}

void Minigame8::lightStep(int i)
{
    Vec2 runner = Skl_Runner->getPosition();
    // A box 80 wide and 200 high standing on the runner's position. Only fuses whose foot it
    // overlaps go further.
    if (!Rect(runner.x - 40, runner.y, 80, 200).intersectsRect(Img_Fuse_Foot[i]->getBoundingBox()))
        return;
    // The flag stays set until the spark arrives, so the fuse cannot burn meanwhile, and the idle
    // test keeps a runner who lingers from starting a second spark.
    if (Is_Put_Out[i]) {
        if (isIdle(i))
            relight(i);
        return;
    }
    if (!isIdle(i) || Img_Flame[i]->isVisible())
        return;
    if (!First_Lit[i]) {
        First_Lit[i] = true;
        play("Rope Burn Start.mp3");
    }
    burn(i);
}

void Minigame8::relight(int i)
{
    Relight_Index = i + 1;
    play("Rope Burn Start.mp3");
    Sprite* spark = Img_Spark[i];
    // The spin lasts 0.6 s and the climb 0.5 s, so the fuse is still busy for a moment after its
    // flag is cleared. That is why the burn is left to StarMethodCall, which waits for the spark
    // to be idle.
    spark->runAction(Repeat::create(RotateBy::create(0.2f, 360), 3));
    // The step clears this fuse's own flag, whichever spark started since.
    spark->runAction(Sequence::create(Show::create(), MoveTo::create(0.5f, Flame_Pos[i]), Hide::create(),
                                      MoveTo::create(0, Fire_Start[i]), CallFunc::create([this, i] {
                                          Is_Put_Out[i] = false;
                                          // Runs every frame from now on; scheduling it again on a
                                          // later relight does not add a second call.
                                          schedule(schedule_selector(Minigame8::StarMethodCall));
                                      }),
                                      nullptr));
}

void Minigame8::burn(int i)
{
    float t = float(Burn_Time[i]);
    Sprite* flame = Img_Flame[i];
    flame->setVisible(true);
    // The flame starts from wherever it stands, so a relit fuse goes on from the height where it
    // was put out.
    flame->runAction(MoveTo::create(t, Vec2(flame->getPositionX(), kFlameTopY)));
    // Both bars resume from their present values, cut to whole percent: a fuse stopped at 40.7
    // burns from 40 to 100. Flame and bars share one duration, which keeps them in step.
    Fuse_Burnt[i]->runAction(ProgressFromTo::create(t, float(int(Fuse_Burnt[i]->getPercentage())), 100));
    Fuse_Unburnt[i]->runAction(ProgressFromTo::create(t, float(int(Fuse_Unburnt[i]->getPercentage())), 0));
}

void Minigame8::StarMethodCall(float)
{
    for (int i = 0; i < kFuses; ++i)
        if (!Is_Put_Out[i] && isIdle(i) && !Img_Flame[i]->isVisible())
            burn(i);
}

void Minigame8::blastStep()
{
    if (Is_Game_Over)
        return;
    bool burntThrough = false;
    for (ProgressTimer* bar : Fuse_Burnt)
        burntThrough |= bar->getPercentage() > 99;
    if (!burntThrough)
        return;
    // Set first, so neither a later frame nor the win tests can start a second ending. The other
    // sounds are stopped before the blast, or it would be cut off with them.
    Is_Game_Over = true;
    SimpleAudioEngine::getInstance()->stopAllEffects();
    play("Blast.mp3");
    if (Prtcl_Fire_Blast)
        Prtcl_Fire_Blast->resetSystem();
    // The game starts again with nothing kept.
    runAction(Sequence::create(DelayTime::create(kBlastRestart),
                               CallFunc::create([] { Director::getInstance()->replaceScene(createScene()); }),
                               nullptr));
}

void Minigame8::shrinkStep()
{
    Skl_Runner->setScaleY(float(double(Skl_Runner->getScaleY()) - kShrinkPerFrame));
    Skl_Runner->setScaleX(float(double(Skl_Runner->getScaleX()) - kShrinkPerFrame));
    // The shrinking itself goes on after the game has ended, but it can no longer win.
    if (Skl_Runner->getScaleY() > kShrinkWin || Is_Game_Over)
        return;
    Particle_Layer->ResetParticle(true, Vec2(512, 384), 0);
    SimpleAudioEngine::getInstance()->stopAllEffects();
    win();
}

void Minigame8::win()
{
    // Keeps blastStep from restarting the scene if a fuse burns through while the win is being
    // shown.
    Is_Game_Over = true;
    levelcompleted = true;
    YouWonAfter(this, 1.0f);
    ResultScreenAfter(this, 1.0f, false);
}

// ---- touches ------------------------------------------------------------------

bool Minigame8::onTouchesBegan(Touch* touch, Event*)
{
    Touch_Pos = TouchInLayer(touch);
    for (int i = 0; i < kFuses; ++i)
        if (Img_Flame[i]->isVisible() && boxHoldsPoint(Img_Flame[i]->getBoundingBox(), Touch_Pos)) {
            putOut(i);
            break;
        }
    return true;
}

void Minigame8::putOut(int i)
{
    if (Prtcl_Tap) {
        Prtcl_Tap->setPosition(Touch_Pos);
        Prtcl_Tap->resetSystem();
    }
    play("Fire Off with Finger.mp3");
    ++Put_Out_Count;
    float p = Fuse_Burnt[i]->getPercentage();
    // The next burn takes 6 or 7 s instead of 15, whatever is left of the fuse. Burnt to 20
    // percent, 0.2 + 6.66 is cut to 6; at 50 percent, 7.16 gives 7.
    Burn_Time[i] = int(double(p / 100.0f) + 6.66);
    Is_Put_Out[i] = true;
    Img_Spark[i]->setScale(1);
    Sprite* flame = Img_Flame[i];
    // Remembered as the goal for the spark in relight.
    Flame_Pos[i] = flame->getPosition();
    flame->setVisible(false);
    // Stopping the climb also stops the spin, so the spin is started again for the next burn.
    flame->stopAllActions();
    spinForever(flame);
    // The bars keep the percentage they stopped at, and burn reads it to carry on from there.
    Fuse_Burnt[i]->stopAllActions();
    Fuse_Unburnt[i]->stopAllActions();
}

void Minigame8::onTouchesEnded(Touch* touch, Event* event)
{
    MiniGameFrame::onTouchesEnded(touch, event);
    if (Ui_Layer)
        Ui_Layer->setVisible(true);
}
