/*
 * Runs a treatment room where six tools cure a feverish cat. A touch on a panel icon puts that
 * tool in hand, each move tests its box against a target, and a hit starts the tool's work and in
 * the end ToolCompleted(). The first three tools must come in order, tracked by Tools_Done; the
 * panel then swaps to the other three, which keep their own progress and may come in any order.
 * The last tool opens a zoom view with its own touch handling, driven by Zoom_State. The sixth
 * completion ends the treatment.
 */
#include "hospital/Hospital_FeverView.h"

#include <algorithm>

#include "bridge/demoClass.h"
#include "pet/HUDLayer.h"

namespace {

// Numbered from 1 in the row order of kFeverTools, because the values index the tool arrays; 0 in
// Current_Tool means an empty hand.
enum Tool { kThermometer = 1, kIceBag, kMedicine, kEyeDrops, kCream, kGermZapper };

// Rows 4 to 6 have the same homes as rows 1 to 3, as the second set takes the first one's places
// on the panel.
const TreatmentTool kFeverTools[] = {
    // icon, in-hand image, home, in hand from the touch (the tool's own box is tested: no tip)
    {"FeverView_Panel_Tool1.png", "FeverView_Panel_Tool1_2WS.png", {957, 540}, {-50, 80}, {}, {}},
    {"FeverView_Panel_Tool2.png", "FeverView_UseTool2.png", {957, 381}, {0, 80}, {}, {}},
    {"FeverView_Panel_Tool3.png", "FeverView_UseTool3.png", {957, 216}, {0, 80}, {}, {}},
    {"FeverView_Panel_Tool4.png", "FeverView_UseTool4.png", {957, 540}, {0, -80}, {}, {}},
    {"FeverView_Panel_Tool5.png", "FeverView_UseTool5.png", {957, 381}, {0, 80}, {}, {}},
    {"FeverView_Panel_Tool6.png", "FeverView_Panel_Tool6_2WS.png", {957, 216}, {0, 80}, {}, {}},
};

// The release time of 0.3 s matches the delay in onTouchesEnded() after which the medicine icon is
// restored; change them together.
const TreatmentRoomValues kFeverRoom = {
    .className = "Hospital_FeverView",
    .doneEntry = 4,
    .background = "Hospital_FeverView_BG.png",
    .backgroundSqueezeX = 1.26f,
    .keyBackDelay = 1.0f,
    .cat = {.catLayer = true, .z = 0, .tag = 101, .mood = "fever", .scale = 1.2f, .position = {450, -275}},
    .panel = {.image = "FeverView_Panel.png", .position = {957, 373}, .slideX = 0, .slideDelay = 0, .slideSeconds = 0},
    .tools = kFeverTools,
    .release = {.seconds = 0.3f, .park = false, .sound = nullptr, .inputLock = 0.5f},
    .refusal = {.animation = "Fever_Sad_NO", .voice = "Cat_Fever_Sad_NO.mp3", .holdsCat = false, .fadesBack = true},
    .completion = {.animation = "Fever_Happy_Idle", .animationSeconds = 10, .voice = "Cat_Happy_1.mp3",
                   .burstDelay = -1, .inputOff = false, .hallDelay = 1.0f, .transition = HallTransition::None},
};

constexpr int kFirstSet = 3;
const Vec2 kIceBagTarget(540, 627);
const Vec2 kGermSpotTarget(297, 557);
const Vec2 kThermometerInMouth(638, 327);
const Vec2 kIceBagOnHead(546, 638);
// A quarter of the gauge: the ice bag takes it from 100 to 75, and the three pills to 50, 25 and
// 0.
constexpr float kGaugeStep = 25;
// Three drops fall per eye, so an eye slot at alpha 1 goes to 0.68, 0.36 and 0.04.
constexpr float kDropFade = 0.32f;
// Taken off per move over the pimple: from alpha 1 it takes about 80 moves to get below
// kPimpleCleared.
constexpr float kCreamStep = 0.01f;
constexpr float kPimpleCleared = 0.2f;
constexpr float kCreamSoundEvery = 0.3f;

// The zoom view.
const Vec2 kZapperRest(742, 22);
const Vec2 kBeamTip(-170, 135);  // from the touch (capped) to the beam's tip
constexpr float kZapperBelow = 180;
constexpr float kTouchCap = 540;
// This tag marks an action, while kDash and kStroll are tags on the germ sprites themselves.
constexpr int kLegAction = 120;
constexpr int kDash = 100;
constexpr int kStroll = 101;

float SlotAlpha(SkeletonAnimation* cat, const char* name)
{
    // A slot that is not found reads as alpha 0, which Cream() treats as a cleared pimple.
    Slot* slot = cat->findSlot(name);
    return slot ? slot->getColor().a : 0;
}

void SetSlotAlpha(SkeletonAnimation* cat, const char* name, float alpha)
{
    if (Slot* slot = cat->findSlot(name))
        slot->getColor().a = std::max(0.0f, alpha);
}

// Forever: a pause of `pause`, then a squash to `low` across and along, back to `high` between.
RepeatForever* Wobble(float pause, float low, float high)
{
    // The scales are absolute, so `high` has to be the sprite's resting scale: 1 for the germs in
    // the zoom view, 0.3 for the small spot on the cat. One round lasts the pause plus 0.8 s.
    return RepeatForever::create(Sequence::create(DelayTime::create(pause), ScaleTo::create(0.2f, low, high),
                                                  ScaleTo::create(0.2f, high, high), ScaleTo::create(0.2f, high, low),
                                                  ScaleTo::create(0.2f, high, high), nullptr));
}

} // namespace

Scene* Hospital_FeverView::createScene()
{
    return MakeScene<Hospital_FeverView>();
}

Hospital_FeverView::Hospital_FeverView() : TreatmentRoom(kFeverRoom) {}

Hospital_FeverView::~Hospital_FeverView() = default;

const char* Hospital_FeverView::PimpleSlot(int k)
{
    // The order pairs with Pimple_Point and Pimple_Done, so k must be 0 to 3 and all three have to
    // be reordered together.
    static const char* const kSlots[4] = {"Fever/pimple", "Fever/pimple6", "Fever/pimple3", "Fever/pimple4"};
    return kSlots[k];
}

bool Hospital_FeverView::init()
{
    if (!InitFrame())
        return false;
    demoClass::VANTUPromotion_ShowHomeScreenPopup(false);
    demoClass::VANTUPromotion_HideMoreButton();
    AddBackground();
    BuildCat();
    // Cat, blanket and gauge share z 0, where siblings draw in the order they were added; the
    // blanket has to follow the cat to cover it.
    BuildBlanket();
    BuildGauge();
    CreateTool();
    FinishFrame();
    return true;
}

void Hospital_FeverView::BuildCat()
{
    AddCat();
    SkeletonAnimation* cat = Hud_Layer->Cat_Skeleton;
    Hud_Layer->HideDressup();
    Hud_Layer->setDressup();
    // The eye and fever slots are shown last, so that nothing the two dress-up calls do can
    // override them.
    ShowSlot(cat, "Dressup/Eye/1");
    ShowSlot(cat, "Dressup/Eye/1_2");
    ShowSlotSubStr(cat, "Fever");
    ShowSlot(cat, "left-eye");
    ShowSlot(cat, "right-eye");
}

void Hospital_FeverView::BuildBlanket()
{
    Blanket_Layer = Layer::create();
    addChild(Blanket_Layer, 0);
    Img_Blanket = createSprite(Blanket_Layer, "Hospital_FeverView_Blanket.png", Vec2(512, 102), 0);
    Img_Paw[0] = createSprite(Blanket_Layer, "hand1.png", Vec2(321, 182), 0);
    Img_Paw[1] = createSprite(Blanket_Layer, "hand2.png", Vec2(713, 186), 0);
    // The two moves cancel out, so the layer is back at its start after each round of 5.3 s and
    // does not drift. The paws move along as its children.
    Blanket_Layer->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(0.3f), MoveBy::create(2.5f, Vec2(0, -10)), MoveBy::create(2.5f, Vec2(0, 10)), nullptr)));
}

void Hospital_FeverView::BuildGauge()
{
    Img_Gauge = createSprite(this, "FeverView_Progress_Part2.png", Vec2(65, 405), 0);
    const Size gauge = Img_Gauge->getContentSize();
    const Vec2 centre(gauge.width / 2, gauge.height / 2);
    Gauge_Bar = ProgressTimer::create(Sprite::create("FeverView_Progress_Part3.png"));
    Gauge_Bar->setType(ProgressTimer::Type::BAR);
    // Midpoint y 0 with a change rate of (0, 1) makes the bar grow from the bottom upwards at full
    // width.
    Gauge_Bar->setMidpoint(Vec2(0, 0));
    Gauge_Bar->setBarChangeRate(Vec2(0, 1));
    Gauge_Bar->setPercentage(0);
    Gauge_Bar->setPosition(centre);
    Img_Gauge->addChild(Gauge_Bar, 0);
    Img_Gauge_Overlay = createSprite(Img_Gauge, "FeverView_Progress_Part1.png", centre, 0);
    // Hidden by scale until Thermometer() pops it up.
    Img_Gauge->setScale(0);
}

void Hospital_FeverView::CreateTool()
{
    Mouth_Point = Vec2(591, 380);
    Eye_Point[0] = Vec2(646, 607);
    Eye_Point[1] = Vec2(456, 568);
    const Vec2 pimples[4] = {{375, 349}, {558, 268}, {351, 524}, {731, 431}};
    std::copy(std::begin(pimples), std::end(pimples), Pimple_Point);

    AddToolPanel();
    for (int k = 1; k <= kTools; ++k) {
        Img_Panel_Tool[k]->setLocalZOrder(0);
        Img_Use_Tool[k]->setLocalZOrder(100);  // above the zoom view
        Img_Use_Tool[k]->setVisible(false);
        // At scale 0 the bounding box is empty, so the second set can share homes with the first
        // without being picked up.
        if (k > kFirstSet)
            Img_Panel_Tool[k]->setScale(0);
    }
    Img_Eye_Drop = createSprite(this, "FeverView_UseTool4_Drop.png", Vec2(957, 216), 0);
    Img_Eye_Drop->setOpacity(0);
    // Acts as the cream tool's hit area: Cream() moves it to a corner of the tool and tests this
    // small box instead of the whole tool.
    Img_Cream_Tip = createSprite(this, "FeverView_UseTool5_Pimple.png", Vec2(957, 216), -1);
    BuildZoomView();
}

void Hospital_FeverView::BuildZoomView()
{
    Zoom_Layer = Layer::create();
    addChild(Zoom_Layer, 50);
    // Closed means scale 0 here; OpenZoom() and GermDone() animate the scale to 1 and back.
    Zoom_Layer->setScale(0);
    Img_Zoom_Sheet = createSprite(Zoom_Layer, "Complete_PopupBg.png", Vec2(512, 384), 0);
    Img_Zoom_Sheet->setVisible(false);
    createSprite(Zoom_Layer, "FeverView_UseTool6_ZoomView_BG.png", Vec2(510, 486), 0);
    for (Sprite*& germ : Img_Germ) {
        const float r = random01();
        const float s = random01();
        // With random01() between 0 and 1 a germ starts at x 350 to 665 and y 350 to 655, about
        // the same area from which ApplyPath() draws its targets.
        germ = createSprite(Zoom_Layer, "FeverView_UseTool6_ZoomView_Germs1.png", Vec2(350 + 315 * r, 350 + 305 * s), 0);
        germ->runAction(Wobble(0.1f + 0.1f * random01(), 0.95f, 1));
        ApplyPath(germ);
    }
    createSprite(Zoom_Layer, "FeverView_UseTool6.png", Vec2(512, 381), 0);
    Img_Zapper = createSprite(Zoom_Layer, "FeverView_UseTool6_ZoomView_Tool_Part1.png", kZapperRest, 0);
    // As a child of the zapper the beam moves with it, and z -1 draws it behind its parent.
    Img_Beam = createSprite(Img_Zapper, "FeverView_UseTool6_ZoomView_Tool_Part3.png", Vec2(6, 688), -1);
    Img_Beam->setVisible(false);
    Prtcl_Zap = AddParticle(Zoom_Layer, "GermBlastPart.plist", Vec2(0, 0), true, false, 0);

    Img_Germ_Spot = createSprite(this, "FeverView_UseTool6_ZoomView_Germs1.png", Vec2(297, 538), 0);
    Img_Germ_Spot->setScale(0.3f);
    Img_Germ_Spot->runAction(Wobble(0.1f + 0.1f * random01(), 0.25f, 0.3f));
}

void Hospital_FeverView::onExit()
{
    // The laser sound loops, so leaving the scene with the zapper in hand would otherwise leave it
    // playing.
    StopLaser();
    TreatmentRoom::onExit();
}

void Hospital_FeverView::Touch_Enable(float dt)
{
    TreatmentRoom::Touch_Enable(dt);
    Btn_Back->setVisible(true);
}

// ---- touches ---------------------------------------------------------------------------

bool Hospital_FeverView::onTouchesBegan(Touch* touch, Event*)
{
    Touch_Point = convertTouchToNodeSpace(touch);
    Zoom_Point = Zoom_Layer->convertTouchToNodeSpace(touch);
    if (PressBack(Touch_Point))
        return true;
    // While the zoom view is open its handler takes the touch, which keeps the panel icons
    // underneath from being picked up.
    if (Zoom_State == 1) {
        ZoomTouchBegan(Touch_Point);
        return true;
    }
    // Every icon is tested; those of the set not showing are at scale 0 and hold no point.
    for (int k = 1; k <= kTools; ++k)
        if (boxHoldsPoint(Img_Panel_Tool[k]->getBoundingBox(), Touch_Point))
            TakeTool(k, Touch_Point);
    return true;
}

bool Hospital_FeverView::Refused(int k) const
{
    // A tool of the first set is accepted only as the next in turn: with one tool done, 1 == 2 - 1
    // lets the ice bag through and refuses the others. The second set refuses a tool only once its
    // own work is finished; Zoom_State 2 means the germs are gone.
    switch (k) {
    case kEyeDrops: return Drops_Given >= 2;
    case kCream: return Pimples_Cleared >= 4;
    case kGermZapper: return Zoom_State == 2;
    default: return Tools_Done != k - 1;
    }
}

void Hospital_FeverView::TakeTool(int k, const Vec2& p)
{
    Sprite* icon = Img_Panel_Tool[k];
    icon->setVisible(false);
    Current_Tool = k;
    SimpleAudioEngine::getInstance()->playEffect("Tap Button.mp3");
    // A refused tool still comes into the hand and can be dragged. The work methods check turn or
    // progress again, so it has no effect on the cat.
    if (Refused(k))
        Refuse();
    const bool medicineTurn = k == kMedicine && Tools_Done == 2;
    Sprite* use = Use();
    if (k == kMedicine)
        use->setTexture(medicineTurn ? "FeverView_UseTool3.png" : "FeverView_Panel_Tool3.png");
    // A return home may still be running and would end by hiding the tool that was just taken.
    use->stopAllActions();
    use->setVisible(true);
    use->setPosition(p + Tool(k).useOffset);
    // The bottle stays on the panel, one pill short.
    if (medicineTurn) {
        icon->setVisible(true);
        // With no pill taken yet this shows image 2. Dropping the pill unused brings back image 1
        // in onTouchesEnded(); swallowing it leaves image 2, and the next grab shows image 3.
        SetMedicineIcon(Pills_Taken + 2);
    }
}

void Hospital_FeverView::SetMedicineIcon(int image)
{
    Img_Panel_Tool[kMedicine]->setTexture(getFormatedString("FeverView_UseToolMed_%d.png", image));
}

void Hospital_FeverView::onTouchesMoved(Touch* touch, Event*)
{
    // Also ends the drag for a finger still down after a hit, because the work methods set
    // Current_Tool to 0 as soon as the tool is used.
    if (Current_Tool == 0)
        return;
    Touch_Point = convertTouchToNodeSpace(touch);
    Btn_Back->setVisible(false);
    // kZapper is not a panel tool, so it has to branch off before Use() and Tool() are asked for
    // one.
    if (Current_Tool == kZapper) {
        ZoomTouchMoved(Zoom_Layer->convertTouchToNodeSpace(touch));
        return;
    }
    Sprite* use = Use();
    use->setPosition(Touch_Point + Tool(Current_Tool).useOffset);
    const Rect box = use->getBoundingBox();
    switch (Current_Tool) {
    case kThermometer: Thermometer(box); break;
    case kIceBag: IceBag(box); break;
    case kMedicine: Medicine(box); break;
    case kEyeDrops: EyeDrops(box); break;
    case kCream: Cream(box); break;
    case kGermZapper: Zapper(box); break;
    default: break;
    }
}

void Hospital_FeverView::onTouchesEnded(Touch* touch, Event*)
{
    Touch_Point = convertTouchToNodeSpace(touch);
    Btn_Back->setVisible(true);
    // A tool that did its work has already cleared Current_Tool, so only an unused or unfinished
    // one is sent home here.
    if (Current_Tool >= 1 && Current_Tool <= kTools) {
        const bool medicineTurn = Current_Tool == kMedicine && Tools_Done == 2;
        ReturnTool();  // home in 0.3 s, hidden, the icon back, input off 0.5 s
        if (medicineTurn)
            runAction(Sequence::create(DelayTime::create(0.3f),
                                       CallFunc::create([this] { SetMedicineIcon(Pills_Taken + 1); }), nullptr));
    } else if (Current_Tool == kZapper) {
        ZoomRelease();
        Current_Tool = 0;
        LockInput(0.5f);
    }
    log("Vec2(POSX*%.0f,POSY*%.0f)", Touch_Point.x, Touch_Point.y);
}

// ---- the tools' work ---------------------------------------------------------------------

void Hospital_FeverView::Thermometer(const Rect& box)
{
    // The second test keeps the turn: Tools_Done + 1 is the only first-set tool allowed to work,
    // so one taken out of turn passes over the mouth without effect.
    if (!boxHoldsPoint(box, Mouth_Point) || Current_Tool != Tools_Done + 1)
        return;
    auto* audio = SimpleAudioEngine::getInstance();
    audio->playEffect("Cat_Fever_Sad_Open_Mouth_For_Thermometer.mp3");
    audio->playEffect("Thermometer Progress Bar.mp3");
    Hud_Layer->RunAnimation(0, 3, "Fever_Sad_Open_Thermometer_In_Mouth_EB");
    // Three seconds in the mouth and 0.3 s home add up to the 3.3 s after which the icon reappears
    // and the input lock ends.
    Use()->runAction(Sequence::create(Place::create(kThermometerInMouth), DelayTime::create(3),
                                      MoveTo::create(0.3f, Tool_Home[kThermometer]), Hide::create(), nullptr));
    Img_Panel_Tool[kThermometer]->runAction(Sequence::create(DelayTime::create(3.3f), Show::create(), nullptr));
    // The pop of 0.5 s and the wait of 2.5 s end together with the 3 s bar fill, so the small
    // squash comes as the gauge reaches 100.
    Img_Gauge->runAction(Sequence::create(EaseElasticOut::create(ScaleTo::create(0.5f, 1), 0.3f), DelayTime::create(2.5f),
                                          ScaleTo::create(0.2f, 1, 0.9f), ScaleTo::create(0.2f, 1, 1), nullptr));
    Gauge_Bar->runAction(EaseSineOut::create(ProgressFromTo::create(3, 0, 100)));
    // Must follow the uses of Use(), which depends on Current_Tool, because this call resets it to
    // 0. The animations started above run on by themselves.
    ToolCompleted();
    LockInput(3.3f);
}

void Hospital_FeverView::IceBag(const Rect& box)
{
    if (!boxHoldsPoint(box, kIceBagTarget) || Current_Tool != Tools_Done + 1)
        return;
    auto* audio = SimpleAudioEngine::getInstance();
    audio->playEffect("Thermometer Progress Bar Down1.mp3");
    audio->playEffect("Ice bag.mp3");
    SetSlotAlpha(Hud_Layer->Cat_Skeleton, "Fever/red-part", 0.8f);
    Gauge_Bar->runAction(EaseSineOut::create(ProgressFromTo::create(3, 100, 100 - kGaugeStep)));
    Use()->runAction(Sequence::create(Place::create(kIceBagOnHead), DelayTime::create(3),
                                      MoveTo::create(0.3f, Tool_Home[kIceBag]), Hide::create(), nullptr));
    // Once the bag is home, the medicine icon changes to its first numbered image and grows to
    // 1.3, just as the input lock ends and medicine becomes the next tool.
    Img_Panel_Tool[kIceBag]->runAction(Sequence::create(DelayTime::create(3.3f), Show::create(), CallFunc::create([this] {
                                                            SetMedicineIcon(1);
                                                            Img_Panel_Tool[kMedicine]->setScale(1.3f);
                                                        }),
                                                        nullptr));
    ToolCompleted();
    LockInput(3.3f);
}

void Hospital_FeverView::Medicine(const Rect& box)
{
    if (!boxHoldsPoint(box, Mouth_Point) || Current_Tool != Tools_Done + 1)
        return;
    auto* audio = SimpleAudioEngine::getInstance();
    audio->playEffect("Cat_Fever_Sad_Eat_Medicine.mp3");
    audio->playEffect("Pills put in Mouth.mp3");
    Hud_Layer->RunAnimation(0, Hud_Layer->getAnimationDuration("Fever_Sad_Eat_Medicine"), "Fever_Sad_Eat_Medicine");
    audio->playEffect("Thermometer Progress Bar Down4.mp3");
    // Starts from the present reading instead of a fixed value. The input lock lasts as long as
    // the 0.5 s bar animation, so the next pill finds the bar settled.
    const float p = Gauge_Bar->getPercentage();
    Gauge_Bar->runAction(EaseSineOut::create(ProgressFromTo::create(0.5f, p, p - kGaugeStep)));
    Img_Panel_Tool[kMedicine]->runAction(Sequence::create(DelayTime::create(0.1f), Show::create(), nullptr));
    Use()->setVisible(false);
    LockInput(0.5f);
    Current_Tool = 0;
    ++Pills_Taken;
    // After the first and second pill Tools_Done stays at 2, so medicine remains the tool in turn
    // and can be taken again.
    if (Pills_Taken < 3)
        return;
    audio->playEffect("Thermometer Progress Bar Finish.mp3");
    SetSlotAlpha(Hud_Layer->Cat_Skeleton, "Fever/red-part", 0);
    ToolCompleted();
    // The panel swap waits until the bar has run down; the gauge follows 0.1 s later and shrinks
    // away.
    scheduleOnce(schedule_selector(Hospital_FeverView::PannelChnage), 0.5f);
    Img_Gauge->runAction(Sequence::create(DelayTime::create(0.6f), ScaleTo::create(0.2f, 1, 0.9f),
                                          ScaleTo::create(0.2f, 1, 1), ScaleTo::create(0.2f, 0), nullptr));
}

void Hospital_FeverView::EyeDrops(const Rect& box)
{
    // The drops given so far select the eye, so the eyes are treated in a fixed order and a hit on
    // the other one is ignored.
    const int k = Drops_Given;
    if (k > 1 || !boxHoldsPoint(box, Eye_Point[k]))
        return;
    Sprite* use = Use();
    use->setPosition(Eye_Point[k]);
    auto drop = CallFunc::create([this] {
        SimpleAudioEngine::getInstance()->playEffect("Eye drop.mp3");
        // Drops_Given has already been raised when this callback runs: 1 stands for the first eye,
        // 2 for the second. The input lock keeps it from changing before the third drop has
        // fallen.
        const char* eye = Drops_Given == 2 ? "left-eye" : "right-eye";
        SkeletonAnimation* cat = Hud_Layer->Cat_Skeleton;
        SetSlotAlpha(cat, eye, SlotAlpha(cat, eye) - kDropFade);
    });
    // One drop takes 0.1 + 0.5 + 0.1 s, and three take 2.1 s, the time used below for hiding the
    // dropper, showing the icon and locking input. The zero-length move puts the drop back up for
    // the next round.
    Img_Eye_Drop->runAction(Sequence::create(
        Place::create(Vec2(box.getMidX(), box.getMinY())),  // under the dropper where the finger held it
        Repeat::create(Sequence::create(FadeIn::create(0.1f), MoveBy::create(0.5f, Vec2(0, -30)), FadeOut::create(0.1f),
                                        MoveBy::create(0, Vec2(0, 30)), drop, nullptr),
                       3),
        nullptr));
    use->runAction(Sequence::create(DelayTime::create(2.1f), Hide::create(), nullptr));
    Img_Panel_Tool[kEyeDrops]->runAction(Sequence::create(DelayTime::create(2.1f), Show::create(), nullptr));
    Current_Tool = 0;
    ++Drops_Given;
    LockInput(2.1f);
    // One eye alone does not complete the tool; it can be taken again for the other.
    if (Drops_Given == 2)
        ToolCompleted();
}

void Hospital_FeverView::Cream(const Rect& box)
{
    Img_Cream_Tip->setPosition(Vec2(box.getMinX(), box.getMaxY()));
    const Rect tip = Img_Cream_Tip->getBoundingBox();
    SkeletonAnimation* cat = Hud_Layer->Cat_Skeleton;
    for (int k = 0; k < 4; ++k) {
        if (Pimple_Done[k] || !boxHoldsPoint(tip, Pimple_Point[k]))
            continue;
        const char* slot = PimpleSlot(k);
        const float alpha = SlotAlpha(cat, slot);
        if (alpha >= kPimpleCleared) {
            if (Img_Bg->getNumberOfRunningActions() == 0) {
                // The delay changes nothing on screen. Running on the background, it acts as a
                // timer that keeps the sound from restarting on each move within 0.3 s.
                Img_Bg->runAction(DelayTime::create(kCreamSoundEvery));
                SimpleAudioEngine::getInstance()->playEffect("Cream Put.mp3");
            }
            SetSlotAlpha(cat, slot, alpha - kCreamStep);
            // Each move sprays anew; a finished spray removes itself.
            AddParticle(this, "1drug_spray_particle.plist", Img_Cream_Tip->getPosition(), false, true, 0);
            continue;
        }
        // Below the threshold the remainder is wiped in one step. Pimple_Done then keeps the
        // pimple from being counted twice.
        SetSlotAlpha(cat, slot, 0);
        Pimple_Done[k] = 1;
        if (++Pimples_Cleared == 4) {
            Use()->runAction(Sequence::create(DelayTime::create(0.1f), Hide::create(), nullptr));
            Img_Panel_Tool[kCream]->runAction(Sequence::create(DelayTime::create(0.1f), Show::create(), nullptr));
            ToolCompleted();
            return;
        }
    }
}

void Hospital_FeverView::Zapper(const Rect& box)
{
    if (!boxHoldsPoint(box, kGermSpotTarget) || Zoom_State != 0)
        return;
    // The tool must be hidden first, because OpenZoom() clears Current_Tool and Use() would no
    // longer find it.
    Use()->setVisible(false);
    OpenZoom();
}

// ---- counting and the panel swap ---------------------------------------------------------

void Hospital_FeverView::ToolCompleted()
{
    Current_Tool = 0;
    ++Tools_Done;
    // The old value is compared, so it is the call raising the count from 5 to 6 that completes
    // the treatment, whichever tool made it.
    if (Completed_Count++ == 5)
        CompleteTreatment();  // the cheer; the hall 1 s later, whatever lock is running
}

void Hospital_FeverView::PannelChnage(float)
{
    for (int k = 1; k <= kFirstSet; ++k)
        Img_Panel_Tool[k]->runAction(ScaleTo::create(0.3f, 0));
    // The second set waits 0.3 s for the first to shrink away, since both stand in the same
    // places.
    for (int k = kFirstSet + 1; k <= kTools; ++k)
        Img_Panel_Tool[k]->runAction(Sequence::create(DelayTime::create(0.3f), ScaleTo::create(0.5f, 1), nullptr));
    Tools_Done = kFirstSet;
}

// ---- the germ zoom view ----------------------------------------------------------------------

void Hospital_FeverView::ApplyPath(Sprite* germ)
{
    // Only the walking leg is stopped: a tapped germ must not follow two moves at once, but its
    // wobble goes on.
    germ->stopActionByTag(kLegAction);
    const Vec2 target(360 + 305 * random01(), 350 + 295 * random01());
    const float d = germ->getPosition().distance(target);
    // Time grows with distance, which keeps the speed even: 100 units take 3 s at a stroll and 0.8
    // s in a dash.
    const float seconds = (germ->getTag() == kDash ? 0.008f : 0.03f) * d;
    // Each finished leg starts the next, so the germ wanders until its actions are stopped.
    Action* leg = Sequence::create(MoveTo::create(seconds, target), CallFunc::create([this, germ] { ApplyPath(germ); }),
                                   nullptr);
    leg->setTag(kLegAction);
    germ->runAction(leg);
    // The dash holds for this one leg; the next call finds the stroll tag and uses the slow speed.
    germ->setTag(kStroll);
}

void Hospital_FeverView::OpenZoom()
{
    Zoom_State = 1;
    // The finger that opened the view now holds nothing, and a new touch is needed to grab the
    // zapper.
    Current_Tool = 0;
    Zoom_Layer->runAction(ScaleTo::create(0.5f, 1));
    // The backing sheet appears only when the view has reached full size.
    Img_Zoom_Sheet->runAction(Sequence::create(DelayTime::create(0.5f), Show::create(), nullptr));
}

void Hospital_FeverView::ZoomTouchBegan(const Vec2& p)
{
    for (Sprite* germ : Img_Germ) {
        if (!boxHoldsPoint(germ->getBoundingBox(), Zoom_Point))
            continue;
        // A tapped germ dashes away; a tap is no hit.
        SimpleAudioEngine::getInstance()->playEffect("Tap Button.mp3");
        germ->setTag(kDash);
        ApplyPath(germ);
        LockInput(0.5f);
        // Leaves only the germ loop, with at most one germ startled; the same touch can still pick
        // up the zapper below.
        break;
    }
    if (!boxHoldsPoint(Img_Zapper->getBoundingBox(), p) || Current_Tool != 0)
        return;
    auto* audio = SimpleAudioEngine::getInstance();
    audio->playEffect("Tap Button.mp3");
    // The sound loops, so its id is kept for StopLaser() to end it.
    Laser_Sound_Id = audio->playEffect("Laser gun.mp3", true);
    Img_Beam->setVisible(true);
    Img_Zapper->setPosition(p - Vec2(0, kZapperBelow));
    Current_Tool = kZapper;
}

void Hospital_FeverView::ZoomTouchMoved(const Vec2& zoomPoint)
{
    // A touch at y 600 counts as 540, which stops the zapper at y 360 and the beam's tip at 675.
    const float y = std::min(zoomPoint.y, kTouchCap);
    Img_Zapper->setPosition(Vec2(zoomPoint.x, y - kZapperBelow));
    Prtcl_Zap->setPosition(Vec2(zoomPoint.x, y) + kBeamTip);
    // The beam's tip decides; the lower-numbered germ takes the hit.
    for (int k = 0; k < kGerms; ++k) {
        Sprite* germ = Img_Germ[k];
        if (!boxHoldsPoint(germ->getBoundingBox(), Prtcl_Zap->getPosition()) || Germ_Hits[k] > 50)
            continue;
        // The first hit sends the germ dashing off, so the player has to follow it for the rest.
        if (++Germ_Hits[k] == 1) {
            germ->setTag(kDash);
            ApplyPath(germ);
        }
        if (Germ_Hits[k] >= kHitsToKill)
            KillGerm(k);
        Prtcl_Zap->resetSystem();
        return;
    }
    Prtcl_Zap->stopSystem();
}

void Hospital_FeverView::KillGerm(int k)
{
    Sprite* germ = Img_Germ[k];
    SimpleAudioEngine::getInstance()->playEffect("Germs kill.mp3");
    ++Germs_Killed;
    Prtcl_Zap->stopSystem();
    // The mark replaces the hit count, by which ZoomTouchMoved() passes over germs already dealt
    // with.
    Germ_Hits[k] = kDead;
    // Ends the wobble and breaks the chain of legs from ApplyPath(). It has to come before the
    // fade, which it would otherwise cancel too.
    germ->stopAllActions();
    germ->setTexture("FeverView_UseTool6_ZoomView_Germs2.png");
    germ->runAction(FadeOut::create(0.5f));
    AddParticle(Zoom_Layer, "Baloon_Blast.plist", germ->getPosition(), false, true, 0);
    if (Germs_Killed == kGerms) {
        // The lock covers the 0.5 s until GermDone() and the 0.5 s the view then takes to close.
        LockInput(1.0f);
        scheduleOnce(schedule_selector(Hospital_FeverView::GermDone), 0.5f);
    }
}

void Hospital_FeverView::ZoomRelease()
{
    StopLaser();
    Prtcl_Zap->stopSystem();
    Img_Beam->setVisible(false);
    Img_Zapper->runAction(MoveTo::create(0.3f, kZapperRest));
}

void Hospital_FeverView::StopLaser()
{
    // An id of 0 means no laser is sounding, so release, GermDone() and scene exit can each call
    // this in any order.
    if (Laser_Sound_Id == 0)
        return;
    SimpleAudioEngine::getInstance()->stopEffect(Laser_Sound_Id);
    Laser_Sound_Id = 0;
}

void Hospital_FeverView::GermDone(float)
{
    Img_Germ_Spot->setVisible(false);
    Img_Beam->setVisible(false);
    StopLaser();
    Prtcl_Zap->stopSystem();
    // From here touches go to the panel again, Refused() turns the zapper down, and Zapper() does
    // not reopen the view.
    Zoom_State = 2;
    Img_Use_Tool[kGermZapper]->runAction(
        Sequence::create(MoveTo::create(0.3f, Tool_Home[kGermZapper]), Hide::create(), nullptr));
    Img_Panel_Tool[kGermZapper]->runAction(Sequence::create(DelayTime::create(0.3f), Show::create(), nullptr));
    Img_Zoom_Sheet->setVisible(false);
    Zoom_Layer->runAction(ScaleTo::create(0.5f, 0));
    // Also clears Current_Tool, which may still be kZapper if the finger has not lifted since the
    // last kill.
    ToolCompleted();
}
