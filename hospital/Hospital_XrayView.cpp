/*
 * Shows the cat's skeleton and has the player mend nine broken bones by tapping them. CreateCat
 * turns the part table into nested sprites and sorts them into arrays for fading, touching and
 * mending. A tap runs from TapBones to RepairSkeleton, which counts the taps of each bone and on
 * the last one swaps the image, raises the bar and schedules CheckCompletion. Once the bar stands
 * high enough, Happy plays the cheer and hands over to CompleteTreatment. The switch fades bones
 * and rings together, and bones take taps only while it is on.
 */
#include "hospital/Hospital_XrayView.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "bridge/demoClass.h"

namespace {

// Happy ends in CompleteTreatment, which the completion values here are meant for. The frame's cat
// layer is off because this room builds its own cat from kCatParts.
const TreatmentRoomValues kXrayRoom = {
    .className = "Hospital_XrayView",
    .doneEntry = 2,
    .background = "Xray_ZoomView_BG.png",
    .backgroundSqueezeX = 1.26f,
    .keyBackDelay = 1.0f,
    .cat = {.catLayer = false, .z = 0, .tag = 0, .mood = nullptr, .scale = 1, .position = {}},
    .panel = {.image = nullptr, .position = {}, .slideX = 0, .slideDelay = 0, .slideSeconds = 0},
    .tools = {},
    .release = {.seconds = 0, .park = false, .sound = nullptr, .inputLock = 0},
    .refusal = {.animation = nullptr, .voice = nullptr, .holdsCat = false},
    .completion = {.animation = nullptr, .animationSeconds = 0, .voice = "Cat_Happy_7.mp3", .burstDelay = -1,
                   .inputOff = true, .hallDelay = 2.0f, .transition = HallTransition::None},
};

// ---- the x-ray cat ----------------------------------------------------------------------

enum class Part { Silhouette, Bone, Broken };
// Negative, so that neither can be mistaken for a row number, which starts at 0.
constexpr int kInBody = -1;
constexpr int kInHead = -2;
// A marker rather than a place: CreateCat looks for it and uses half the parent's size instead. In
// a parent of 200 by 100 the child lands at (100, 50).
const Vec2 kCentre(-1, -1);  // the centre of the parent sprite

// A parent given as a row must have a lower number than its child, since CreateCat looks it up
// among the sprites already built. Every kind but Silhouette is faded by the switch.
struct CatPart {
    const char* image;
    int parent;   // kInBody, kInHead, or the row of the parent sprite
    Vec2 position;
    Vec2 anchor;
    Part kind;
};

const Vec2 kDefaultAnchor(0.5f, 0.5f);

// Rows in build order; a parent row comes before its children.
enum Row {
    // The order is also the drawing order among siblings, which are all added with z 0. kFace must
    // stay the first of the head rows, because CreateCat makes the head layer on reaching it.
    kShadow, kLeg1, kLeg2, kTail, kTailBone, kBody, kHand1, kHand1Bone, kHand1Break, kHand2, kHand2Bone,
    kBodyPartBreak, kBodyPart, kBodyPart1Break, kBodyPart2Break, kBodyPart3Break, kLegBone1, kLegBone2Break,
    kLegBone3, kLegBone4, kFace, kFaceBreak, kEar1, kEar1Break, kEar2, kEar2Break, kRows
};

// Indexed by Row, so both lists must change together: kTail is 3, and the fourth entry here is the
// tail. The off-centre anchors act as joints: the tail and the first hand turn about their right
// edge, the second hand about its left.
const CatPart kCatParts[kRows] = {
    {"HospitalXray_shadow.png", kInBody, {383, 99}, kDefaultAnchor, Part::Silhouette},
    {"HospitalXray_leg1.png", kInBody, {294, 182}, kDefaultAnchor, Part::Silhouette},
    {"HospitalXray_leg2.png", kInBody, {469, 150}, kDefaultAnchor, Part::Silhouette},
    {"HospitalXray_tail.png", kInBody, {243, 260}, {1.0f, 0.1f}, Part::Silhouette},
    {"HospitalXray_ske_tail.png", kTail, kCentre, kDefaultAnchor, Part::Bone},
    {"HospitalXray_body.png", kInBody, {396, 279}, kDefaultAnchor, Part::Silhouette},
    {"HospitalXray_hand1.png", kInBody, {336, 351}, {1.0f, 0.3f}, Part::Silhouette},
    {"Hospital_ske_hand-part.png", kHand1, {22, 61}, kDefaultAnchor, Part::Bone},
    {"Hospital_ske_hand-break.png", kHand1, {79, 32}, kDefaultAnchor, Part::Broken},
    {"HospitalXray_hand2.png", kInBody, {532, 352}, {0.0f, 0.3f}, Part::Silhouette},
    {"HospitalXray_ske_hand2.png", kHand2, {45, 54}, kDefaultAnchor, Part::Bone},
    {"HospitalXray_ske_body-part break.png", kInBody, {387, 189}, kDefaultAnchor, Part::Broken},
    {"HospitalXray_ske_bodypart.png", kInBody, {429, 304}, kDefaultAnchor, Part::Bone},
    {"HospitalXray_ske_bodypart1()1.png", kInBody, {369, 291}, kDefaultAnchor, Part::Broken},
    {"HospitalXray_ske_bodypart2.png", kInBody, {444, 273}, kDefaultAnchor, Part::Broken},
    {"HospitalXray_ske_bodypart3(3).png", kInBody, {498, 234}, kDefaultAnchor, Part::Broken},
    {"HospitalXray_ske_bodypartLeg1.png", kInBody, {280, 216}, kDefaultAnchor, Part::Bone},
    {"HospitalXray_ske_bodypartLeg2-break.png", kInBody, {273, 157}, kDefaultAnchor, Part::Broken},
    {"HospitalXray_ske_bodypartLeg3.png", kInBody, {299, 123}, kDefaultAnchor, Part::Bone},
    {"HospitalXray_ske_bodypartLegleg2.png", kInBody, {466, 146}, kDefaultAnchor, Part::Bone},
    {"HospitalXray_face.png", kInHead, {418, 530}, kDefaultAnchor, Part::Silhouette},
    {"Hospital_ske_face-break.png", kFace, kCentre, kDefaultAnchor, Part::Broken},
    {"HospitalXray_ear1.png", kInHead, {506, 654}, kDefaultAnchor, Part::Silhouette},
    {"Hospital_ske_ear2.png", kEar1, kCentre, kDefaultAnchor, Part::Broken},
    {"HospitalXray_ear2.png", kInHead, {303, 626}, kDefaultAnchor, Part::Silhouette},
    {"Hospital_ske_ear1.png", kEar2, {34, 49}, kDefaultAnchor, Part::Broken},
};

// The broken bones in the order a touch tests them: the row whose box is hit,
// the broken bone's row, its mended image and its ring.
struct BrokenBone {
    // Differs from the bone's own row where the bone is a child of an ear, the face or a hand. Its
    // bounding box is then in that sprite's coordinates and cannot be compared with a touch, so
    // the sprite around it is tested.
    Row hit;
    Row bone;
    const char* mended;
    int ring;
};

// Where boxes overlap the earlier entry wins, so the ears come before the face. The ring number is
// not the entry number: entry 6 uses ring 7 at (446, 261), close to its bone at (444, 273), and
// entry 7 uses ring 6.
const BrokenBone kBrokenTable[Hospital_XrayView::kBrokenBones] = {
    {kEar1, kEar1Break, "Hospital_ske_ear22.png", 0},
    {kEar2, kEar2Break, "Hospital_ske_ear12.png", 1},
    {kFace, kFaceBreak, "Hospital_ske_face.png", 2},
    {kHand1, kHand1Break, "Hospital_ske_hand.png", 3},
    {kBodyPartBreak, kBodyPartBreak, "HospitalXray_ske_body-part.png", 4},
    {kBodyPart1Break, kBodyPart1Break, "HospitalXray_ske_bodypart1.png", 5},
    {kBodyPart2Break, kBodyPart2Break, "HospitalXray_ske_bodypart2(2).png", 7},
    {kBodyPart3Break, kBodyPart3Break, "HospitalXray_ske_bodypart3.png", 6},
    {kLegBone2Break, kLegBone2Break, "HospitalXray_ske_bodypartLeg2.png", 8},
};

// Each ring sits on its own bone, by ring index.
const Vec2 kRingAt[Hospital_XrayView::kBrokenBones] = {
    {518, 667}, {294, 621}, {299, 456}, {297, 349}, {453, 183}, {349, 273}, {527, 220}, {446, 261}, {276, 149},
};

const Vec2 kHeadShift(5, -10);
constexpr float kFade = 0.5f;
// The bar has to stand above this percentage; exactly 97 does not finish the treatment.
constexpr float kCompletionAt = 97;

// Forever: a pause, then the given steps.
RepeatForever* Forever(float pause, std::initializer_list<FiniteTimeAction*> steps)
{
    // The pause comes first, so a motion does not start at once. Its length is fixed when the loop
    // is built and stays the same in each round.
    std::vector<FiniteTimeAction*> all{DelayTime::create(pause)};
    all.insert(all.end(), steps.begin(), steps.end());
    return RepeatForever::create(Sequence::create(all));
}

// A turn by `degrees` and an eased turn back, each `seconds` long.
Sequence* TurnAndBack(float seconds, float degrees)
{
    // The two turns cancel out, so repeating them leaves no tilt behind. With 0.5 and 10 the
    // sprite turns 10 degrees counter-clockwise in 0.5 s, then swings back in 0.5 s, slightly past
    // its start before it settles.
    return Sequence::create(RotateBy::create(seconds, -degrees),
                            EaseBackOut::create(RotateBy::create(seconds, degrees)), nullptr);
}

} // namespace

Scene* Hospital_XrayView::createScene()
{
    return MakeScene<Hospital_XrayView>();
}

Hospital_XrayView::Hospital_XrayView() : TreatmentRoom(kXrayRoom) {}

Hospital_XrayView::~Hospital_XrayView() = default;

bool Hospital_XrayView::init()
{
    if (!InitFrame())
        return false;
    demoClass::VANTUPromotion_ShowHomeScreenPopup(false);
    demoClass::VANTUPromotion_HideMoreButton();

    AddBackground();
    Img_Switch = createSprite(this, "Xray_ZoomView_Switch_On.png", Vec2(947, 206), 0);
    // The switch's state is kept in its opacity, 255 for on and 254 for off. The room opens
    // switched on, with bones visible and the veil clear.
    Img_Switch->setOpacity(255);
    Img_Bar_Frame = createSprite(this, "Xray_ZoomView_ProgressBar_Part1.png", Vec2(792, 259), 0);
    Progress_Bar = ProgressTimer::create(Sprite::create("Xray_ZoomView_ProgressBar_Part2.png"));
    Progress_Bar->setType(ProgressTimer::Type::BAR);
    // A midpoint at the bottom and a change rate of 0 across and 1 upward make the bar fill from
    // the bottom at full width.
    Progress_Bar->setMidpoint(Vec2(0, 0));
    Progress_Bar->setBarChangeRate(Vec2(0, 1));
    Progress_Bar->setPercentage(0);
    const Size frame = Img_Bar_Frame->getContentSize();
    // A child's position counts from its parent's lower left corner, so half the frame's size
    // centres the bar in it.
    Progress_Bar->setPosition(Vec2(frame.width / 2, frame.height / 2));
    Img_Bar_Frame->addChild(Progress_Bar, 0);

    CreateCat();

    // The cat's layers have z 0, so the veil covers them. The rings share its z but are added
    // later and are drawn over it.
    Img_Sheet = createSprite(this, "Complete_PopupBg.png", Vec2(512, 384), 2);
    Img_Sheet->setOpacity(0);
    for (int ring = 0; ring < kBrokenBones; ++ring) {
        Img_Ring[ring] = createSprite(this, "Common_Indication_Round.png", kRingAt[ring], 2);
        Img_Ring[ring]->setScale(0.6f);
        Img_Ring[ring]->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.3f, 0.5f), ScaleTo::create(0.3f, 0.6f), nullptr)));
    }

    FinishFrame();
    return true;
}

void Hospital_XrayView::CreateCat()
{
    Body_Layer = Layer::create();
    addChild(Body_Layer, 0);
    Sprite* parts[kRows] = {};
    int bones = 0;
    for (int row = 0; row < kRows; ++row) {
        const CatPart& part = kCatParts[row];
        // All body rows have been added by now, so the head layer, with the same z, lies over the
        // body.
        if (row == kFace) {
            Head_Layer = Layer::create();
            addChild(Head_Layer, 0);
        }
        Node* parent = part.parent == kInBody ? static_cast<Node*>(Body_Layer)
                       : part.parent == kInHead ? static_cast<Node*>(Head_Layer)
                                                : parts[part.parent];
        Vec2 at = part.position;
        if (at == kCentre)
            at = Vec2(parent->getContentSize().width / 2, parent->getContentSize().height / 2);
        parts[row] = createSprite(parent, part.image, at, 0);
        parts[row]->setAnchorPoint(part.anchor);
        // Sixteen rows pass, seven whole bones and nine broken ones, and Img_Bone must have room
        // for them all.
        if (part.kind != Part::Silhouette)
            Img_Bone[bones++] = parts[row];
    }
    // Img_Broken and Img_Hit follow the order of kBrokenTable, so one index finds a bone, its
    // touch area, its table entry and its tap count.
    for (int k = 0; k < kBrokenBones; ++k) {
        Img_Broken[k] = parts[kBrokenTable[k].bone];
        Img_Hit[k] = parts[kBrokenTable[k].hit];
    }
    Img_Tail = parts[kTail];
    Img_Hand[0] = parts[kHand1];
    Img_Hand[1] = parts[kHand2];
    Img_Leg[0] = parts[kLeg1];
    Img_Leg[1] = parts[kLeg2];
    Img_Face = parts[kFace];
    Img_Ear[0] = parts[kEar1];
    Img_Ear[1] = parts[kEar2];

    // A Layer ignores its anchor when it is positioned, so these two lines move nothing. They set
    // the pivot for the idle motions: the head tilts about a point near its middle, and the body
    // stretches from its bottom edge.
    Head_Layer->setAnchorPoint(Vec2(0.43f, 0.45f));
    Body_Layer->setAnchorPoint(Vec2(0.5f, 0.0f));
    StartIdleMotions();
}

void Hospital_XrayView::StartIdleMotions()
{
    // Both layers get the same round of 2 + 3 + 3 = 8 s, so head and body breathe in step. Only
    // the scale changes, which lets the head's tilt run beside it.
    for (Layer* layer : {Head_Layer, Body_Layer})
        layer->runAction(Forever(2, {ScaleTo::create(3, 1, 0.98f), ScaleTo::create(3, 1, 1)}));
    Img_Tail->runAction(Forever(6 + 3 * random01(), {TurnAndBack(0.5f, 10), TurnAndBack(0.5f, 10)}));
    // random01 is called for each hand, so the hands get pauses of their own and do not move as a
    // pair.
    for (Sprite* hand : Img_Hand)
        hand->runAction(Forever(6 + 3 * random01(), {TurnAndBack(1, 10)}));
    // The shift is relative, so a second call of this method would move the head by another (5,
    // -10).
    Head_Layer->setPosition(Head_Layer->getPosition() + kHeadShift);
    Head_Layer->runAction(
        Forever(5 + 3 * random01(), {RotateBy::create(1, -3), RotateBy::create(1, 3)}));
}

// ---- touches ---------------------------------------------------------------------------

bool Hospital_XrayView::onTouchesBegan(Touch* touch, Event*)
{
    Touch_Point = convertTouchToNodeSpace(touch);
    if (PressBack(Touch_Point))
        return true;
    // Tested before IsOn, or an x-ray that is off could not be switched on again.
    if (ToggleSwitch(Touch_Point))
        return true;
    // With the x-ray off the bones are out of reach and the touch is left to others.
    if (!IsOn())
        return false;
    TapBones(Touch_Point);
    return true;
}

void Hospital_XrayView::onTouchesMoved(Touch* touch, Event*)
{
    Touch_Point = convertTouchToNodeSpace(touch);
}

void Hospital_XrayView::onTouchesEnded(Touch* touch, Event*)
{
    Touch_Point = convertTouchToNodeSpace(touch);
    log("Vec2(POSX*%.0f,POSY*%.0f)", Touch_Point.x, Touch_Point.y);
}

bool Hospital_XrayView::ToggleSwitch(const Vec2& p)
{
    // The veil's fade is the switch's cool-down.
    if (!boxHoldsPoint(Img_Switch->getBoundingBox(), p) || Img_Sheet->getNumberOfRunningActions() > 0)
        return false;
    SimpleAudioEngine::getInstance()->playEffect("X-Ray Machine switch on-off.mp3");
    // Read once, before the switch's opacity changes below, so that every choice in this method
    // agrees.
    const bool turningOff = IsOn();
    // Makes a new action at each call, because one action cannot run on several sprites.
    auto fade = [turningOff]() -> FiniteTimeAction* {
        return turningOff ? static_cast<FiniteTimeAction*>(FadeOut::create(kFade)) : FadeIn::create(kFade);
    };
    // Rings of mended bones fade along but stay unseen: RepairSkeleton hid them through their
    // visibility, which a fade does not touch.
    for (Sprite* ring : Img_Ring)
        ring->runAction(fade());
    for (Sprite* bone : Img_Bone)
        bone->runAction(fade());
    // The veil fades the opposite way to the bones, in when they go out.
    Img_Sheet->runAction(turningOff ? static_cast<FiniteTimeAction*>(FadeIn::create(kFade)) : FadeOut::create(kFade));
    Img_Switch->setOpacity(turningOff ? 254 : 255);
    Img_Switch->setTexture(turningOff ? "Xray_ZoomView_Switch_Off.png" : "Xray_ZoomView_Switch_On.png");
    return true;
}

void Hospital_XrayView::TapBones(const Vec2& p)
{
    // The first box hit takes the tap even if its bone is already mended: RepairSkeleton refuses
    // it and no later entry is tried.
    for (int k = 0; k < kBrokenBones; ++k) {
        if (!boxHoldsPoint(Img_Hit[k]->getBoundingBox(), p))
            continue;
        // Must be set before the call, since RepairSkeleton picks the ring to hide by it.
        Ring_Index = kBrokenTable[k].ring;
        RepairSkeleton(Img_Broken[k], kBrokenTable[k].mended, Img_Broken[k]);
        return;
    }
}

void Hospital_XrayView::RepairSkeleton(Sprite* bone, const std::string& mended, Sprite* target)
{
    const auto* found = std::find(std::begin(Img_Broken), std::end(Img_Broken), bone);
    if (found == std::end(Img_Broken))
        return;
    const int k = static_cast<int>(found - std::begin(Img_Broken));
    // A running action means that the bone is still bouncing from the last tap, which takes 0.4 s,
    // or is fading with the switch. Such a tap is not counted.
    if (IsMended(k) || bone->getNumberOfRunningActions() > 0)
        return;
    auto* audio = SimpleAudioEngine::getInstance();
    audio->playEffect("bone Joint Tap.mp3");
    // The count goes up at the end of the method, so this tap is the last one needed. If
    // kTapsToMend were 3, taps finding 0 and 1 would only bounce the bone and the one finding 2
    // would mend it.
    if (Bone_Taps[k] == kTapsToMend - 1) {
        Img_Ring[Ring_Index]->setVisible(false);
        target->setTexture(mended);
        audio->playEffect("particle 1.mp3");
        AddParticle(this, "eventPartical1.plist", Touch_Point, false, true, 1);
        audio->playEffect("X-Ray Progress Bar Move OK.mp3");
        // The target is kept apart from the percentage on show, so a mend made while the bar is
        // still rising adds its full step.
        Bar_Target += kMendStep;
        // A mend during the last one's rise starts where that one stands; the later action wins each frame.
        Progress_Bar->runAction(ProgressFromTo::create(0.4f, Progress_Bar->getPercentage(), Bar_Target));
        // The check reads the bar itself, which needs 0.4 s to rise; without the wait it would see
        // the old percentage.
        runAction(Sequence::create(DelayTime::create(1), CallFunc::create([this] { CheckCompletion(); }), nullptr));
    }
    bone->runAction(Sequence::create(ScaleTo::create(0.1f, 0.9f), ScaleTo::create(0.1f, 1), ScaleTo::create(0.1f, 0.9f),
                                     ScaleTo::create(0.1f, 1), nullptr));
    AddParticle(this, "Baloon_Blast1.plist", Touch_Point, false, true, 0);
    ++Bone_Taps[k];
}

void Hospital_XrayView::CheckCompletion()
{
    // Two mends close together both find the bar full: the cheer runs once.
    if (Treatment_Done || Progress_Bar->getPercentage() <= kCompletionAt)
        return;
    Happy();
    // Only the switch's picture changes. No fade is started, so the mended skeleton stays in view
    // during the cheer.
    Img_Switch->setTexture("Xray_ZoomView_Switch_Off.png");
}

void Hospital_XrayView::Happy()
{
    if (Treatment_Done)
        return;
    Treatment_Done = true;
    for (Sprite* hand : Img_Hand) {
        // Stopping an idle turn halfway would leave the hand tilted, so its rotation is cleared
        // before the cheer's two turns of 1 s each.
        hand->stopAllActions();
        hand->setRotation(0);
        hand->runAction(Sequence::create(TurnAndBack(0.5f, 10), TurnAndBack(0.5f, 10), nullptr));
    }
    // Up 10 and down 10 cancel out after 1 s. The idle scaling and tilting may go on meanwhile, as
    // they do not touch the position.
    for (Layer* layer : {Head_Layer, Body_Layer})
        layer->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(0, 10)), MoveBy::create(0.5f, Vec2(0, -10)), nullptr));
    // The legs are children of the body layer, which rises by 10 in the same half second. Moving
    // them down by 10 keeps the feet in place while the body stretches upward.
    for (Sprite* leg : Img_Leg)
        leg->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(0, -10)), MoveBy::create(0.5f, Vec2(0, 10)), nullptr));
    // The cheer's voice, the done flag, input off for good and the hall 2 s later.
    CompleteTreatment();
}
