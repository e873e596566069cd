/*
 * Builds the hospital hall and handles touches in it. init makes the cat first, asks
 * ReturnsFromTreatment which mode applies, lets StartReturn or StartArrival set up the walk, and
 * then adds scenery, panel and input. The two starts write or read Which_Hospital_Popup, which
 * BuildPanel uses afterwards for the bubble's picture, so that order matters. A touch down goes
 * through the back button, door, panel, dust and frames, while moves and releases matter just for
 * a dragged blob. A tap on the matching panel item stores Selected_Item and, after a short bounce,
 * replaceLevel swaps in the treatment scene.
 */
#include "hospital/Hospital_MainView.h"
#include "common/TouchBinding.h"

#include "bridge/demoClass.h"
#include "hospital/Hospital_FeverView.h"
#include "hospital/Hospital_TailView.h"
#include "hospital/Hospital_TeethView.h"
#include "hospital/Hospital_XrayMachineView.h"
#include "pet/HUDLayer.h"
#include "pet/HintAnimation.h"
#include "pet/ParticleSetup.h"
#include "common/BackToRoom.h"
#include "common/RoomLayers.h"

namespace {

constexpr float kInputOffAtStart = 1.1f;
constexpr float kWalkSeconds = 5.0f;
constexpr float kCatStandX = 450;
// Half a second longer than the walk, so the cat is already standing when the bubble and the panel
// appear.
constexpr float kPanelDelay = 5.5f;
constexpr float kDustLock = 0.5f;
// A global z order: any value above 0 draws the blob over nodes left at global 0, whatever their
// local order.
constexpr int kDraggedDustZ = 5;
constexpr int kDustZ = 2;
// Five steps of 255 are under 2% transparency, so the opacity can carry the door's state with
// barely a visible change.
constexpr int kOpenDoor = 250;
constexpr int kClosedDoor = 255;
constexpr int kPressedTag = 10;  // the back button once pressed: it ignores taps
const Vec2 kParked(100000, 100000);

const Vec2 kFramePositions[Hospital_MainView::kFrames] = {{586, 613}, {728, 613}, {882, 642}};
const Vec2 kPlantPositions[2] = {{940, 265}, {430, 270}};
const Vec2 kDustHomes[Hospital_MainView::kDustCount] = {{164, 165}, {362, 140}, {472, 245}, {627, 167}, {718, 155}};

// Built 800 above its resting place; it slides down by 799 so its top edge rests at y 771.
const Vec2 kPanelStart(805, 770 + 800);
constexpr float kPanelDrop = 799;

const Vec2 kArrowAt(805, 370);
// Equals the panel's 5.5 s delay plus its 0.5 s slide, the moment the panel comes to rest.
constexpr float kArrowDelay = 6.0f;
constexpr int kArrowUp = 1;

// What the cat shows for each ailment in arrival mode.
struct AilmentRow {
    // Compared with Which_Hospital_Popup.
    int ailment;
    const char* slot;        // shown with ShowSlot, or
    const char* slotFamily;  // shown with ShowSlotSubStr
    const char* mood;
    bool arrow;
};

// Ailment 1 has no row here; ailmentRow gives it the fallback below.
const AilmentRow kAilments[] = {
    {2, "injury-of-character", nullptr, "teeth", false},
    {3, nullptr, "T_Injury", "teeth", false},
    {4, nullptr, "Fever", "fever", false},
};
const AilmentRow kTeethAilment = {1, nullptr, nullptr, "teeth", true};

// Returns a reference into the constant tables, so it stays valid. Ailment 4 finds the fever row;
// 1, or a number without a row such as 0, gets the teeth row.
const AilmentRow& ailmentRow(int ailment)
{
    for (const AilmentRow& row : kAilments)
        if (row.ailment == ailment)
            return row;
    return kTeethAilment;
}

// The treatments the panel items open, by item number (1 teeth, 2 x-ray
// machine, 3 tail, 4 fever); null where a room is not built.
Scene* (*const kTreatments[Hospital_MainView::kPanelItems + 1])() = {
    nullptr, Hospital_TeethView::createScene, Hospital_XrayMachineView::createScene,
    Hospital_TailView::createScene, Hospital_FeverView::createScene};

// The director's one dispatcher serves the whole game, so disabling it stops input everywhere and
// not just in this hall.
EventDispatcher* dispatcher()
{
    return Director::getInstance()->getEventDispatcher();
}

} // namespace

Scene* Hospital_MainView::createScene()
{
    return MakeScene<Hospital_MainView>();
}

Hospital_MainView::~Hospital_MainView() = default;

bool Hospital_MainView::init()
{
    if (!Layer::init())
        return false;
    GoogleAnalytics::sendScreen("Plumtuft : Hospital_MainView");

    dispatcher()->setEnabled(false);
    // This action runs on the hall itself, so the hall has to be on stage for input to come back.
    runAction(Sequence::create(DelayTime::create(kInputOffAtStart), CallFunc::create([] {
                                   dispatcher()->setEnabled(true);
                                   demoClass::Show_Banner();
                                   isBannerAdHide = false;
                               }),
                               nullptr));
    IsHospitalView = true;

    BuildCat();
    // An empty sprite that carries the timer of StartReturn. Stopping the cat's own actions
    // therefore leaves that timer running.
    Action_Node = Sprite::create();
    addChild(Action_Node, 0);
    const bool returning = ReturnsFromTreatment();
    if (returning)
        StartReturn();
    else
        StartArrival();

    BuildScenery();
    BuildPanel();
    // In return mode the panel keeps its raised starting place and the bubble stays at scale 0;
    // the dust is shown instead.
    if (returning) {
        for (Sprite* dust : Img_Dust)
            dust->setVisible(true);
    } else {
        Img_Panel->runAction(Sequence::create(DelayTime::create(kPanelDelay),
                                              MoveBy::create(0.5f, Vec2(0, -kPanelDrop)), nullptr));
        Img_Char_Popup->runAction(
            Sequence::create(DelayTime::create(kPanelDelay), ScaleTo::create(0.2f, 1.0f, 1.0f), nullptr));
    }
    BindInput();
    SqueezeRoom(this, Img_Bg, 1.3f);
    return true;
}

void Hospital_MainView::BuildCat()
{
    // The object starts with one reference, autorelease gives that one up later, and addChild
    // takes the reference that keeps the layer alive. The HUD layer below follows the same
    // pattern.
    Hint_Layer = new HintAnimation();
    Hint_Layer->init();
    Hint_Layer->autorelease();
    addChild(Hint_Layer, 100000);
    Particle_Layer = ParticleSetup::create();
    addChild(Particle_Layer, 100);
    Hud_Layer = new HUDLayer();
    Hud_Layer->init();
    Hud_Layer->autorelease();
    addChild(Hud_Layer, 100);

    // The bubble stays quiet for the whole visit, so its tap cannot lead away.
    Hud_Layer->Img_Popup->setOpacity(254);
    SkeletonAnimation* cat = Hud_Layer->Cat_Skeleton;
    cat->stopAllActions();
    Hud_Layer->setDressup();
    if (Is_Hospital_View_Done[2]) {
        for (const char* family : {"tail", "face", "body"})
            ShowSlotSubStr(cat, family);
    }
    // These calls must follow the family shows above, so that an illness slot they may have
    // brought back is hidden again. They must also precede StartArrival, which shows the slots of
    // the current ailment on a cat without symptoms.
    HideSlotSubStr(cat, "Dirt");
    HideSlotSubStr(cat, "Fever");
    HideSlot(cat, "injury-of-character");
    HideSlotSubStr(cat, "T_Injury");
    HideSlotSubStr(cat, "Face_Injury");
}

void Hospital_MainView::StartReturn()
{
    // Set before ChangePopup runs and before BuildPanel picks the bubble picture by this number.
    Which_Hospital_Popup = 1;
    Hud_Layer->ChangePopup();
    SkeletonAnimation* cat = Hud_Layer->Cat_Skeleton;
    cat->stopAllActions();
    // The negative scale mirrors the cat for its walk to the left, from x 1500 to 450: 1050 units
    // in 5 s, or 210 per second.
    cat->setScaleX(-0.4f);
    cat->setPositionX(1500);
    Hud_Layer->setCurrentState("Idle");
    cat->setAnimation(1, "Walk_Sad", true);
    cat->runAction(Sequence::create(MoveTo::create(kWalkSeconds, Vec2(kCatStandX, cat->getPositionY())),
                                    FadeTo::create(0, 255), nullptr));
    // Waits exactly as long as the walk. Walk_Sad loops, so without this switch the cat would go
    // on stepping on the spot after it arrives.
    Action_Node->runAction(Sequence::create(DelayTime::create(kWalkSeconds), CallFunc::create([cat] {
                                                cat->clearTracks();
                                                cat->setAnimation(1, "Idle", true);
                                            }),
                                            nullptr));
}

void Hospital_MainView::StartArrival()
{
    SkeletonAnimation* cat = Hud_Layer->Cat_Skeleton;
    cat->setTag(10);
    cat->setOpacity(254);
    cat->setPositionX(-500);
    // It keeps looping after the walk, until the idle picker takes over.
    cat->setAnimation(1, "Walk_Sad", true);
    // Covers 950 units, from x -500 to 450, in 5 s. The fade of zero length is a last step that
    // puts the opacity back from 254 to 255 once the cat stands.
    cat->runAction(Sequence::create(MoveTo::create(kWalkSeconds, Vec2(kCatStandX, cat->getPositionY())),
                                    FadeTo::create(0, 255), nullptr));

    // A row may name a single slot, a family of slots or neither; the null checks below skip what
    // is absent. The teeth row shows no slot and is the one that asks for the arrow.
    const AilmentRow& row = ailmentRow(Which_Hospital_Popup);
    if (row.slot)
        ShowSlot(cat, row.slot);
    if (row.slotFamily)
        ShowSlotSubStr(cat, row.slotFamily);
    Hud_Layer->setCurrentState(row.mood);
    if (row.arrow)
        Hint_Layer->ShowArrowHint(kArrowAt, 0, kArrowDelay, kArrowUp);
}

void Hospital_MainView::BuildScenery()
{
    const Vec2 bottom(0.5f, 0);
    const PropRow scenery[] = {
        {&Img_Bg, "Hospital_MV_BG.png", {512, 384}},
        {&Img_Door, "Hospital_MV_Door1.png", {159, 436}},
        {&Img_Chair, "Hospital_MV_Chair.png", {690, 322}},
        {&Img_Dustbin, "Hospital_MV_Dustbin1.png", {340, 285}, PropEdge::None, 0, 1, bottom},
    };
    BuildProps(this, scenery);
    // Must agree with the closed-door picture loaded above, because TapDoor reads the state from
    // the opacity alone.
    Img_Door->setOpacity(kClosedDoor);
    for (int k = 0; k < kFrames; ++k)
        Img_Frame[k] = createSprite(this, getFormatedString("Hospital_MV_Frame%d.png", k + 1), kFramePositions[k]);
    for (int k = 0; k < 2; ++k) {
        Img_Plant[k] = createSprite(this, "Hospital_MV_Plant_Part1.png", kPlantPositions[k]);
        Img_Plant[k]->setAnchorPoint(bottom);
    }
    // Homes are stored from entry 1 because Dragged_Dust uses 0 for no blob. Blob 3 is thus
    // Img_Dust[2] with its home in Dust_Home[3].
    for (int k = 0; k < kDustCount; ++k) {
        Dust_Home[k + 1] = kDustHomes[k];
        Img_Dust[k] = createSprite(this, getFormatedString("Hospital_MV_Dust%d.png", k + 1), kDustHomes[k], kDustZ);
        Img_Dust[k]->setVisible(false);
    }
}

void Hospital_MainView::BuildPanel()
{
    Img_Panel = createSprite(this, "Hospital_MV_Panel.png", kPanelStart, 2);
    // Anchored at the middle of its top edge, so the panel's y is the height of that edge,
    // whatever the picture's size.
    Img_Panel->setAnchorPoint(Vec2(0.5f, 1));
    const Size panel = Img_Panel->getContentSize();
    // The items are children of the panel: they slide with it, and their boxes are in the panel's
    // coordinates.
    for (int k = 0; k < kPanelItems; ++k) {
        // Only the first item ever comes into the window.
        Vec2 at = k == 0 ? Vec2(panel.width / 2, 40) : kParked;
        Img_Panel_Item[k] = createSprite(Img_Panel, getFormatedString("Hospital_MV_Panel_Item%d.png", k + 1), at);
    }

    Img_Char_Popup = createSprite(this, "Hospital_MV_Char_Popup.png", Vec2(500, 420), 10);
    // With the anchor in the lower left corner, the bubble grows up and to the right from its
    // position.
    Img_Char_Popup->setAnchorPoint(Vec2(0, 0));
    Img_Char_Popup->setScale(0);
    const Size bubble = Img_Char_Popup->getContentSize();
    Img_Char_Popup_Item =
        createSprite(Img_Char_Popup, getFormatedString("Hospital_MV_Char_Popup_Item%d.png", Which_Hospital_Popup),
                     Vec2(bubble.width / 2, bubble.height / 2 + 20));

    Btn_Back = CreateBackButton(this);
}

void Hospital_MainView::BindInput()
{
    scheduleOnce(schedule_selector(Hospital_MainView::Start_Vocal), 1.0f);
    LockInput(2.0f);

    AddBackKey();
    EnableBackKeyAfter(2.0f);

    BindTouches(this, false, {[this] { return Dragged_Dust != 0; }});
}

void Hospital_MainView::onKeyReleased(EventKeyboard::KeyCode, Event*) {}

// A press taken by the back button ends the chain. Otherwise all four handlers run and their
// results are ignored, so one touch can act on several things that overlap. The panel needs its
// own converted point, since its items' boxes are in its coordinates.
bool Hospital_MainView::onTouchesBegan(Touch* touch, Event*)
{
    Touch_Point = convertTouchToNodeSpace(touch);
    const Vec2 panelPoint = Img_Panel->convertTouchToNodeSpace(touch);
    if (PressBackButton(Btn_Back, Touch_Point, [] { NaviGation(); }))
        return true;
    TapDoor(Touch_Point);
    TapPanelItem(panelPoint);
    PickDust(Touch_Point);
    TapFrame(Touch_Point);
    return true;
}

void Hospital_MainView::onTouchesMoved(Touch* touch, Event*)
{
    Touch_Point = convertTouchToNodeSpace(touch);
    if (Dragged_Dust == 0)
        return;
    Sprite* dust = Img_Dust[Dragged_Dust - 1];
    // Holds the blob 80 above the finger so that it stays in view.
    dust->setPosition(Touch_Point + Vec2(0, 80));
    // Undoes the local order of 1 that DropDust leaves on a blob that missed the bin.
    dust->setLocalZOrder(kDustZ);
}

void Hospital_MainView::onTouchesEnded(Touch* touch, Event*)
{
    Touch_Point = convertTouchToNodeSpace(touch);
    if (Dragged_Dust != 0)
        DropDust();
    log("Vec2(POSX*%.0f,POSY*%.0f)", Touch_Point.x, Touch_Point.y);
}

// The touch must lie both in the picture's box and in a fixed 200 by 400 area around the door. For
// a door at (159, 436) that area spans x 59 to 259 and y 286 to 686.
bool Hospital_MainView::TapDoor(const Vec2& p)
{
    const Vec2 door = Img_Door->getPosition();
    const Rect reach(door.x - 100, door.y - 150, 200, 400);
    if (!boxHoldsPoint(Img_Door->getBoundingBox(), p) || !boxHoldsPoint(reach, p) ||
        Img_Door->getNumberOfRunningActions() > 0)
        return false;
    auto* audio = SimpleAudioEngine::getInstance();
    if (Img_Door->getOpacity() == kClosedDoor) {
        Img_Door->setTexture("Hospital_MV_Door2.png");
        Img_Door->setOpacity(kOpenDoor);
        audio->playEffect("Door open.mp3");
    } else {
        Img_Door->setTexture("Hospital_MV_Door1.png");
        Img_Door->setOpacity(kClosedDoor);
        audio->playEffect("Door close.mp3");
    }
    // The delay does nothing visible; while it runs, the action count above is not zero and
    // further taps are ignored for 0.2 s.
    Img_Door->runAction(DelayTime::create(0.2f));
    return true;
}

// Finds the first item under the point. The item that matches Which_Hospital_Popup opens its
// treatment; another one bounces and makes the cat refuse. Both cases return true.
bool Hospital_MainView::TapPanelItem(const Vec2& panelPoint)
{
    int tapped = 0;
    for (int k = 1; k <= kPanelItems && tapped == 0; ++k)
        if (boxHoldsPoint(Img_Panel_Item[k - 1]->getBoundingBox(), panelPoint))
            tapped = k;
    if (tapped == 0)
        return false;
    Sprite* item = Img_Panel_Item[tapped - 1];
    if (tapped == Which_Hospital_Popup) {
        // Cancels the hall's pending scheduled callbacks, such as Start_Vocal, before the scene
        // goes. The bounce below still runs, because actions are not scheduled callbacks of this
        // node.
        unscheduleAllCallbacks();
        // The treatment opens in 0.2 s and takes touches at once: a back
        // press now would switch input off for a hall that is about to go.
        Btn_Back->setTag(kPressedTag);
        // Read by replaceLevel when the bounce ends, 0.2 s later.
        Selected_Item = tapped;
        Hint_Layer->HideHint();
        TapButtonSound();
        item->runAction(Sequence::create(ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.1f, 1.0f),
                                         CallFunc::create([this] { replaceLevel(); }), nullptr));
        return true;
    }
    Hint_Layer->HideHint();
    TapButtonSound();
    item->runAction(Sequence::create(ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.1f, 1.0f), nullptr));
    RefuseItem();
    return true;
}

void Hospital_MainView::RefuseItem()
{
    SkeletonAnimation* cat = Hud_Layer->Cat_Skeleton;
    cat->stopAllActions();
    cat->clearTracks();
    cat->setAnimation(1, "Fever_Sad_NO", false);
    // Keeps an action running on the cat for as long as the refusal animation lasts.
    cat->runAction(DelayTime::create(GetAnimationDuration(cat, "Fever_Sad_NO")));
}

// Takes the lowest-numbered blob under the point, not the one drawn on top. Hidden blobs are
// skipped, so nothing can be picked in arrival mode.
bool Hospital_MainView::PickDust(const Vec2& p)
{
    for (int k = 1; k <= kDustCount; ++k) {
        Sprite* dust = Img_Dust[k - 1];
        if (!boxHoldsPoint(dust->getBoundingBox(), p) || !dust->isVisible() || dust->getOpacity() != 255)
            continue;
        TapButtonSound();
        Dragged_Dust = k;
        dust->setGlobalZOrder(kDraggedDustZ);
        return true;
    }
    return false;
}

bool Hospital_MainView::TapFrame(const Vec2& p)
{
    for (Sprite* frame : Img_Frame) {
        if (!boxHoldsPoint(frame->getBoundingBox(), p) || frame->getNumberOfRunningActions() > 0)
            continue;
        TapButtonSound();
        // The resting scale is the design scale and not 1, so the bounce is multiplied by it and
        // ends on it. A second tap within these 0.4 s is ignored.
        frame->runAction(Sequence::create(ScaleTo::create(0.2f, 1.1f * DesignScaleX(), 1.1f * DesignScaleY()),
                                          ScaleTo::create(0.2f, DesignScaleX(), DesignScaleY()), nullptr));
        return true;
    }
    return false;
}

void Hospital_MainView::DropDust()
{
    Sprite* dust = Img_Dust[Dragged_Dust - 1];
    // Any overlap of the two boxes counts as a hit; the blob's centre need not be over the bin.
    if (dust->getBoundingBox().intersectsRect(Img_Dustbin->getBoundingBox())) {
        Sprite* bin = Img_Dustbin;
        bin->setTexture("Hospital_MV_Dustbin2.png");
        bin->runAction(Sequence::create(DelayTime::create(0.4f),
                                        CallFunc::create([bin] { bin->setTexture("Hospital_MV_Dustbin1.png"); }),
                                        nullptr));
        // The bin is anchored at its bottom, so this point lies 77 above its base. The blob lands
        // there after 0.3 s and has shrunk to nothing at 0.4 s, just as the bin's first picture
        // returns.
        const Vec2 mouth = bin->getPosition() + Vec2(0, 77);
        dust->runAction(Spawn::create(JumpTo::create(0.3f, mouth, 50, 1), ScaleTo::create(0.4f, 0), nullptr));
    } else {
        dust->setLocalZOrder(1);
        dust->runAction(MoveTo::create(0.2f, Dust_Home[Dragged_Dust]));
    }
    dust->setGlobalZOrder(0);
    // Cleared last, since the way home above still needs the number.
    Dragged_Dust = 0;
    // The 0.5 s lock outlasts both the 0.4 s drop into the bin and the 0.2 s way home, so a blob
    // cannot be grabbed in flight.
    LockInput(kDustLock);
}

void Hospital_MainView::NaviGation()
{
    IsHospitalView = false;
    ReplaceWithRoom(Which_Level);
}

void Hospital_MainView::replaceLevel()
{
    // Clearing all four flags here means that the next hall sees just what the coming treatment
    // sets. It happens before the check below, so the flags are cleared even when no treatment
    // opens.
    for (int treatment = 1; treatment <= 4; ++treatment)
        Is_Hospital_View_Done[treatment] = false;
    // The range tests come first because the last test uses the number as an index. Entry 0 of the
    // table is an unused null.
    if (Selected_Item < 1 || Selected_Item > kPanelItems || !kTreatments[Selected_Item])
        return;
    Director::getInstance()->replaceScene(kTreatments[Selected_Item]());
}

void Hospital_MainView::Start_Vocal(float)
{
    SimpleAudioEngine::getInstance()->playEffect("");
}





void Hospital_MainView::Tap_Sound()
{
    SimpleAudioEngine::getInstance()->playEffect("otherbutton.mp3");
}

void Hospital_MainView::Entry_Sound()
{
    SimpleAudioEngine::getInstance()->playEffect("");
}

// Reads the flags without clearing them; replaceLevel does that when the next treatment is opened.
// Entry 0 is not looked at.
bool Hospital_MainView::ReturnsFromTreatment()
{
    for (int treatment = 1; treatment <= 4; ++treatment) {
        if (Is_Hospital_View_Done[treatment])
            return true;
    }
    return false;
}
