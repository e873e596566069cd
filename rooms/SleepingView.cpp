/*
 * Runs a bedroom in which the cat is put to bed, falls asleep in the dark and fills a meter while
 * it sleeps. init stacks the shared layers, builds the bed cat and the props, then starts a
 * per-frame callback for the sleep, bubble and idle rules. A touch passes down a chain of handlers
 * until one takes it; the handlers change tags, opacities and visibility, which the frame rules
 * read back. Two skeletons play the one cat, the HUD layer's when it is up and the bed cat when it
 * lies down, so moves in and out of bed swap their visibility.
 */
#include "rooms/SleepingView.h"

#include "common/TouchBinding.h"
#include "pet/Common_DirtView.h"
#include "pet/HUDLayer.h"
#include "pet/HintAnimation.h"
#include "pet/ParticleSetup.h"
#include "pet/UILayer.h"
#include "rooms/DressupView.h"
#include "common/RoomLayers.h"
#include "rooms/RoomWindow.h"

namespace {

constexpr int kInBedTag = 10;
constexpr int kLeftBedTag = 1;
// Same value as kInBedTag but set on the bed cat, while that one goes on Img_Bed_Part1, so the two
// do not clash.
constexpr int kTapReactionTag = 10;
constexpr int kWardrobeZ = 10000;
constexpr int kPopupTag = 2373;
constexpr uint8_t kOff = 255;  // lamp off, drawer and cupboard closed, window stepping up
constexpr uint8_t kOn = 250;   // lamp on, drawer and cupboard open, window stepping down
// A hint moved this far away is off the screen but stays a child of the room, so its pointer can
// still be used.
constexpr float kParked = 100000;
constexpr float kBedCatScale = 0.25f;
constexpr float kSleepAtKitchenMeter = 50;
constexpr float kSleepFill = 0.008f;
constexpr int kSleepMeter = 3;
constexpr float kParticlesAfterSleep = 0.5f;
constexpr float kBubbleShown = 2.5f;
constexpr float kDropAboveY = 400;
constexpr float kOutOfBedBelowY = 150;
constexpr float kCatTouchAboveY = 180;
const Size kCatTouchBox(200, 250);
const Vec2 kDroppedCatPlace(412, 139);
// Pictures from this one on count as night, which with nine pictures means 8 and 9.
constexpr int kDarkWindow = 8;

// The props a tap may reach, in the order they are tried; the first that
// holds the point and is idle acts.
struct PropTap {
    // Member pointers let one static table serve whichever room instance is handling the tap.
    Sprite* SleepingView::*prop;
    void (SleepingView::*act)();
};

UserDefault* store()
{
    return UserDefault::getInstance();
}

void playEffect(const char* file)
{
    SimpleAudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

// A bounding box is in the space of the node's parent, so p has to be given in that space too.
bool holds(Node* node, const Vec2& p)
{
    return boxHoldsPoint(node->getBoundingBox(), p);
}

// Counts actions run on the node itself, not on its children. Skeleton animation tracks are not
// actions, so code that plays one also runs a DelayTime of the same length to make the skeleton
// busy.
bool idle(Node* node)
{
    return node->getNumberOfRunningActions() == 0;
}

bool evenDraw()
{
    return (randomU32() & 1) == 0;
}

// Ends at scale 1 whatever the scale was before, so it suits only nodes that rest at 1.
FiniteTimeAction* pulseTo(float scale)
{
    return Sequence::create(ScaleTo::create(0.1f, scale), ScaleTo::create(0.1f, 1));
}

// A frame loop for the thought icon: a 1 s wait, then the frames.
Action* iconLoop(const std::vector<std::string>& frames, float perFrame)
{
    return RepeatForever::create(Sequence::create(
        DelayTime::create(1), Animate::create(FrameAnimation::createWithFiles(frames, perFrame))));
}

// Nine frames at 0.05 s take 0.45 s, so one round with the wait lasts 1.45 s.
Action* windowIconLoop()
{
    std::vector<std::string> frames;
    for (int i = 1; i <= SleepingView::kLastWindow; ++i)
        frames.push_back(getFormatedString("Lv_Room_Window%d.png", i));
    return iconLoop(frames, 0.05f);
}

Action* lampIconLoop()
{
    return iconLoop({"SleepView_Lamp_On.png", "SleepView_Lamp_Off.png"}, 0.1f);
}

} // namespace

Scene* SleepingView::createScene()
{
    return MakeScene<SleepingView>();
}

SleepingView::~SleepingView() = default;

// A missing key reads as 0 and so gives picture 1. The value comes from the store, not from the
// sprite, so a new picture has to be saved before anything that calls this.
int SleepingView::StoredWindow()
{
    int window = store()->getIntegerForKey("Sv_Room_Window");
    return window >= 1 && window <= kLastWindow ? window : 1;
}

bool SleepingView::init()
{
    if (!Layer::init())
        return false;
    GoogleAnalytics::sendScreen("Plumtuft: SleepingView");
    Which_Level = 4;
    // Fills the layer pointers, which the hint calls just below already use.
    AddSharedLayers(this, {{&Ui_Layer, 100}, {&Hint_Layer, 10000}, {&Hint_Layer2, 1000}});
    if (isVisitedSleeping == 0) {
        isVisitedSleeping = 1;
        Hint_Layer->RoundHint(Vec2(240 - I5_Width, 370), 0.5f);
        Hint_Layer2->BlinkHint(Vec2(350, 650), 10000000);
        // The whole layer, about its centre: the indicator shows at half size over the bed.
        Hint_Layer2->setScale(0.5f);
    }
    AddSharedLayers(this, {{&Particle_Layer, 100}, {&Hud_Layer, 100}, {&Dirt_Layer, 99}});
    // The room has its own darkness, so the overlay's dimming sheet never shows here.
    Dirt_Layer->Img_Dirt_Sheet->setVisible(false);

    Size window = Director::getInstance()->getWinSize();
    Img_Bg = createSprite(this, "SleepView_Bg.png", Vec2(window.width / 2, window.height / 2));
    buildBedCat();
    buildProps();
    // Reads the lamp's opacity and changes Img_Dark, so it has to come after buildProps.
    ApplyDarkness();

    scheduleOnce(schedule_selector(SleepingView::Start_Vocal), 1.0f);
    // With no interval given this runs every frame; the rules it calls use the bed cat, the bubble
    // and the props, which are all built by now.
    schedule(schedule_selector(SleepingView::char_Random_Anim));
    listen();
    SqueezeRoom(this, Img_Bg, 1.3f * DesignScaleX());
    return true;
}

void SleepingView::buildBedCat()
{
    Bed_Cat_Skeleton = createSkeletonAnimation(this, "Cat.json", "Cat.atlas", 1, Vec2(410, 240), 1);
    SkeletonAnimation* bedCat = Bed_Cat_Skeleton;
    bedCat->setScaleX(kBedCatScale);
    bedCat->setScaleY(kBedCatScale);
    bedCat->setSkin("1");
    bedCat->setVisible(false);
    HideSlotSubStr(bedCat, "Dressup");
    HideSlot(bedCat, "apron");
    HideSlotSubStr(bedCat, "Fever");
    for (const char* slot : {"left-eye", "right-eye", "injury-of-character"})
        HideSlot(bedCat, slot);
    HideSlotSubStr(bedCat, "image 364");
    HideSlotSubStr(bedCat, "Char1_Tail");
    // These two follow the wide "Dressup" hiding above, which would take them away again if it ran
    // later.
    ShowSlot(bedCat, "Dressup/Eye/1");
    ShowSlot(bedCat, "Dressup/Eye/1_2");
    for (const char* family : {"Cap", "Dirt", "Face_Injury", "T_Injury"})
        HideSlotSubStr(bedCat, family);
    // Has to come after the loop, which hides the "Dirt" family.
    if (store()->getBoolForKey("IsBath"))
        ShowSlot(bedCat, "Dirt");
    changeCharacter();

    // As a child of the bed cat the bubble disappears with it, and the scales multiply: shown at
    // 2.5 on a cat at 0.25, it is 0.625 of its picture size in the room.
    Img_Thought = createSprite(bedCat, "General_popup.png", Vec2(100, 870), -1);
    Img_Thought->setAnchorPoint(Vec2(0, 0));
    // Starts closed; ThoughtBubbleRule grows it when something is missing.
    Img_Thought->setScale(0);
    Img_Thought_Icon = createSprite(Img_Thought, "Lv_Room_Window1.png", Vec2(82, 66));
    Img_Thought_Icon->setScale(0.2f);
    Img_Thought_Icon->runAction(windowIconLoop());

    Prtcl_Sleeping = AddParticle(this, "Prtcl_Sleeping.plist", Vec2(510, 490), true, false, 1);
}

void SleepingView::buildProps()
{
    const Vec2 bottom(0.5f, 0);
    // Built in table order: z-order-0 props draw in this order.
    const PropRow props[] = {
        {&Img_Window, "Lv_Room_Window1.png", {565, 655}},
        {&Img_Side_Table_Shadow, "Lv_Room_Table1_Shadow.png", {915, 300}, PropEdge::Right, 0, 0.8f},
        {&Img_Side_Table, "Lv_Room_Table1.png", {910, 350}, PropEdge::Right, 0, 0.8f},
        {&Img_Side_Drawer, "Lv_Room_Table1_Close_Box.png", {911, 360}, PropEdge::Right, 0, 0.8f},
        {&Img_Side_Pot, "Lv_Room_Table1_Pot.png", {970, 450}, PropEdge::Right, 2},
        {&Img_Lamp, "SleepView_Lamp_Off.png", {865, 390}, PropEdge::Right, 0, 1, bottom},
        {&Img_Toy, "SleepView_Toy.png", {920, 430}, PropEdge::Right, 0, 0.8f},
        {&Img_Night_Table, "SleepView_Table2.png", {705, 330}},
        {&Img_Book, "SleepView_Book.png", {760, 385}},
        {&Img_Alarm_Clock, "SleepView_Alarm_Clock.png", {640, 370}, PropEdge::None, 0, 1, bottom},
        {&Img_Alarm_Scale, "SleepView_Alarm_Scale.png", {709, 359}, PropEdge::None, 0, 1, bottom},
        {&Img_Bed_Shadow, "SleepView_Bed_Shadow.png", {420, 220}},
        {&Img_Bed_Part1, "SleepView_Bed_Part1.png", {427, 383}},
        {&Img_Bed_Part3, "SleepView_Bed_Part3.png", {430, 375}},
        // In front of the bed cat.
        {&Img_Bed_Part2, "SleepView_Bed_Part2.png", {427, 320}, PropEdge::None, 2},
        {&Img_Bed_Part4, "SleepView_Bed_Part4.png", {430, 257}, PropEdge::None, 2},
        {&Img_Frame1, "SleepView_Frame1.png", {280, 600}, PropEdge::Left},
        {&Img_Frame2, "SleepView_Frame2.png", {895, 615}},
        {&Img_Clothes_Cupboard, "SleepView_CupBoard_Part1.png", {145, 365}, PropEdge::Left},
        {&Img_Clothes_Cupboard2, "SleepView_CupBoard_Part2.png", {146, 365}, PropEdge::Left},
        {&Img_Clothes_Cupboard_Door, "SleepView_CupBoard_Part3.png", {232, 366}, PropEdge::Left},
        // The cupboard's position + (50, 70); hidden by its zero scale until the cupboard opens.
        {&Btn_Wardrobe, "SleepView_Dressup_Button.png", {195, 435}, PropEdge::Left, 0, 0},
        // Over the top bar and the cat too (same z-order, added after them).
        {&Img_Dark, "PopUp_Bg.png", {512, 384}, PropEdge::None, 100, 1.3f},
    };
    BuildProps(this, props);
    int window = StoredWindow();
    Img_Window->setTexture(getFormatedString("Lv_Room_Window%d.png", window));
    // StepWindowPicture counts from the tag, so it must agree with the stored picture. The
    // direction is not stored: a new sprite has opacity 255, so each visit begins by stepping up,
    // and a stored 9 turns to 8 on the first tap.
    Img_Window->setTag(window);
    // Any tag other than kInBedTag means an empty bed, so this 0 and the later kLeftBedTag read
    // alike.
    Img_Bed_Part1->setTag(0);
}

void SleepingView::listen()
{
    AddBackKey();
    EnableBackKeyAfter(2.0f);
    // A touch taken away (a system gesture) must not leave Is_Dragged set for the next one.
    BindTouches(this, false);
}

void SleepingView::onEnterTransitionDidFinish()
{
    SceneBase::onEnterTransitionDidFinish();
    SwitchInputOnAtStart();
}

void SleepingView::onKeyReleased(EventKeyboard::KeyCode, Event*) {}



void SleepingView::Start_Vocal(float)
{
    SimpleAudioEngine::getInstance()->playEffect("");
}

void SleepingView::Entry_Sound()
{
    SimpleAudioEngine::getInstance()->playEffect("");
}

void SleepingView::Tap_Sound()
{
    playEffect("otherbutton.mp3");
}



// The stored number names the skin. Zero, which a missing key also gives, keeps the skin already
// set, "1" when called from buildBedCat.
void SleepingView::changeCharacter()
{
    int fur = store()->getIntegerForKey("Character_Dressup_Item4");
    if (fur >= 1)
        Bed_Cat_Skeleton->setSkin(getFormatedString("%d", fur));
}

// Being added last at its z-order, the popup also draws over Hint_Layer, which has the same 10000.
void SleepingView::OpenWardrobe()
{
    addChild(DressupView::create(), kWardrobeZ, kPopupTag);
}

// The time step is not used, so the amount follows the frame rate: 60 frames offer 0.48.
void SleepingView::increaseprogress(float)
{
    Ui_Layer->AddLevelProgress(kSleepFill, kSleepMeter);
}

// ---- terms of the rules ---------------------------------------------------------

bool SleepingView::InBed() const
{
    return Img_Bed_Part1->getTag() == kInBedTag;
}

// The lamp sprite is built with the default opacity of 255, so the lamp is off on each entry to
// the room.
bool SleepingView::LampOn() const
{
    return Img_Lamp->getOpacity() != kOff;
}

float SleepingView::KitchenMeter() const
{
    return Ui_Layer->Level_Progress[1]->getPercentage();
}

// Gives four cases. With the lamp on, the glow picture has opacity 100 at night and 0 by day; with
// it off, the dark sheet has 200 at night and 100 by day. Call it after the lamp's opacity or the
// stored window has changed, since it reads both.
void SleepingView::ApplyDarkness()
{
    bool night = StoredWindow() >= kDarkWindow;
    if (LampOn()) {
        Img_Dark->setTexture("SleepView_Lamp_On_Ligt.png");
        Img_Dark->setOpacity(night ? 100 : 0);
    } else {
        Img_Dark->setTexture("PopUp_Bg.png");
        Img_Dark->setOpacity(night ? 200 : 100);
    }
}

void SleepingView::CloseBubble(float seconds)
{
    // The open bubble holds an endless action, which must go or the bubble would stay busy for
    // good.
    Img_Thought->stopAllActions();
    // The pause after shrinking keeps ThoughtBubbleRule from reopening the bubble: CloseBubble(2)
    // holds it back for 2.3 s in all.
    Img_Thought->runAction(Sequence::create(ScaleTo::create(0.3f, 0), DelayTime::create(seconds)));
}

void SleepingView::StopSleepEffects()
{
    // Cancels a start still waiting in the sequence from FallAsleepRule; otherwise particles and
    // meter would begin after the cat had already woken.
    Prtcl_Sleeping->stopAllActions();
    Prtcl_Sleeping->stopSystem();
    unschedule(schedule_selector(SleepingView::increaseprogress));
}

// addAnimation queues behind whatever is on the track, so callers clear the tracks first. The
// DelayTime holds up no code; it only keeps idle() false until the animation is over.
void SleepingView::BedCatPlays(const std::string& name)
{
    Bed_Cat_Skeleton->addAnimation(1, name, false, 0);
    Bed_Cat_Skeleton->runAction(DelayTime::create(GetAnimationDuration(Bed_Cat_Skeleton, name)));
}

// Callers check Is_Asleep first. A tap reaction clears that flag and keeps the cat busy, so the
// stopAllActions here cannot remove a TagChange that is still due. The wake-up animation then
// holds back the idles for its own length.
void SleepingView::WakeBedCat()
{
    Is_Asleep = false;
    Bed_Cat_Skeleton->stopAllActions();
    Bed_Cat_Skeleton->clearTracks();
    BedCatPlays("Sleep_Time_Wake_Up");
    StopSleepEffects();
}

// Only the newest id is kept, so a later stopEffect reaches the last voice started and not an
// earlier one.
void SleepingView::BedCatVoice(const std::string& file)
{
    Bed_Cat_Sound_Id = SimpleAudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

// ---- every frame -------------------------------------------------------------------

void SleepingView::char_Random_Anim(float)
{
    // Has to run before BedCatIdles: both wait for an idle bed cat, and the idles would start a
    // new animation in that very frame, leaving this rule no chance.
    FallAsleepRule();
    ThoughtBubbleRule();
    BedCatIdles();
}

void SleepingView::FallAsleepRule()
{
    SkeletonAnimation* bedCat = Bed_Cat_Skeleton;
    // StoredWindow never exceeds kLastWindow, so this asks for exactly picture 9. The meter must
    // be above 50, not at it. Waiting for idle lets the current animation finish before the cat
    // drops off.
    if (Is_Asleep || KitchenMeter() <= kSleepAtKitchenMeter || StoredWindow() < kLastWindow ||
        !bedCat->isVisible() || !idle(bedCat) || LampOn())
        return;
    bedCat->stopAllActions();
    bedCat->clearTracks();
    BedCatPlays("Sleep_Time_1");
    Is_Asleep = true;
    float fallingAsleep = GetAnimationDuration(bedCat, "Sleep_Time_1");
    // Runs on the particle node so that StopSleepEffects can cancel it, and so that the bed cat is
    // free for its sleeping idles as soon as the falling-asleep animation ends. If that animation
    // takes 2 s, particles and meter start at 2.5 s.
    Prtcl_Sleeping->runAction(Sequence::create(DelayTime::create(fallingAsleep + kParticlesAfterSleep),
                                               CallFunc::create([this] {
                                                   Prtcl_Sleeping->resetSystem();
                                                   schedule(schedule_selector(SleepingView::increaseprogress));
                                               })));
}

void SleepingView::ThoughtBubbleRule()
{
    bool somethingMissing = StoredWindow() < kLastWindow || LampOn();
    // This rule only opens the bubble. The lamp and window taps close it themselves, because they
    // change what it should show.
    if (KitchenMeter() <= kSleepAtKitchenMeter || !somethingMissing || !Bed_Cat_Skeleton->isVisible() ||
        !idle(Img_Thought))
        return;
    // The icon's loop never ends by itself, so the old one is stopped before another starts on the
    // same sprite.
    Img_Thought_Icon->stopAllActions();
    // A lit lamp is shown first even if the window is also short of its last picture; the window's
    // turn comes once the lamp is off.
    if (!LampOn()) {
        Img_Thought_Icon->setTexture("Lv_Room_Window1.png");
        Img_Thought_Icon->setScale(0.2f);
        Img_Thought_Icon->runAction(windowIconLoop());
    } else {
        Img_Thought_Icon->setTexture("SleepView_Lamp_On.png");
        Img_Thought_Icon->setScale(0.3f);
        Img_Thought_Icon->runAction(lampIconLoop());
    }
    Img_Thought->runAction(ScaleTo::create(0.3f, kBubbleShown));
    // Keeps the bubble busy, so it is set up once until a close.
    Img_Thought->runAction(RepeatForever::create(DelayTime::create(1)));
}

void SleepingView::BedCatIdles()
{
    SkeletonAnimation* bedCat = Bed_Cat_Skeleton;
    // The previous animation's delay makes the cat busy, so a new idle is drawn only after the
    // last one has run its length.
    if (!idle(bedCat) || !bedCat->isVisible())
        return;
    bedCat->clearTracks();
    uint32_t r = randomU32();
    if (!Is_Asleep) {
        static const char* const kAwake[] = {"Sleep_Time_Sad1_Left", "Sleep_Time_Sad1", "Sleep_Time_Sad2"};
        static const char* const kAwakeVoice[] = {nullptr, "Cat_Sleep_Time_Sad1.mp3", "Cat_Sleep_Time_Sad2.mp3"};
        int pick = int(r % 3);
        // The first entry has no voice, and a null pointer must not be turned into the std::string
        // that BedCatVoice takes.
        if (kAwakeVoice[pick])
            BedCatVoice(kAwakeVoice[pick]);
        const char* blink = "Sleep_Time_Sad1_EB";
        bedCat->addAnimation(1, kAwake[pick], false, 0);
        bedCat->addAnimation(1, blink, false, 0);
        bedCat->addAnimation(1, blink, false, 0);
        // Covers the whole queue of three: a 1.5 s animation with a 0.3 s blink gives 2.1 s.
        float seconds = GetAnimationDuration(bedCat, kAwake[pick]) + 2 * GetAnimationDuration(bedCat, blink);
        bedCat->runAction(DelayTime::create(seconds));
        return;
    }
    struct Sleeping {
        const char* voice;
        const char* animation;
    };
    // Sleep_Time_2 is listed twice, so it comes up for two of the five remainders.
    static const Sleeping kAsleep[] = {
        {"Cat_Sleep_Time_2_Sleeping_Mouth1.mp3", "Sleep_Time_2_Sleeping_Mouth1"},
        {"Cat_Sleep_Time_2_Sleeping_Mouth2.mp3", "Sleep_Time_2_Sleeping_Mouth2"},
        {"Cat_Sleep_Time_2_Sleeping.mp3", "Sleep_Time_2_Sleeping"},
        {"Cat_Sleep_Time_2.mp3", "Sleep_Time_2"},
        {"Cat_Sleep_Time_2.mp3", "Sleep_Time_2"},
    };
    const Sleeping& pick = kAsleep[r % 5];
    BedCatVoice(pick.voice);
    BedCatPlays(pick.animation);
}

// ---- touches -------------------------------------------------------------------------

bool SleepingView::onTouchesBegan(Touch* touch, Event*)
{
    Vec2 p = convertTouchToNodeSpace(touch);
    Touch_Pos = p;
    // Tested left to right, and TapDirt acts as it tests, so no dirt is cleaned while the top bar
    // is busy. Returning true keeps the touch, so its moves and its end still arrive here.
    if (TopBarBusy() || TapDirt(p) || TouchOnCat(p))
        return true;
    if (TapProp(p)) {
        log("====111");
        return true;
    }
    TapBed(p);
    return true;
}

void SleepingView::onTouchesMoved(Touch* touch, Event*)
{
    Touch_Pos = convertTouchToNodeSpace(touch);
    // DragOutOfBed hides the bed cat, so it runs once per lift and not again on the following
    // moves.
    if (Hud_Layer->Touch_State > 0 && Bed_Cat_Skeleton->isVisible())
        DragOutOfBed();
    // Stays set until the touch ends; onTouchesEnded accepts a drop only if a drag was seen during
    // the touch.
    if (Hud_Layer->Touch_State > 1)
        Is_Dragged = true;
}

void SleepingView::onTouchesEnded(Touch* touch, Event*)
{
    Vec2 p = convertTouchToNodeSpace(touch);
    Touch_Pos = p;
    SkeletonAnimation* cat = Hud_Layer->Cat_Skeleton;
    // The hidden bed cat still has a bounding box, which serves as the target for the drop.
    bool overBed = cat->getBoundingBox().intersectsRect(Bed_Cat_Skeleton->getBoundingBox());
    if (overBed && !Bed_Cat_Skeleton->isVisible() && p.y > kDropAboveY && Is_Dragged)
        DropIntoBed();
    // Cleared only after the drop test has read it, and on every path, so the next touch starts
    // fresh.
    Is_Dragged = false;
    log("Vec2(POSX*%.0f,POSY*%.0f)", p.x, p.y);
}

// An action on either button blocks every tap in the room until it is over.
bool SleepingView::TopBarBusy() const
{
    return !idle(Ui_Layer->Btn_Hospital) || !idle(Ui_Layer->Btn_Mini);
}

bool SleepingView::TapDirt(const Vec2& p)
{
    return Dirt_Layer->CleanDirtAt(p);
}

// The cat layer handles a touch on the visible cat (above the floor band).
bool SleepingView::TouchOnCat(const Vec2& p) const
{
    SkeletonAnimation* cat = Hud_Layer->Cat_Skeleton;
    // Centred on the cat's x and rising from its y: a cat at (400, 139) gets x 300 to 500 and y
    // 139 to 389, of which only the part above 180 counts.
    Rect box(cat->getPositionX() - kCatTouchBox.width / 2, cat->getPositionY(), kCatTouchBox.width,
             kCatTouchBox.height);
    return boxHoldsPoint(box, p) && p.y > kCatTouchAboveY && cat->isVisible();
}

bool SleepingView::TapProp(const Vec2& p)
{
    // Btn_Wardrobe stands ahead of Img_Clothes_Cupboard because it lies over it. While the
    // cupboard is closed the button's zero scale shrinks its box to nothing, so the tap reaches
    // the cupboard.
    static const PropTap kTaps[] = {
        {&SleepingView::Img_Window, &SleepingView::TapWindow},
        {&SleepingView::Img_Side_Drawer, &SleepingView::TapDrawer},
        {&SleepingView::Img_Side_Pot, &SleepingView::TapPot},
        {&SleepingView::Img_Toy, &SleepingView::TapToy},
        {&SleepingView::Img_Lamp, &SleepingView::TapLamp},
        {&SleepingView::Img_Book, &SleepingView::TapBook},
        {&SleepingView::Img_Alarm_Clock, &SleepingView::TapAlarmClock},
        {&SleepingView::Img_Alarm_Scale, &SleepingView::TapAlarmScale},
        {&SleepingView::Img_Frame1, &SleepingView::TapFrame1},
        {&SleepingView::Img_Frame2, &SleepingView::TapFrame2},
        {&SleepingView::Btn_Wardrobe, &SleepingView::TapWardrobeButton},
        {&SleepingView::Img_Clothes_Cupboard, &SleepingView::TapCupboard},
    };
    for (const PropTap& tap : kTaps) {
        Sprite* prop = this->*tap.prop;
        // A prop that is still busy does not swallow the tap; the search goes on, and the tap may
        // end at the bed.
        if (holds(prop, p) && idle(prop)) {
            (this->*tap.act)();
            return true;
        }
    }
    return false;
}

void SleepingView::TapBed(const Vec2& p)
{
    SkeletonAnimation* cat = Hud_Layer->Cat_Skeleton;
    // Once the cat is in bed InBed() rules this branch out, so a tap on the same place can reach
    // the bed cat below.
    if (holds(Img_Bed_Part1, p) && !InBed() && !boxHoldsPoint(cat->getBoundingBox(), p)) {
        PutToBedByTap();
        log("====333");
    } else if (holds(Bed_Cat_Skeleton, p) && Bed_Cat_Skeleton->isVisible() &&
               Bed_Cat_Skeleton->getTag() != kTapReactionTag) {
        // The tag test keeps further taps from restarting a reaction; the TagChange at its end
        // lets them in again.
        TapBedCat();
        log("====222,visible===%d", Bed_Cat_Skeleton->isVisible() ? 1 : 0);
    } else if (p.y < kOutOfBedBelowY && Bed_Cat_Skeleton->isVisible()) {
        // Only the x of the tap is used for the cat's new place; its height comes from the floor.
        TakeOutOfBed(p);
    }
}

// ---- the props -----------------------------------------------------------------------

void SleepingView::TapWindow()
{
    // Saves the picture before returning, which ApplyDarkness relies on because it reads the
    // store.
    const int tag = StepWindowPicture(Img_Window, kLastWindow, "Sv_Room_Window");
    ApplyDarkness();
    // The cat falls asleep only at picture 9, and a step from there leads to 8, so a tap on the
    // window wakes it.
    if (tag < kLastWindow && Is_Asleep)
        WakeBedCat();
    CloseBubble(2);
    // Stepping the picture runs no action, so this delay is what makes the window ignore taps for
    // 0.2 s.
    Img_Window->runAction(DelayTime::create(0.2f));
}

void SleepingView::TapDrawer()
{
    playEffect("Drawer Close.mp3");
    // 255 and 250 look nearly alike, so the opacity can carry the state without a visible change.
    if (Img_Side_Drawer->getOpacity() == kOff) {
        Img_Side_Drawer->setTexture("Lv_Room_Table1_Open_Box.png");
        Img_Side_Drawer->setOpacity(kOn);
    } else {
        Img_Side_Drawer->setTexture("Lv_Room_Table1_Close_Box.png");
        Img_Side_Drawer->setOpacity(kOff);
    }
    Img_Side_Drawer->runAction(DelayTime::create(0.5f));
}

// With a zero offset the prop lands where it stood, and it takes no new tap during the 0.5 s.
void SleepingView::JumpProp(Sprite* prop)
{
    TapButtonSound();
    prop->runAction(JumpBy::create(0.5f, Vec2(0, 0), 50, 1));
}

void SleepingView::TapPot()
{
    JumpProp(Img_Side_Pot);
}

void SleepingView::TapToy()
{
    JumpProp(Img_Toy);
}

void SleepingView::TapBook()
{
    JumpProp(Img_Book);
}

void SleepingView::TapAlarmScale()
{
    JumpProp(Img_Alarm_Scale);
}

void SleepingView::TapLamp()
{
    // The anchor at the lamp's foot makes it stretch upwards. With the pause the lamp is busy for
    // 0.4 s.
    Img_Lamp->runAction(Sequence::create(ScaleTo::create(0.1f, 1, 1.1f), ScaleTo::create(0.1f, 1, 1),
                                         DelayTime::create(0.2f)));
    const char* reaction = nullptr;
    if (!LampOn()) {
        playEffect("light on.mp3");
        Img_Lamp->setOpacity(kOn);
        Img_Lamp->setTexture("SleepView_Lamp_On.png");
        reaction = evenDraw() ? "Bath_Idle_Eye_Close" : "Hi";
    } else {
        playEffect("light off.mp3");
        Img_Lamp->setOpacity(kOff);
        Img_Lamp->setTexture("SleepView_Lamp_Off.png");
        reaction = evenDraw() ? "Angry_Look_Around" : "Angry_3";
    }
    Hud_Layer->RunAnimation(0, Hud_Layer->getAnimationDuration(reaction), reaction);
    // The opacity has been switched by now, so this is the new state. The cat sleeps only with the
    // lamp off, so a tap during sleep lights it and wakes the cat.
    if (LampOn() && Is_Asleep)
        WakeBedCat();
    ApplyDarkness();
    CloseBubble(2);
}

void SleepingView::TapAlarmClock()
{
    playEffect("Clock Sound.mp3");
    // The turns add up to zero (-10 + 20 - 10), so the clock ends upright. Four rounds of 0.2 s
    // plus 0.1 s up and 0.1 s down keep it busy for 1 s.
    FiniteTimeAction* rock = Sequence::create(RotateBy::create(0.05f, -10), RotateBy::create(0.1f, 20),
                                              RotateBy::create(0.05f, -10));
    Img_Alarm_Clock->runAction(Sequence::create(MoveBy::create(0.1f, Vec2(0, 30)), Repeat::create(rock, 4),
                                                MoveBy::create(0.1f, Vec2(0, -30))));
    if (Is_Asleep) {
        // Lamp and window are unchanged, so after the wake-up animation FallAsleepRule can send
        // the cat back to sleep.
        WakeBedCat();
        CloseBubble(1);
    }
}

void SleepingView::TapFrame1()
{
    TapButtonSound();
    Img_Frame1->runAction(pulseTo(1.1f));
}

void SleepingView::TapFrame2()
{
    TapButtonSound();
    // The full turn returns the frame to its old angle; with the pulse it is busy for 0.5 s.
    Img_Frame2->runAction(Sequence::create(pulseTo(1.1f), RotateBy::create(0.3f, 360)));
}

void SleepingView::TapWardrobeButton()
{
    TapButtonSound();
    Btn_Wardrobe->runAction(pulseTo(1.1f));
    OpenWardrobe();
}

void SleepingView::TapCupboard()
{
    if (Img_Clothes_Cupboard->getOpacity() == kOff) {
        Hint_Layer->setPosition(Vec2(kParked, kParked));
        playEffect("cupboard open.mp3");
        Img_Clothes_Cupboard->setOpacity(kOn);
        Img_Clothes_Cupboard_Door->runAction(MoveBy::create(0.2f, Vec2(-100, 0)));
        Btn_Wardrobe->runAction(Sequence::create(ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.2f, 1)));
    } else {
        playEffect("cupboard close.mp3");
        Img_Clothes_Cupboard_Door->runAction(MoveBy::create(0.2f, Vec2(100, 0)));
        Img_Clothes_Cupboard->setOpacity(kOff);
        Btn_Wardrobe->runAction(ScaleTo::create(0.2f, 0));
    }
    // Outlasts the door's 0.2 s slide and the button's 0.4 s growth, so a second tap cannot start
    // the opposite moves on top of them.
    Img_Clothes_Cupboard->runAction(DelayTime::create(0.5f));
}

// ---- the cat and the bed -----------------------------------------------------------------

void SleepingView::PutToBedByTap()
{
    Hint_Layer2->setPosition(Vec2(kParked, kParked));
    TapButtonSound();
    // The bed's tag and the visibility of the two cats must change together, since InBed() reads
    // the tag and the frame rules read the bed cat's visibility.
    Img_Bed_Part1->setTag(kInBedTag);
    Bed_Cat_Skeleton->setVisible(true);
    SkeletonAnimation* cat = Hud_Layer->Cat_Skeleton;
    cat->stopAllActions();
    cat->clearTracks();
    Hud_Layer->setCurrentState("off");
    cat->setVisible(false);
    // DragOutOfBed sets no position, so the hidden cat is left at the bed to reappear from there.
    cat->setPosition(Bed_Cat_Skeleton->getPosition());
}

void SleepingView::TapBedCat()
{
    SkeletonAnimation* bedCat = Bed_Cat_Skeleton;
    bedCat->setTag(kTapReactionTag);
    bedCat->clearTracks();
    // Must come before the new sequence is run; after it, it would remove the TagChange and the
    // bed cat would stay deaf to taps.
    bedCat->stopAllActions();
    SimpleAudioEngine::getInstance()->stopEffect(Bed_Cat_Sound_Id);
    bool even = evenDraw();
    const char* tap = even ? "Tap_1" : "Tap_6";
    BedCatVoice(even ? "Cat_Tap_1.mp3" : "Cat_Tap_6.mp3");
    bedCat->addAnimation(1, tap, false, 0);
    // One sequence does both jobs: it keeps the idles out for the length of the reaction and then
    // frees the tag.
    bedCat->runAction(Sequence::create(DelayTime::create(GetAnimationDuration(bedCat, tap)),
                                       TagChange::create(kLeftBedTag)));
    Is_Asleep = false;
    StopSleepEffects();
    CloseBubble(2);
}

void SleepingView::TakeOutOfBed(const Vec2& p)
{
    SimpleAudioEngine::getInstance()->stopEffect(Bed_Cat_Sound_Id);
    Img_Bed_Part1->setTag(kLeftBedTag);
    // Also ends the hold of a tap reaction cut short, so the bed cat answers taps when it is next
    // put to bed.
    Bed_Cat_Skeleton->setTag(kLeftBedTag);
    Bed_Cat_Skeleton->setVisible(false);
    SkeletonAnimation* cat = Hud_Layer->Cat_Skeleton;
    cat->stopAllActions();
    cat->setVisible(true);
    cat->setPosition(Vec2(p.x, Hud_Layer->Floor_Y));
    cat->clearTracks();
    Hud_Layer->setCurrentState("idel");
    // An awake bed cat keeps its running delay, which simply runs out while it is hidden.
    if (Is_Asleep) {
        Bed_Cat_Skeleton->stopAllActions();
        Bed_Cat_Skeleton->clearTracks();
        Is_Asleep = false;
        StopSleepEffects();
    }
    CloseBubble(2);
}

// Unlike TakeOutOfBed, this leaves the HUD cat's position, tracks and state alone, as the HUD
// layer is handling the touch that lifts it.
void SleepingView::DragOutOfBed()
{
    SimpleAudioEngine::getInstance()->stopEffect(Bed_Cat_Sound_Id);
    Img_Bed_Part1->setTag(kLeftBedTag);
    Bed_Cat_Skeleton->setTag(kLeftBedTag);
    Hud_Layer->Cat_Skeleton->setVisible(true);
    Bed_Cat_Skeleton->setVisible(false);
    if (Is_Asleep) {
        Bed_Cat_Skeleton->stopAllActions();
        Bed_Cat_Skeleton->clearTracks();
        Is_Asleep = false;
    }
    StopSleepEffects();
}

void SleepingView::DropIntoBed()
{
    Hint_Layer2->setPosition(Vec2(kParked, kParked));
    Img_Bed_Part1->setTag(kInBedTag);
    Bed_Cat_Skeleton->setVisible(true);
    log("Scale=%f,%f", Bed_Cat_Skeleton->getScaleX(), Bed_Cat_Skeleton->getScaleY());
    SkeletonAnimation* cat = Hud_Layer->Cat_Skeleton;
    cat->stopAllActions();
    cat->clearTracks();
    Hud_Layer->setCurrentState("off");
    cat->setVisible(false);
    // PutToBedByTap leaves the hidden cat at the bed cat's own position; after a drop it waits at
    // this fixed place instead.
    cat->setPosition(kDroppedCatPlace);
}
