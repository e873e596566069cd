/*
 * Plays turns in which five shapes sink toward five rockets and the player swaps rockets in pairs
 * until each stands in the column of the shape with its own index. Two tests run every frame:
 * Viewcompleted looks for a full match, Intersactwithshape for a shape reaching the first rocket.
 * Whichever succeeds sets Turn_Decided, which silences both until randomPosition deals the next
 * turn. Touches only record picks and start swaps; they never judge the turn.
 */
#include "minigames/MiniGame12.h"

#include "minigames/CommonScreen.h"
#include "minigames/MiniGameWin.h"

namespace {

constexpr float kShapeStartY = 1020;
// The shapes go from y 1020 down to 120 in 15 s, which is 60 units a second.
constexpr float kShapeSink = 900;
constexpr float kShapeSinkTime = 15;
constexpr float kShapeScale = 0.9f;
constexpr float kRocketScale = 0.8f;
constexpr float kSwapTime = 0.2f;
constexpr float kNextTurnAfterMatch = 0.5f;
constexpr float kNextTurnAfterLoss = 1.0f;
constexpr float kMatchTestPause = 2.0f;
constexpr float kTouchBackAfterLoss = 1.5f;
constexpr float kResultAfterWin = 0.8f;
constexpr float kRandomEvery = 5;
constexpr const char* kTurnKey = "randomPosition";

const Vec2 kRocketPos[MiniGame12::kRockets] = {{122, 100}, {302, 100}, {502, 100}, {702, 100}, {902, 100}};
const Vec2 kLightPos[MiniGame12::kRockets] = {{126, 604}, {290, 603}, {495, 602}, {707, 604}, {907, 604}};
const Vec2 kFirePosVar[MiniGame12::kRockets] = {{126, 161}, {405, 161}, {506, 161}, {704, 161}, {902, 161}};
const float kStarX[MiniGame12::kStars] = {60, 130, 200, 270, 341};
// Where each rocket kind runs off to when the shapes reach it.
const Vec2 kRunOffPos[MiniGame12::kRockets] = {{-250, 100}, {1252, 100}, {-502, 100}, {1302, 100}, {-902, 100}};

const StarEarn kStarEarn{StarEarn::Show::AtOnce, 0, 1.49f};

void play(const char* file)
{
    SimpleAudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

} // namespace

// Each row lists the column of every shape and uses each rocket column once. The numbers must
// equal the x values in kRocketPos, because a match is tested by exact equality. No row is the
// rockets' home order, so rockets back home never match by themselves.
const float MiniGame12::kArrangementX[kArrangements][kRockets] = {
    {122, 902, 502, 702, 302},
    {902, 702, 502, 302, 122},
    {122, 902, 702, 302, 502},
    {122, 502, 902, 702, 302},
};

const MiniGameValues MiniGame12::Values = [] {
    MiniGameValues v;
    v.screenName = "Tessaloon : MiniGame12";
    v.topBar = {44, 0.9f};
    v.squeezeWiden = 1.25f;
    v.vocal = "17) Shape Invasion.mp3";
    return v;
}();

Scene* MiniGame12::createScene()
{
    return MakeScene<MiniGame12>();
}

MiniGame12::~MiniGame12() = default;

void MiniGame12::update(float) {}

void MiniGame12::buildGame()
{
    Img_Bg = createSprite(this, "minigame12_backgroun.png", Vec2(512, 384));
    Create_PlayArea();
}

void MiniGame12::scheduleGame()
{
    schedule(schedule_selector(MiniGame12::Intersactwithshape));
    schedule(schedule_selector(MiniGame12::Viewcompleted));
    schedule(schedule_selector(MiniGame12::Randanimation), kRandomEvery);
}

StarRow MiniGame12::starRow()
{
    return StarRow{Img_Star, kStars, kBlankStars};
}

void MiniGame12::Create_PlayArea()
{
    for (int i = 0; i < kRockets; ++i) {
        Img_Light[i] = createSprite(this, "light.png", kLightPos[i]);
        Img_Light[i]->setScale(1);
        Img_Light[i]->setOpacity(0);
    }
    buildRockets();
    std::vector<Vec2> stars;
    for (float x : kStarX)
        stars.push_back(Vec2(x - I5_Width, 653));
    BuildStarRow(this, starRow(), stars, 5, 0.6f, 0.6f);
    for (int i = 0; i < kRockets; ++i) {
        Prtcl_Fire[i] = AddParticle(this, "Minigame18_Particles.plist", Vec2(0, 0), true, false, 0);
        // The particle pointer may be null, so every use of it is guarded.
        if (Prtcl_Fire[i])
            Prtcl_Fire[i]->setPosVar(kFirePosVar[i]);
    }
    for (int k = 1; k <= kRockets; ++k) {
        // The position is provisional; randomPosition places the shapes.
        Img_Shape[k - 1] = createSprite(this, getFormatedString("Simpleshape%d.png", k), Vec2(0, 0));
        Img_Shape[k - 1]->setScale(kShapeScale);
    }
    // Comes last because it compares the shapes with the rockets, so both must exist.
    randomPosition();
}

void MiniGame12::buildRockets()
{
    for (int k = 1; k <= kRockets; ++k) {
        Rocket_Pos[k - 1] = kRocketPos[k - 1];
        std::string json = getFormatedString("Space_%d.json", k);
        std::string atlas = getFormatedString("Space_%d.atlas", k);
        SkeletonAnimation* rocket = createSkeletonAnimation(this, json, atlas, 1, Rocket_Pos[k - 1], 0);
        rocket->setScale(kRocketScale);
        rocket->setAnimation(0, "Idle_EB", true);
        if (k == 1 || k == kRockets)
            HideSlot(rocket, "eye");
        Skl_Rocket[k - 1] = rocket;
    }
}

bool MiniGame12::rocketsUnderShapes() const
{
    // Columns are exact numbers; a rocket between columns matches nothing.
    for (int i = 0; i < kRockets; ++i)
        if (Img_Shape[i]->getPositionX() != Skl_Rocket[i]->getPositionX())
            return false;
    return true;
}

void MiniGame12::randomPosition()
{
    // Deals again if the arrangement already fits the rockets, as happens when the row just solved
    // is drawn a second time; otherwise the turn would be won without a move.
    do {
        // The mask works as a range limit only while the number of arrangements is a power of two;
        // with four rows it gives 0 to 3.
        const float* columns = kArrangementX[randomU32() & (kArrangements - 1)];
        for (int i = 0; i < kRockets; ++i) {
            Shape_Pos[i] = Vec2(columns[i], kShapeStartY);
            Sprite* shape = Img_Shape[i];
            // Ends the earlier sinking move, which would otherwise go on pulling the shape along
            // with the new one.
            shape->stopAllActions();
            shape->setPosition(Shape_Pos[i]);
            shape->setVisible(true);
            shape->runAction(MoveTo::create(kShapeSinkTime, Vec2(columns[i], kShapeStartY - kShapeSink)));
        }
    } while (rocketsUnderShapes());
    // Reopens both tests, and so comes only after the shapes are back at the top.
    Turn_Decided = false;
}

void MiniGame12::scheduleNextTurn(float delay)
{
    // Using one key keeps at most one next turn pending and lets win cancel it.
    unschedule(kTurnKey);
    scheduleOnce([this](float) { randomPosition(); }, delay, kTurnKey);
}

// Returns a rocket number from 1 to 5, or 0 for none, the same numbering the picks use.
int MiniGame12::pickableRocketAt(const Vec2& point) const
{
    // An action on the background means a swap is under way, and no rocket can be picked until it
    // ends.
    if (Img_Bg->getNumberOfRunningActions() > 0)
        return 0;
    for (int k = 1; k <= kRockets; ++k) {
        SkeletonAnimation* rocket = Skl_Rocket[k - 1];
        // A rocket still on its way (a swap, the run home after a loss) stays
        // unpicked: stopping it there would leave it between columns for good.
        if (k != Pick_First && rocket->getNumberOfRunningActions() == 0 &&
            boxHoldsPoint(rocket->getBoundingBox(), point))
            return k;
    }
    return 0;
}

bool MiniGame12::onTouchesBegan(Touch* touch, Event*)
{
    Touch_Pos = TouchInLayer(touch);
    int k = pickableRocketAt(Touch_Pos);
    if (k == 0)
        return true;
    play("Shape Tap.mp3");
    // Shifts the earlier pick back before storing the new one. Tapping rocket 2 and then 5 from
    // the home order leaves Pick_Second = 2 with Pick_Prev_Pos (302, 100), and Pick_First = 5 with
    // Pick_Pos (902, 100).
    Pick_Second = Pick_First;
    Pick_First = k;
    Pick_Prev_Pos = Pick_Pos;
    Pick_Pos = Skl_Rocket[k - 1]->getPosition();
    log("first shape tag %d", Pick_First);
    log("second shape tag %d", Pick_Second);
    if (++Pick_Count == 2)
        swapPicked();
    return true;
}

void MiniGame12::swapPicked()
{
    play("Shape Move.mp3");
    SkeletonAnimation* first = Skl_Rocket[Pick_First - 1];
    SkeletonAnimation* second = Skl_Rocket[Pick_Second - 1];
    for (SkeletonAnimation* rocket : {first, second}) {
        rocket->stopAllActions();
        rocket->setAnimation(0, "Run", false);
        rocket->addAnimation(0, "Idle_EB", false);
    }
    // Each rocket goes to the place recorded when the other was tapped. Both were at rest then, so
    // these are exact column positions and the match test can succeed afterwards.
    first->runAction(MoveTo::create(kSwapTime, Pick_Prev_Pos));
    second->runAction(MoveTo::create(kSwapTime, Pick_Pos));
    // Moves nothing: the delay is the lock pickableRocketAt looks for, and it lasts as long as the
    // swap.
    Img_Bg->runAction(DelayTime::create(kSwapTime));
    Pick_Count = 0;
    Pick_First = 0;
    Pick_Second = 0;
}

void MiniGame12::Viewcompleted(float)
{
    if (!Turn_Decided && rocketsUnderShapes())
        turnMatched();
}

void MiniGame12::turnMatched()
{
    play("Fire Crackers For Match Shape.mp3");
    for (int i = 0; i < kRockets; ++i) {
        Img_Shape[i]->setVisible(false);
        if (Prtcl_Fire[i]) {
            Prtcl_Fire[i]->setPosition(Img_Shape[i]->getPosition());
            Prtcl_Fire[i]->resetSystem();
        }
        // Lights the lamp fully at once, then fades it out over 0.8 s.
        Img_Light[i]->setOpacity(255);
        Img_Light[i]->runAction(FadeTo::create(0.8f, 0));
    }
    Turn_Decided = true;
    EarnStar(this, starRow(), Star_Count, kStarEarn);
    // Rests the match test for 2 s. The next turn is dealt after 0.5 s, so a match made in its
    // first 1.5 s counts only when the test returns; the collision test is not paused.
    unschedule(schedule_selector(MiniGame12::Viewcompleted));
    runAction(Sequence::create(DelayTime::create(kMatchTestPause), CallFunc::create([this] {
                                   schedule(schedule_selector(MiniGame12::Viewcompleted));
                               }),
                               nullptr));
    log("start count %d", Star_Count);
    // Must come before win, which cancels this turn; scheduled afterwards, it would deal new
    // shapes over the finished game.
    scheduleNextTurn(kNextTurnAfterMatch);
    if (Star_Count == kStars)
        win();
}

void MiniGame12::win()
{
    WinBurst(this);
    levelcompleted = true;
    YouWonAfter(this, 1.0f);
    scheduleOnce(schedule_selector(MiniGame12::ViewCallFunction), kResultAfterWin);
    unschedule(kTurnKey);
}

void MiniGame12::ViewCallFunction(float)
{
    Director::getInstance()->replaceScene(CommonScreen::createScene());
    // The scene is replaced only at the next frame, so this stops the game's remaining timers at
    // once.
    unscheduleAllCallbacks();
}

void MiniGame12::Intersactwithshape(float)
{
    if (Turn_Decided)
        return;
    // One rocket is enough: the shapes sink level with each other and fill all five columns, so
    // one comes down on whichever column the first rocket stands in.
    Rect rocket = Skl_Rocket[0]->getBoundingBox();
    for (Sprite* shape : Img_Shape)
        if (rocket.intersectsRect(shape->getBoundingBox())) {
            turnLost();
            return;
        }
}

void MiniGame12::turnLost()
{
    play("Fire Crackers.mp3");
    Turn_Decided = true;
    // Forgets a half-made pick, because the rockets are about to return to their home places and
    // its recorded position would be out of date.
    Pick_First = 0;
    Pick_Second = 0;
    Pick_Count = 0;
    runAction(SoundAction::create("Star Remove.mp3", 0.24f, 0));
    ClearStars(starRow(), Star_Count, nullptr);
    for (int i = 0; i < kRockets; ++i) {
        Img_Shape[i]->setVisible(false);
        // Stops any swap halfway, before the run-off below starts; two moves on one rocket would
        // pull it both ways.
        Skl_Rocket[i]->stopAllActions();
    }
    // The new shapes start sinking after 1 s, just as the rockets turn back; they are home after 2
    // s.
    scheduleNextTurn(kNextTurnAfterLoss);
    for (int i = 0; i < kRockets; ++i) {
        SkeletonAnimation* rocket = Skl_Rocket[i];
        rocket->setAnimation(0, "Run", false);
        // With the one set above, this makes six runs in a row before the idle animation.
        for (int run = 0; run < 5; ++run)
            rocket->addAnimation(0, "Run", false);
        rocket->addAnimation(0, "Idle_EB", false);
    }
    for (ParticleSystemQuad* fire : Prtcl_Fire)
        if (fire)
            fire->resetSystem();
    Touch_Listener->setEnabled(false);
    // Touches return after 1.5 s, half a second before the rockets are home; until then
    // pickableRocketAt refuses those still moving.
    scheduleOnce([this](float) { EnableTouch(); }, kTouchBackAfterLoss, "EnableTouch");
    // Each rocket returns to its own starting column, not to where it stood when the turn was
    // lost, so earlier swaps are undone.
    for (int i = 0; i < kRockets; ++i)
        Skl_Rocket[i]->runAction(Sequence::create(MoveTo::create(0.5f, kRunOffPos[i]), DelayTime::create(0.5f),
                                                  MoveTo::create(1.0f, Rocket_Pos[i]), nullptr));
}

void MiniGame12::Randanimation(float)
{
    SkeletonAnimation* rocket = Skl_Rocket[randomU32() % kRockets];
    // Changes only the animation; a rocket that is moving keeps moving, since its position is
    // driven by a separate action.
    rocket->setAnimation(0, "Random", false);
    rocket->addAnimation(0, "Idle", true);
}
