/*
 * Lays out the paged icon menu and turns each touch into one step: back, a page turn or a game
 * choice. init makes the icons and paging buttons before it calls changeLevel, which uses them
 * without null checks. Level_Counter picks the visible page, and the opacity changeLevel gives the
 * paging buttons is also what turnPage reads to allow or refuse a turn. Choosing an icon locks the
 * menu, stores the game number and opens the popup, which later calls redirect_To_Minigame or
 * clears the lock.
 */
#include "minigames/MinigameLevel_Screen.h"
#include "common/TouchBinding.h"

#include "bridge/demoClass.h"
#include "minigames/MiniGameDispatch.h"
#include "minigames/MiniGameScenery.h"
#include "minigames/Minigame_HintView.h"
#include "pet/ParticleSetup.h"
#include "common/BackToRoom.h"
#include "common/RoomLayers.h"

namespace {

constexpr int kLockedTag = 10;
constexpr int kPopupZ = 1000;
constexpr int kPopupTag = 222;
constexpr int kButtonZ = 100;
constexpr uint8_t kActive = 255;
constexpr uint8_t kInactive = 150;
constexpr float kPulseStep = 0.1f;
constexpr float kPageStep = 0.1f;
constexpr float kOpeningLock = 2.0f;
constexpr float kInputOffAtStart = 1.1f;
constexpr float kKeyBackDelay = 2.0f;
constexpr float kBirdStep = 0.5f;
constexpr float kCloudEvery = 6.0f;
constexpr float kBgWideScaleX = 1.3f;
const BirdFlight kBirdFlight{550, 151};
const CloudPass kCloudPass{570, 160};

// Integer division puts three games on a page, counted from 0: games 1 to 3 give 0, game 4 gives 1
// and game 20 gives 19 / 3 = 6, which is kLastPage.
int pageOf(int game)
{
    return (game - 1) / 3;
}

// A pulse to 1.1 of the sprite's (sx, sy) and back, 0.1 s each way.
Sequence* pulse(FiniteTimeAction* then)
{
    // The argument list ends at its first null, so a null "then" gives a plain pulse. turnPage
    // uses it that way, while tapIcon passes the callback that opens the popup.
    float sx = DesignScaleX(), sy = DesignScaleY();
    return Sequence::create(ScaleTo::create(kPulseStep, 1.1f * sx, 1.1f * sy), ScaleTo::create(kPulseStep, sx, sy),
                            then, nullptr);
}

} // namespace

Scene* MinigameLevel_Screen::createScene()
{
    return MakeScene<MinigameLevel_Screen>();
}

MinigameLevel_Screen::~MinigameLevel_Screen() = default;

void MinigameLevel_Screen::onKeyReleased(EventKeyboard::KeyCode, Event*) {}

bool MinigameLevel_Screen::init()
{
    if (!Layer::init())
        return false;
    GoogleAnalytics::sendScreen("Plumtuft : MinigameLevel_Screen");
    // NaviGation reads this copy, not Which_Level, when the back button is pressed.
    Which_Level_From_Minigame = Which_Level;
    // Games count from 1, so 0 stands for no choice yet.
    Which_Minigame_Selected = 0;

    Particle_Layer = ParticleSetup::create();
    addChild(Particle_Layer, kButtonZ);
    buildScenery();
    buildIcons();
    buildPagingButtons();
    schedule(schedule_selector(MinigameLevel_Screen::moveBird), kBirdStep);
    // Level_Counter may still hold a later page from an earlier visit. buildIcons shows page 0, so
    // with Level_Counter at 3 this call shrinks games 1 to 3 and grows games 10 to 12.
    changeLevel();
    Btn_Back = CreateBackButton(this);
    // Called directly because the schedule below first fires after a full interval, which would
    // leave the sky without a cloud for 6 s.
    GenerateCloudAnimation(0);
    schedule(schedule_selector(MinigameLevel_Screen::GenerateCloudAnimation), kCloudEvery);
    registerListeners();
    SqueezeRoom(this, Img_Bg, kBgWideScaleX * DesignScaleX());
    lockInputWhileOpening();
    return true;
}

void MinigameLevel_Screen::buildScenery()
{
    const PropRow rows[] = {
        {&Img_Bg, "Level_Screen_Bg.png", {512, 384}},
        {&Img_Title, "MinigameText.png", {512, 600}, PropEdge::None, 5},
    };
    BuildProps(this, rows);
    // The delay changes nothing on screen; it only counts as a running action. Any other action
    // run on the background would lock the menu for its length too, since isLocked counts them
    // all.
    Img_Bg->runAction(DelayTime::create(kOpeningLock));

    if (ParticleSystemQuad* sky = AddParticle(this, "SkyParticle.plist", Vec2(212, 800), false, false, 0))
        sky->setScale(DesignScale());
    // The remainder runs from 0 to spread - 1, so the start height stays below baseY + spread.
    Img_Bird = CreateCrossingBird(this, Vec2(1500, kBirdFlight.baseY + float(randomU32() % kBirdFlight.spread)), 2);

    // Three insets out from the middle, each swaying from the moment it is made.
    const PropRow trees[] = {
        {&Img_Tree[0], "Level_Screen_Bg_Tree1.png", {-50.0f - 3 * I5_Width, 70}, PropEdge::None, 0, 1, {0, 0}},
        {&Img_Tree[1], "Level_Screen_Bg_Tree2.png", {1100.0f + 3 * I5_Width, 70}, PropEdge::None, 0, 1, {1, 0}},
    };
    for (const PropRow& tree : trees)
        SwayTree(MakeProp(this, tree));
}

void MinigameLevel_Screen::buildIcons()
{
    Slot_Pos[0] = Vec2(240, 384);
    Slot_Pos[1] = Vec2(510, 384);
    Slot_Pos[2] = Vec2(780, 384);
    for (int k = 1; k <= kGames; ++k) {
        // Each page reuses the same three slots: game 5 gives (5 - 1) % 3 = 1, the middle one.
        // Icons of different pages therefore lie on top of each other, and only their scale tells
        // them apart.
        Sprite* icon = createSprite(this, getFormatedString("LevelScreen_Level%d.png", k), Slot_Pos[(k - 1) % 3]);
        if (pageOf(k) != 0)
            icon->setScale(0);
        Img_Level[k - 1] = icon;
    }
}

void MinigameLevel_Screen::buildPagingButtons()
{
    Btn_Next = createSprite(this, "Level_Screen_Next.png", Vec2(960, 384), kButtonZ);
    Btn_Prev = createSprite(this, "Level_Screen_Prev.png", Vec2(50, 384), kButtonZ);
}

void MinigameLevel_Screen::registerListeners()
{
    AddBackKey();
    EnableBackKeyAfter(kKeyBackDelay);

    BindTouches(this, false);
}

void MinigameLevel_Screen::lockInputWhileOpening()
{
    // The dispatcher belongs to the Director, so this stops input for the whole program, not just
    // this layer. The action below turns it on again, which needs this layer to stay running for
    // the full 1.1 s.
    Director::getInstance()->getEventDispatcher()->setEnabled(false);
    runAction(Sequence::create(DelayTime::create(kInputOffAtStart), CallFunc::create([] {
                                   Director::getInstance()->getEventDispatcher()->setEnabled(true);
                                   demoClass::Show_Banner();
                                   isBannerAdHide = false;
                               }),
                               nullptr));
}

void MinigameLevel_Screen::changeLevel()
{
    float sx = DesignScaleX(), sy = DesignScaleY();
    for (int k = 1; k <= kGames; ++k) {
        Sprite* icon = Img_Level[k - 1];
        // Icons of the new page get two actions at once. The shrink fills the first 0.1 s while
        // the second action waits, and the growth then starts from scale 0. Together they take 0.2
        // s, as long as the pulse of the pressed button.
        icon->runAction(ScaleTo::create(kPageStep, 0));
        if (pageOf(k) == Level_Counter)
            icon->runAction(Sequence::create(DelayTime::create(kPageStep), ScaleTo::create(kPageStep, sx, sy), nullptr));
    }
    // These opacities keep Level_Counter between 0 and kLastPage, because turnPage refuses a
    // button that is not at kActive. On page 0 prev is dimmed and next active; on page 3 both are
    // active.
    if (Level_Counter == 0)
        Btn_Prev->setOpacity(kInactive);
    if (Level_Counter == kLastPage)
        Btn_Next->setOpacity(kInactive);
    if (Level_Counter > 0)
        Btn_Prev->setOpacity(kActive);
    if (Level_Counter < kLastPage)
        Btn_Next->setOpacity(kActive);
}

void MinigameLevel_Screen::moveBird(float)
{
    MoveBird(Img_Bird, kBirdFlight);
}

void MinigameLevel_Screen::GenerateCloudAnimation(float)
{
    SendCloud(this, kCloudPass);
}


void MinigameLevel_Screen::NaviGation()
{
    ReplaceWithRoom(Which_Level_From_Minigame);
}

void MinigameLevel_Screen::redirect_To_Minigame()
{
    StartMiniGame(Which_Minigame_Selected);
}


bool MinigameLevel_Screen::isLocked() const
{
    // Two separate locks: the tag holds until something sets another value, while the action count
    // clears by itself when the opening delay ends.
    return Img_Bg->getTag() == kLockedTag || Img_Bg->getNumberOfRunningActions() > 0;
}

bool MinigameLevel_Screen::onTouchesBegan(Touch* touch, Event*)
{
    // Stored before the lock test because the tap helpers below read Touch_Pos, not the touch.
    Touch_Pos = TouchPoint(touch);
    if (isLocked())
        return true;
    log("WIZARD");
    // The chain stops at the first handler that answers true, so one touch does at most one thing.
    if (!PressBackButton(Btn_Back, Touch_Pos, [] { NaviGation(); }) && !tapNext() && !tapPrev())
        tapIcon();
    return true;
}

void MinigameLevel_Screen::onTouchesMoved(Touch* touch, Event*)
{
    Touch_Pos = TouchPoint(touch);
}

void MinigameLevel_Screen::onTouchesEnded(Touch* touch, Event*)
{
    Touch_Pos = TouchPoint(touch);
    log("Vec2(POSX*%.0f,POSY*%.0f)", Touch_Pos.x, Touch_Pos.y);
}

bool MinigameLevel_Screen::turnPage(Sprite* button, int step)
{
    // The last test drops a second tap during the 0.2 s pulse, so a quick double tap turns one
    // page.
    if (!boxHoldsPoint(button->getBoundingBox(), Touch_Pos) || button->getOpacity() != kActive ||
        button->getNumberOfRunningActions() > 0)
        return false;
    TapButtonSound();
    button->runAction(pulse(nullptr));
    // There is no range check here; the opacity test above stands in for it. From page 5, next
    // gives 6, changeLevel dims the button, and the following tap is refused.
    Level_Counter += step;
    changeLevel();
    return true;
}

bool MinigameLevel_Screen::tapNext()
{
    return turnPage(Btn_Next, +1);
}

bool MinigameLevel_Screen::tapPrev()
{
    return turnPage(Btn_Prev, -1);
}

bool MinigameLevel_Screen::tapIcon()
{
    for (int k = 1; k <= kGames; ++k) {
        Sprite* icon = Img_Level[k - 1];
        // All twenty icons are tested, but those of other pages rest at scale 0 and their boxes
        // have no area.
        if (!boxHoldsPoint(icon->getBoundingBox(), Touch_Pos))
            continue;
        Particle_Layer->ResetParticle(false, icon->getPosition(), 0);
        // Locked before the pulse starts, so another tap in the 0.2 s before the popup appears
        // cannot open a second one.
        Img_Bg->setTag(kLockedTag);
        // Must be set before the popup is made, since the popup builds its story text and voice
        // file name from it.
        Which_Minigame_Selected = k;
        TapButtonSound();
        icon->runAction(pulse(CallFunc::create([this] {
            if (Minigame_HintView* popup = Minigame_HintView::create(this))
                addChild(popup, kPopupZ, kPopupTag);
        })));
        return true;
    }
    return false;
}
