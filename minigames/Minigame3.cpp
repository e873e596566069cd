/*
 * Turns a pull on a seated cat into a monkey's flight towards a tub. A touch on the cat marks it
 * held through its tag; while it is held, update turns the finger's rise into Pull, which tilts
 * the seesaw and swaps the seated cat for the standing one. Releasing starts a timed chain: the
 * seesaw drops, throwMonkey flies the monkey by the last Pull, and ValueChange later moves the
 * tub. Splashes are found by testing boxes in update, so Is_Scored holds the count to one per
 * throw until ValueChange clears it.
 */
#include "minigames/Minigame3.h"

#include "minigames/CatDressing.h"
#include "minigames/MiniGameScenery.h"
#include "minigames/MiniGameWin.h"
#include "pet/ParticleSetup.h"
#include "pet/UILayer.h"

namespace {

constexpr int kHeldTag = 1;
constexpr int kFreeTag = 0;
// The opacity of Cat_Standing doubles as a flag: 254 while the cat stands, 255 while it sits. The
// difference can't be seen, and the default of 255 means a new cat starts as sitting.
constexpr uint8_t kStandingShown = 254;
constexpr uint8_t kStandingHidden = 255;
constexpr float kRestRotation = -20;
constexpr float kStandUpPull = 20;
constexpr float kMaxTiltPull = 30;
constexpr float kTouchLock = 4.0f;
constexpr float kTubMoveAfterDown = 2.5f;
constexpr float kThrowDelay = 0.5f;
constexpr float kCatScale = 0.3f;
constexpr int kMonkeyBehindTub = 4;
constexpr int kMonkeyInTub = 12;
constexpr int kMonkeyFlyingZ = 10;
constexpr float kTubY = 235;
constexpr float kTubRimY = 245;
constexpr int kTubXFrom = 520;
constexpr unsigned kTubXSpread = 481;  // 520..1000
const Vec2 kMonkeyHome(396, 184);
const Vec2 kStandingRest(105, 170);

const Vec2 kCloudStart[Minigame3::kClouds] = {{1300, 710}, {1300, 650}, {1300, 600}};
const Vec2 kStarPlace[Minigame3::kStars] = {{57, 710}, {151, 708}, {246, 708}};

// A throw by the pull: the band's landing point and jump height.
struct Throw {
    Vec2 target;
    float height;
};

// Below 5 the short hop; 5 to below 12, 12 to 20 and above 20 land further with the pull.
Throw throwFor(float pull)
{
    // A negative pull takes the short hop too. The factor drops at the later bounds, so the
    // landing x falls back there: just under 12 gives almost 600, 12 gives 360, 20 gives 600, 21
    // gives 525. Pull has no upper cap here; 40 reaches 1000.
    if (pull < 5)
        return {Vec2(420, 200), 100};
    if (pull < 12)
        return {Vec2(50 * pull, 250), 250};
    if (pull <= 20)
        return {Vec2(30 * pull, 250), 280};
    return {Vec2(25 * pull, 250), 300};
}

void play(const char* file)
{
    SimpleAudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

SkeletonAnimation* seesawCat(Node* parent, const Vec2& pos)
{
    SkeletonAnimation* cat = createSkeletonAnimation(parent, "Cat.json", "Cat.atlas", 1, pos, 12);
    cat->setScale(kCatScale);
    cat->setAnimation(0, "MN_3_Sit_Idle_EB", true);
    cat->setSkin("1");
    return cat;
}

SkeletonAnimation* monkey(Node* parent, const Vec2& pos, int z)
{
    SkeletonAnimation* m = createSkeletonAnimation(parent, "Side_Monkey.json", "Side_Monkey.atlas", 1, pos, z);
    m->setScaleX(DesignScaleX());
    m->setScaleY(DesignScaleY());
    m->setAnimation(0, "Idle_EB", true);
    return m;
}

} // namespace

const MiniGameValues Minigame3::Values = [] {
    MiniGameValues v;
    v.screenName = "Plumtuft: Minigame3";
    v.topBar = {0, 0};
    v.squeezeWiden = 1.25f;
    v.vocal = "";
    v.keyBackDelay = 1.0f;
    return v;
}();

Scene* Minigame3::createScene()
{
    return MakeScene<Minigame3>();
}

Minigame3::~Minigame3() = default;

void Minigame3::buildGame()
{
    Particle_Layer = ParticleSetup::create();
    addChild(Particle_Layer, 10000);
    buildScenery();
    Prtcl_Water = AddParticle(this, "WaterParticle.plist", Vec2(512, 384), true, false, 10000);
    if (Prtcl_Water) {
        Prtcl_Water->setScaleX(DesignScaleX());
        Prtcl_Water->setScaleY(DesignScaleY());
    }
    // The seesaw must exist before the cats and monkeys, since the seated ones are added as its
    // children.
    buildSeesaw();
    buildTub();
    buildCats();
    buildMonkeys();
    buildStars();
}

void Minigame3::buildScenery()
{
    Img_Bg = createSprite(this, "Mini_3_Background.png", Vec2(512, 384));
    if (ParticleSystemQuad* sky = AddParticle(this, "SkyParticle.plist", Vec2(212, 800), false, false, 0))
        sky->setScale(DesignScale());
    BirdFlight band;
    Img_Bird = CreateCrossingBird(this, Vec2(1500, band.baseY + float(randomU32() % band.spread)), 2, 1.0f);
    for (int i = 0; i < kClouds; ++i) {
        Cloud_Start[i] = kCloudStart[i];
        Img_Cloud[i] = createSprite(this, getFormatedString("Minigame6_cloud%d.png", i + 1), Cloud_Start[i], 0);
        DriftCloud(Img_Cloud[i], Cloud_Start[i], i);
    }
}

void Minigame3::buildSeesaw()
{
    Img_Seesaw = createSprite(this, getFormatedString("Mini_3_Toy_%d.png", 1), Vec2(250, 217), 11);
    // The bottom middle is the pivot, so the plank tilts about its base, and its children, the
    // seated cat and monkey, tilt with it.
    Img_Seesaw->setAnchorPoint(Vec2(0.5f, 0));
    Img_Seesaw->setRotation(kRestRotation);
    Img_Seesaw_Base = createSprite(this, getFormatedString("Mini_3_Toy_%d.png", 2), Vec2(251, 214), 11);
}

void Minigame3::buildTub()
{
    // Back, front and target are siblings because the monkey has to be drawn between back and
    // front; ValueChange must therefore move the three together. The inner piece and the shadow
    // are children of Img_Tub and follow it.
    const PropRow pieces[] = {
        {&Img_Tub, "Mini_3_Bowl_1.png", {661, kTubY}, PropEdge::None, 5},
        {&Img_Tub_Front, "Mini_3_Bowl_3.png", {661, kTubRimY}, PropEdge::None, 14},
        {&Img_Tub_Target, "Mini_3_Bowl_1.png", {661, kTubRimY}, PropEdge::None, 15},
    };
    BuildProps(this, pieces);
    Size tub = Img_Tub->getContentSize();
    Img_Tub_Inner = createSprite(Img_Tub, "Mini_3_Bowl_2.png", Vec2(tub.width / 2.1f, tub.height / 1.7f), 5);
    // At a tenth of the size and almost invisible, the target serves as a small hit box at the
    // rim, so touching the tub elsewhere is not a splash.
    Img_Tub_Target->setScale(0.1f);
    Img_Tub_Target->setOpacity(1);
    Sprite* shadow = createSprite(Img_Tub, "General_shadow.png", Vec2(tub.width / 2, 20), -1);
    shadow->setScale(2.5f);
}

void Minigame3::buildCats()
{
    Cat_Standing = seesawCat(this, Vec2(105, 20));
    Cat_Standing->setVisible(false);
    Cat_Seated = seesawCat(Img_Seesaw, Vec2(85, 20));
    Cat_Seated->setTag(kFreeTag);
    setDressup();
}

void Minigame3::buildMonkeys()
{
    Monkey_Seated = monkey(Img_Seesaw, Vec2(355, -20), 12);
    Img_Shadow = createSprite(this, "General_shadow.png", Vec2(395, 250), 0);
    Img_Shadow->setScale(DesignScale());
    Img_Shadow->setVisible(false);
    Monkey_Flying = monkey(this, Vec2(396, 174), kMonkeyFlyingZ);
    Monkey_Flying->setVisible(false);
}

OverlayStarRow Minigame3::starRow()
{
    return OverlayStarRow{Img_Star_Empty, Img_Star_Full, kStars, kImgStars};
}

void Minigame3::buildStars()
{
    std::vector<Vec2> places;
    for (const Vec2& p : kStarPlace)
        places.push_back(Vec2(p.x - I5_Width, p.y));
    BuildOverlayStarRow(this, starRow(), places, 100, DesignScaleX(), DesignScaleY());
}

void Minigame3::scheduleGame()
{
    schedule(schedule_selector(Minigame3::moveBird), 0.5f);
}

void Minigame3::afterStep(InitStep step)
{
    if (step == InitStep::InputOn)
        scheduleUpdate();
}

void Minigame3::HideDressup()
{
    HideOutfitSlots(Cat_Standing);
    HideOutfitSlots(Cat_Seated);
}

void Minigame3::setDressup()
{
    DressInOutfit(Cat_Standing);
    DressInOutfit(Cat_Seated);
}

void Minigame3::moveBird(float)
{
    MoveBird(Img_Bird, BirdFlight{});
}

bool Minigame3::isHeld() const
{
    return Cat_Seated->getTag() == kHeldTag;
}

bool Minigame3::onTouchesBegan(Touch* touch, Event*)
{
    Touch_Pos = TouchInLayer(touch);
    // The seated cat's box is in the seesaw's space, so the touch is converted there, which keeps
    // the test right while the plank is tilted. Touch_Pos stays in layer space for measuring the
    // pull.
    if (boxHoldsPoint(Cat_Seated->getBoundingBox(), Img_Seesaw->convertTouchToNodeSpace(touch))) {
        Cat_Seated->setTag(kHeldTag);
        Pull_Start_Y = Touch_Pos.y;
    }
    return true;
}

void Minigame3::onTouchesMoved(Touch* touch, Event*)
{
    Touch_Pos = TouchInLayer(touch);
    if (!isHeld())
        return;
    HideTopBarForDrag();
    if (Pull >= 1)
        Cat_Standing->setPosition(Vec2(Cat_Standing->getPositionX(), Touch_Pos.y - 230));
}

void Minigame3::onTouchesEnded(Touch* touch, Event* event)
{
    MiniGameFrame::onTouchesEnded(touch, event);
    if (Ui_Layer)
        Ui_Layer->setVisible(true);
    if (!isHeld())
        return;
    // Length of the fall animation at normal speed. The throw plays it at double speed, so the
    // flight takes half of this.
    float down = GetAnimationDuration(Monkey_Flying, "Down_1");
    Touch_Method(kTouchLock);
    // Must come after the monkey has gone home, or a landed monkey could score again once
    // Is_Scored clears. With a down of 1 s the monkey hides at 0.5 + 0.5 + 2 = 3.0 s and the tub
    // moves at 3.5 s.
    scheduleOnce(schedule_selector(Minigame3::ValueChange), down + kTubMoveAfterDown);
    Img_Shadow->runAction(Sequence::create(DelayTime::create(0.5f), Show::create(), DelayTime::create(2.5f),
                                           Hide::create(), nullptr));
    Cat_Seated->setTag(kFreeTag);
    Img_Seesaw->runAction(
        Sequence::create(DelayTime::create(0.2f), RotateTo::create(0.1f, kRestRotation), nullptr));
    // Goes from seesaw to world to layer space. The position is read before the plank turns back,
    // so the flight starts from where the tilt had put the seated monkey.
    Monkey_Flying->setPosition(convertToNodeSpace(Img_Seesaw->convertToWorldSpace(Monkey_Seated->getPosition())));
    runAction(Sequence::create(DelayTime::create(kThrowDelay), CallFunc::create([this, down] { throwMonkey(down); }),
                               nullptr));
    runAction(Sequence::create(DelayTime::create(kThrowDelay),
                               SoundAction::create("Big Chracter Drop on Seesaw.mp3", 0.36f, 0), nullptr));
    Cat_Standing->runAction(Sequence::create(MoveTo::create(0.5f, kStandingRest),
                                             AddAnimation::create(Cat_Standing, "MN_3_Sit", true), Hide::create(),
                                             nullptr));
    Cat_Seated->runAction(Sequence::create(DelayTime::create(0.5f), Show::create(), nullptr));
}

void Minigame3::throwMonkey(float downTime)
{
    Monkey_Seated->setVisible(false);
    Monkey_Flying->setVisible(true);
    // Clears what an earlier throw left, so an old sequence can't hide or move the monkey in
    // mid-flight.
    Monkey_Flying->clearTracks();
    Monkey_Flying->stopAllActions();
    Monkey_Flying->setTimeScale(2);
    Monkey_Flying->setAnimation(1, "Down_1", false);
    play("Small Chracter Fall Out Side.mp3");
    play("Small Chracter Jump Dive.mp3");
    // pullStep runs only while the cat is held, so Pull still has its value from just before the
    // release.
    Throw t = throwFor(Pull);
    // After landing the monkey stays for 2 s, then hides before it jumps home. Its depth goes back
    // to 10 because splashStep may have changed it.
    Monkey_Flying->runAction(Sequence::create(JumpTo::create(downTime / 2, t.target, t.height, 1),
                                              DelayTime::create(2), Hide::create(),
                                              ZorderLocal::create(kMonkeyFlyingZ), MoveTo::create(0, kMonkeyHome),
                                              nullptr));
    Monkey_Seated->runAction(Sequence::create(DelayTime::create(downTime / 2 + 2), Show::create(), nullptr));
}

void Minigame3::update(float)
{
    if (isHeld())
        pullStep();
    splashStep();
}

void Minigame3::pullStep()
{
    // A tenth of the finger's rise since the hold began: from y 200 to 400 gives 20. The tilt is
    // Pull - 20, from -20 at rest to 10 at a pull of 30; outside 0 to 30 the plank keeps its last
    // angle.
    Pull = Touch_Pos.y / 10 - Pull_Start_Y / 10;
    log("diff diff == %f", Pull);
    if (Pull >= 0 && Pull <= kMaxTiltPull)
        Img_Seesaw->setRotation(Pull + kRestRotation);
    if (Pull >= kStandUpPull) {
        if (Cat_Standing->getOpacity() == kStandingHidden) {
            Cat_Standing->clearTracks();
            Cat_Standing->setOpacity(kStandingShown);
            Cat_Standing->setAnimation(0, "MN_3_get up", false);
        }
        Cat_Standing->setVisible(true);
        Cat_Seated->setVisible(false);
    }
    // Also resets the flag after a release above 20, which leaves it at 254: the next hold begins
    // with a low pull and lands here. At exactly 20 this block undoes the one above, so the seated
    // cat stays.
    if (Pull <= kStandUpPull && Cat_Standing->getOpacity() == kStandingShown) {
        Cat_Standing->setOpacity(kStandingHidden);
        Cat_Standing->setAnimation(0, "MN_3_Sit", false);
        Cat_Standing->setVisible(false);
        Cat_Seated->setVisible(true);
    }
}

void Minigame3::splashStep()
{
    if (Img_Shadow->isVisible())
        Img_Shadow->setPositionX(Monkey_Flying->getPositionX());
    Rect monkeyBox = Monkey_Flying->getBoundingBox();
    // Order matters: a monkey touching the tub goes behind its back piece (4 under 5), then the
    // target test below overrides this with 12, between the back and the front at 14.
    if (monkeyBox.intersectsRect(Img_Tub->getBoundingBox()))
        Monkey_Flying->setLocalZOrder(kMonkeyBehindTub);
    if (!monkeyBox.intersectsRect(Img_Tub_Target->getBoundingBox()))
        return;
    Monkey_Flying->setLocalZOrder(kMonkeyInTub);
    // The monkey rests on the target for about 2 s of frames; the rest of the method runs on the
    // first of them.
    if (Is_Scored)
        return;
    if (Prtcl_Water) {
        Prtcl_Water->setPosition(Vec2(Img_Tub->getPositionX() - 20, Img_Tub->getPositionY()));
        Prtcl_Water->resetSystem();
    }
    play("Small Chracter Fall In Water Tray.mp3");
    Is_Scored = true;
    if (!GrowStar(starRow(), Star_Count))
        return;
    log("CountStarCountStar %d", Star_Count);
    // The win runs once, on the frame of the third splash.
    if (Star_Count == kStars)
        win();
}

void Minigame3::win()
{
    Touch_Disable();
    runAction(Sequence::create(DelayTime::create(2), CallFunc::create([this] {
                                   levelcompleted = true;
                                   YouWonAfter(this, 1.0f);
                                   ResultScreenAfter(this, 1.0f, false);
                                   Particle_Layer->ResetParticle(true, Vec2(512, 384), 0);
                               }),
                               nullptr));
}

void Minigame3::ValueChange(float)
{
    Is_Scored = false;
    // The remainder is 0 to 480, so Tub_X runs from 520 to 1000 with both ends possible.
    Tub_X = kTubXFrom + int(randomU32() % kTubXSpread);
    log("New Position is == %d", Tub_X);
    Img_Tub->setPosition(Vec2(float(Tub_X), kTubY));
    Img_Tub_Front->setPosition(Vec2(float(Tub_X), kTubRimY));
    Img_Tub_Target->setPosition(Vec2(float(Tub_X), kTubRimY));
    // Undoes the double speed of the throw. The idle is queued on track 1, the track of Down_1, so
    // it follows that animation.
    Monkey_Flying->setTimeScale(1);
    Monkey_Flying->addAnimation(1, "Idle_2", true, 0);
}
