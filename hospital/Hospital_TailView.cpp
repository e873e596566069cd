/*
 * Runs a room where tweezers pull pieces out of a swinging tail, cotton wipes four wounds, and one
 * of three bandages ends the treatment. A touch picks a tool, each move carries it and lets Tweeze
 * or Rub work on what lies beneath, and the release sends it home, swaps the panel or applies the
 * bandage. Pieces, wounds and the bandage are children of the tail sprite and turn with it, so
 * WorldOf converts their places before they are compared with a tool. Progress lives in the
 * sprites' tags and opacities, with no separate counters.
 */
#include "hospital/Hospital_TailView.h"

#include "pet/ParticleSetup.h"

namespace {

const TreatmentTool kTailTools[] = {
    // icon, in hand (null: the icon itself), rest place, from the touch
    {"Hospital_TailView_Panel_Tool1.png", "TailView_Use Tool1_Anim2.png", {961, 478}, {-30, 40}, {}, {}},
    {"Hospital_TailView_Panel_Tool2.png", nullptr, {955, 315}, {-30, 40}, {}, {}},
    {"Hospital_TailView_Panel_Tool3.png", nullptr, {970, 510}, {-30, 40}, {}, {}},
    {"Hospital_TailView_Panel_Tool4.png", nullptr, {970, 390}, {-30, 40}, {}, {}},
    {"Hospital_TailView_Panel_Tool5.png", nullptr, {970, 270}, {-30, 40}, {}, {}},
};

const TreatmentRoomValues kTailRoom = {
    .className = "Hospital_TailView",
    .doneEntry = 3,
    .background = "Hospital_TailView_BG.png",
    .backgroundSqueezeX = 1.3f,
    .keyBackDelay = 2.0f,
    .cat = {.catLayer = false, .z = 0, .tag = 0, .mood = nullptr, .scale = 1, .position = {}},
    .panel = {.image = "Hospital_TailView_Panel.png", .position = {955, 385}, .slideX = 700, .slideDelay = 0.2f,
              .slideSeconds = 0.5f, .slideSound = "tool entry.mp3", .slideSoundSeconds = 0.31f},
    .tools = kTailTools,
    .release = {.seconds = 0.2f, .park = true, .sound = "Tool back.mp3", .inputLock = 0},
    .refusal = {},  // the cat here is a picture: nothing refuses
    .completion = {.animation = nullptr, .animationSeconds = 0, .voice = nullptr, .burstDelay = 0, .inputOff = false,
                   .hallDelay = 1.5f,
                   .transition = HallTransition::CrossFade},
};

enum class Kind { Wood, Glass, Thorn, Spot };

struct Piece {
    int image;  // TailView_Tool1_Injury%d.png
    Vec2 position;
    Kind kind;
};

// The row order carries meaning: Tweeze picks rows 0 to 8 only, and looks for the spot under glass
// or thorn k at row k + 4. Glass 5 at (171, 156) has spot 9 at (170, 105), and thorn 8 at (534,
// 134) has spot 12 at (523, 112). Moving a row breaks this pairing.
const Piece kPieceRows[Hospital_TailView::kPieces] = {
    {1, {515, 304}, Kind::Wood},  {2, {326, 123}, Kind::Wood},  {3, {253, 37}, Kind::Wood},
    {4, {474, 56}, Kind::Wood},   {1, {130, 190}, Kind::Wood},  {6, {171, 156}, Kind::Glass},
    {6, {397, 257}, Kind::Glass}, {7, {260, 207}, Kind::Thorn}, {7, {534, 134}, Kind::Thorn},
    {5, {170, 105}, Kind::Spot},  {5, {397, 206}, Kind::Spot},  {8, {247, 186}, Kind::Spot},
    {8, {523, 112}, Kind::Spot},
};
const Vec2 kWoundAt[Hospital_TailView::kWounds] = {{621, 306}, {320, 200}, {100, 80}, {344, 37}};

const char* PickSound(Kind kind)
{
    switch (kind) {
    case Kind::Glass: return "Glass Pieces Pick.mp3";
    case Kind::Thorn: return "Thorn Pick.mp3";
    default: return "Wood Pieses Pick.mp3";
    }
}

const char* TraySound(Kind kind)
{
    switch (kind) {
    case Kind::Glass: return "Glass Pieces Put In Plate.mp3";
    case Kind::Thorn: return "Thorn Put In Plate.mp3";
    default: return "Wood Pieses Put In Plate.mp3";
    }
}

const char* PieceImage(int k)
{
    return getFormatedString("TailView_Tool1_Injury%d.png", kPieceRows[k].image);
}

// A piece's tag only grows, from kInTail to kHeld to kGone, so a tag below kHeld means the piece
// can still be picked.
constexpr int kInTail = 0;
constexpr int kHeld = 10;
constexpr int kGone = 20;
constexpr int kHolding = 10;
constexpr int kOpen = 1;
const Vec2 kFarAway(100000, 100000);
const Vec2 kTrayShown(325, 710);
const Vec2 kTrayHidden(325, 710 + 500);
constexpr float kSlide = 700;
// The bandages rest at x 970, so one that is tapped or barely moved stays right of this line and
// goes back.
constexpr float kBandageLine = 800;
constexpr int kWoundStep = 2;
// Opacity drops from 255 by 2 a move while it is at least 11, so it stands at 9 after 123 moves
// and the next one sets it to 0. Ending the subtraction early keeps the unsigned byte from
// wrapping round to opaque.
constexpr int kWoundLast = 11;

// Whether two boxes share any point.
bool Overlap(const Rect& a, const Rect& b)
{
    return a.intersectsRect(b);
}

Rect BoxAround(const Vec2& centre, float side)
{
    return Rect(centre.x - side / 2, centre.y - side / 2, side, side);
}

} // namespace

Scene* Hospital_TailView::createScene()
{
    return MakeScene<Hospital_TailView>();
}

Hospital_TailView::Hospital_TailView() : TreatmentRoom(kTailRoom) {}

Hospital_TailView::~Hospital_TailView() = default;

// UserDefault gives 0 for a key that was never stored, so that case becomes fur 1.
int Hospital_TailView::FurOf(int stored)
{
    return stored < 1 ? 1 : stored;
}

std::string Hospital_TailView::TailImage(int fur)
{
    return getFormatedString("Hospital_TailView_Tail_Char%d_Part2.png", fur);
}

std::string Hospital_TailView::BodyImage(int fur)
{
    return getFormatedString("Hospital_TailView_Tail_Char%d_Part1.png", fur);
}

// A node's position is relative to its parent, here the turning tail, so the parent converts it.
// Callers compare the result directly with positions in the room layer, which holds only while
// that layer is not moved, scaled or turned.
Vec2 Hospital_TailView::WorldOf(Node* node)
{
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

bool Hospital_TailView::init()
{
    if (!InitFrame())
        return false;
    AddBurstLayer(100);
    AddBackground();
    BuildTail(FurOf(UserDefault::getInstance()->getIntegerForKey("Character_Dressup_Item4")));

    AddToolPanel();  // the panel slides in with its sound
    // The icons wait 700 right of their design x (without the inset); the
    // tweezers and the cotton move to their rest places, the bandages wait
    // off screen until the wounds are clean.
    for (int k = kTweezers; k <= kBandage3; ++k) {
        Sprite* icon = Img_Panel_Tool[k];
        // An action left on the icon would go on moving it away from the position set next.
        icon->stopAllActions();
        icon->setPosition(TreatmentRoom::Tool(k).home + Vec2(kSlide, 0));
        // The 0.2 s wait and 0.5 s move repeat slideDelay and slideSeconds in kTailRoom, so the
        // icons travel with the panel; change them together.
        if (k <= kCotton)
            icon->runAction(Sequence::create(DelayTime::create(0.2f), MoveTo::create(0.5f, Tool_Home[k]), nullptr));
    }
    Img_Tweezers = Img_Use_Tool[kTweezers];
    Img_Tweezers->setPosition(Vec2(20000, 20000));
    Img_Tweezers->setLocalZOrder(10);
    Img_Tweezers->setTag(kOpen);
    Img_Tray = createSprite(this, "TailView_Tool_Tray.png", kTrayHidden, 0);
    Img_Carried = createSprite(this, "TailView_Tool1_Injury1.png", kFarAway, 0);
    Img_Bandage = createSprite(Img_Tail, "TailView_Tool3_Use1.png", Vec2(291, 134), 0);
    Img_Bandage->setVisible(false);

    FinishFrame();
    return true;
}

void Hospital_TailView::BuildTail(int fur)
{
    Img_Tail = createSprite(this, TailImage(fur), Vec2(40 - I5_Width, 460), 0);
    Img_Tail->setAnchorPoint(Vec2(0, 0.5f));
    // Five separate draws, in the order of the wag's steps.
    float r[5];
    // C++ leaves the order in which function arguments are evaluated open, so drawing inside
    // Sequence::create could hand the numbers to different steps.
    for (float& draw : r)
        draw = random01();
    Img_Tail->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(1 + 0.5f * r[0]), RotateTo::create(2.5f + r[1], -5), RotateTo::create(2 + r[2], 0),
        RotateTo::create(1.5f + r[3], 10), RotateTo::create(1.5f + r[4], 0), nullptr)));
    Img_Tail_Body = createSprite(this, BodyImage(fur), Vec2(145 - I5_Width, 475), 0);
    Img_Tail_Body->setAnchorPoint(Vec2(1.0f, 0.5f));

    for (int k = 0; k < kPieces; ++k) {
        Img_Piece[k] = createSprite(Img_Tail, PieceImage(k), kPieceRows[k].position, 2);
        Img_Piece[k]->setTag(kInTail);
        if (k < kWounds)
            Img_Wound[k] = createSprite(Img_Tail, "TailView_Tool2_Injury.png", kWoundAt[k], 2);
    }
    for (int k = kPickable; k < kPieces; ++k)
        Img_Piece[k]->setLocalZOrder(1);  // the spots lie under the splinters
}

// ---- touches ---------------------------------------------------------------------------

bool Hospital_TailView::onTouchesBegan(Touch* touch, Event*)
{
    Touch_Point = convertTouchToNodeSpace(touch);
    if (PressBack(Touch_Point))
        return true;
    if (PickTool(Touch_Point) == kTweezers) {
        Img_Tray->runAction(MoveTo::create(0.3f, kTrayShown));
        FollowFinger(kTweezers, Touch_Point);
    }
    return true;
}

void Hospital_TailView::onTouchesMoved(Touch* touch, Event*)
{
    Touch_Point = convertTouchToNodeSpace(touch);
    if (Current_Tool == 0)
        return;
    FollowFinger(Current_Tool, Touch_Point);
    if (Current_Tool == kTweezers)
        Tweeze();
    else if (Current_Tool == kCotton)
        Rub();
}

void Hospital_TailView::onTouchesEnded(Touch* touch, Event*)
{
    Touch_Point = convertTouchToNodeSpace(touch);
    switch (Current_Tool) {
    case kTweezers: ReleaseTweezers(); break;
    case kCotton:
        // The 1.2 s lock covers the 0.2 s wait, in which the cotton flies home, and the 1 s panel
        // swap, so no tool is picked up while the icons move. With a wound left, the cotton only
        // goes back.
        if (AllWoundsClean()) {
            scheduleOnce(schedule_selector(Hospital_TailView::changePanel_Item), 0.2f);
            LockInput(1.2f);
        }
        ReturnTool();
        break;
    case kBandage1:
    case kBandage2:
    case kBandage3:
        // Left of the line it is applied, wherever it lies; else it flies back.
        if (Img_Panel_Tool[Current_Tool]->getPositionX() >= kBandageLine)
            ReturnTool();
        else
            ApplyBandage(Current_Tool);
        break;
    default: break;
    }
    // Cleared last, because the branches above still index by it.
    Current_Tool = 0;
    log("Vec2(POSX*%.0f,POSY*%.0f)", Touch_Point.x, Touch_Point.y);
}

// ---- the tools ---------------------------------------------------------------------------

void Hospital_TailView::Tweeze()
{
    // Each move makes one pass over the pickable pieces, picking one if the tweezers are open and
    // carrying the held one otherwise. The grip is a 40 by 40 box to the left of the tweezers'
    // position: at (500, 300) it spans x 420 to 460 and y 300 to 340.
    const Vec2 at = Img_Tweezers->getPosition();
    const Rect grip(at.x - 80, at.y, 40, 40);
    for (int k = 0; k < kPickable; ++k) {
        Sprite* piece = Img_Piece[k];
        // The tweezers' tag limits them to one piece at a time. The piece's own tag is needed too,
        // since a picked piece is only hidden and keeps its place in the tail.
        if (Overlap(grip, BoxAround(WorldOf(piece), 30)) && Img_Tweezers->getTag() != kHolding &&
            piece->getTag() < kHeld) {
            piece->setTag(kHeld);
            Img_Tweezers->setTag(kHolding);
            Img_Tweezers->setTexture("TailView_Use Tool1_Anim1.png");
            piece->setVisible(false);
            Img_Carried->setTexture(PieceImage(k));
            SimpleAudioEngine::getInstance()->playEffect(PickSound(kPieceRows[k].kind));
            // Piece 6, a glass one, fades spot 10. Wood has no spot, and for it k + 4 would name
            // another pickable piece.
            if (kPieceRows[k].kind == Kind::Glass || kPieceRows[k].kind == Kind::Thorn)
                Img_Piece[k + 4]->runAction(FadeOut::create(1));
            const float flinch = (randomU32() & 1) ? 5.0f : -5.0f;
            Img_Tail->runAction(
                Sequence::create(RotateBy::create(0.3f, flinch), RotateBy::create(0.3f, -flinch), nullptr));
            return;  // one pick a move
        }
        if (piece->getTag() != kHeld)
            continue;
        Img_Carried->setPosition(at + Vec2(-100, 36));
        const Vec2 tray = Img_Tray->getPosition();
        if (!Overlap(Img_Carried->getBoundingBox(), Rect(tray.x - 40, tray.y, 80, 80)))
            continue;
        piece->setTag(kGone);
        Img_Carried->setPosition(kFarAway);
        const int a = randomInt(0, 100);
        const int b = randomInt(0, 70);
        // The copy is a child of the tray, so it slides away and comes back with it.
        createSprite(Img_Tray, PieceImage(k), Vec2(80 + a, 50 + b), 0);
        SimpleAudioEngine::getInstance()->playEffect(TraySound(kPieceRows[k].kind));
        Img_Tweezers->setTag(kOpen);
        Img_Tweezers->setTexture("TailView_Use Tool1_Anim2.png");
    }
}

void Hospital_TailView::Rub()
{
    Sprite* cotton = Img_Panel_Tool[kCotton];
    const Vec2 at = cotton->getPosition();
    const Rect pad(at.x - 50, at.y, 100, 100);
    for (Sprite* wound : Img_Wound) {
        const Vec2 w = WorldOf(wound);
        // Both tests must pass: the pad has to touch the 80-wide box round the wound, and the
        // cotton's own picture has to cover the wound's centre. There is no early return, so
        // several wounds can fade in one move.
        if (!Overlap(BoxAround(w, 80), pad) || !boxHoldsPoint(cotton->getBoundingBox(), w))
            continue;
        if (wound->getOpacity() >= kWoundLast) {
            wound->setOpacity(wound->getOpacity() - kWoundStep);
            // The background's action serves only as a timer, so the rub sound is not started
            // afresh on every move.
            if (Img_Bg->getNumberOfRunningActions() == 0)
                Img_Bg->runAction(SoundAction::create("Cotton rub.mp3", 0.5f, 0));
        } else if (wound->getOpacity() != 0) {
            wound->setOpacity(0);
            Particle_Layer->ResetParticle(false, w, 0);
        }
    }
}

bool Hospital_TailView::AllWoundsClean() const
{
    for (Sprite* wound : Img_Wound)
        if (wound->getOpacity() != 0)
            return false;
    return true;
}

void Hospital_TailView::ReleaseTweezers()
{
    if (Img_Tweezers->getTag() == kHolding) {
        // The piece falls off the screen: gone from the tail for good.
        Img_Tweezers->setTag(kOpen);
        Img_Tweezers->setTexture("TailView_Use Tool1_Anim2.png");
        Img_Carried->runAction(MoveBy::create(0.5f, Vec2(0, -1300)));
        // At most one piece is held, so the search ends at the first. Left at kHeld, it would be
        // carried again by Tweeze on the next use, even with open tweezers.
        for (Sprite* piece : Img_Piece) {
            if (piece->getTag() == kHeld) {
                piece->setTag(kGone);
                break;
            }
        }
    }
    Img_Tray->runAction(MoveTo::create(0.3f, kTrayHidden));
    ReturnTool();  // home in 0.2 s then parked, the icon back, "Tool back.mp3"
}

// The panel leaves to the right and is back after 1 s. The tweezers and the cotton leave with it
// and stay out, while the bandages wait 0.5 s and come in on its return.
void Hospital_TailView::changePanel_Item(float)
{
    Img_Panel->runAction(
        Sequence::create(MoveBy::create(0.5f, Vec2(kSlide, 0)), MoveBy::create(0.5f, Vec2(-kSlide, 0)), nullptr));
    for (int k = kTweezers; k <= kCotton; ++k)
        Img_Panel_Tool[k]->runAction(MoveBy::create(0.5f, Vec2(kSlide, 0)));
    for (int k = kBandage1; k <= kBandage3; ++k)
        Img_Panel_Tool[k]->runAction(
            Sequence::create(DelayTime::create(0.5f), MoveTo::create(0.5f, Tool_Home[k]), nullptr));
}

// A timed chain counted from the drop: at 0.3 s the icon arrives, the bandage shows and a 1.2 s
// wag begins; at 0.5 s CompleteTreatment runs, while the tail still wags.
void Hospital_TailView::ApplyBandage(int k)
{
    // Tools 3 to 5 map to pictures 1 to 3, so k = 4 loads Use2.
    Img_Bandage->setTexture(getFormatedString("TailView_Tool3_Use%d.png", k - 2));
    // The endless sway from BuildTail has to end first, or it would keep turning the tail against
    // the straightening and the wag.
    Img_Tail->stopAllActions();
    Img_Tail->runAction(RotateTo::create(0.3f, 0));
    const Vec2 bandage = WorldOf(Img_Bandage);
    Img_Panel_Tool[k]->runAction(Sequence::create(MoveTo::create(0.3f, bandage), CallFunc::create([this] {
                                                      Img_Bandage->setVisible(true);
                                                      SimpleAudioEngine::getInstance()->playEffect("Bandage Apply.mp3");
                                                  }),
                                                  MoveTo::create(0, Vec2(100000, 100000)), nullptr));
    Particle_Layer->ResetParticle(false, bandage, 0.3f);
    runAction(Sequence::create(
        DelayTime::create(0.3f), CallFunc::create([this] {
            Img_Tail->runAction(Sequence::create(
                Repeat::create(Sequence::create(RotateTo::create(0.2f, 5), RotateTo::create(0.4f, -5), nullptr), 2),
                nullptr));
        }),
        RotateTo::create(0.2f, 0),  // a pause: the layer itself is never turned
        CallFunc::create([this] { CompleteTreatment(); }),  // flag, burst, the hall 1.5 s later
        nullptr));
    // The two unused bandages and the panel are gone by 0.7 s, within the 1 s input lock below.
    for (int other = kBandage1; other <= kBandage3; ++other)
        if (other != k)
            Img_Panel_Tool[other]->runAction(
                Sequence::create(DelayTime::create(0.2f), MoveBy::create(0.5f, Vec2(kSlide, 0)), nullptr));
    Img_Panel->runAction(Sequence::create(DelayTime::create(0.2f), MoveBy::create(0.5f, Vec2(kSlide, 0)), nullptr));
    LockInput(1);
}
