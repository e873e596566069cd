/*
 * Runs a dental treatment in which five tools work on dirt and teeth drawn over the cat's open
 * mouth. A move lets MouthRule open or shut the mouth, PlaceTool put the tool at the finger, and
 * then the tool's own method work at its tip; the drill instead works from update, so it also cuts
 * while the finger rests. Each job's progress is kept in its sprites' visibility, tags or opacity,
 * and Tool_Done latches the finished ones. A lifted finger and a finished job both end in
 * ToolTouchEnd. Once all five jobs are done, update completes the treatment a single time.
 */
#include "hospital/Hospital_TeethView.h"

#include "bridge/demoClass.h"
#include "pet/HUDLayer.h"
#include "pet/HintAnimation.h"
#include "pet/ParticleSetup.h"

namespace {

// The values start at 1 because 0 in Current_Tool means that no tool is held; loops over the tools
// therefore run from 1 to kTools.
enum Tool { kPlucker = 1, kScraper, kPliers, kDrill, kBrush };

const TreatmentTool kTeethTools[] = {
    // icon, use image, home, use image from the touch, tip from the use image, tip box
    {"TeethView_Panel_Tool1.png", "TeethView_UseTool1_Part1.png", {925, 620}, {-70, 50}, {-90, 30}, {40, 40}},
    {"TeethView_Panel_Tool2.png", "TeethView_UseTool2.png", {930, 495}, {-70, -20}, {-60, 105}, {40, 40}},
    {"TeethView_Panel_Tool3.png", "TeethView_UseTool3_Part2.png", {935, 380}, {-70, -20}, {-70, 160}, {40, 40}},
    {"TeethView_Panel_Tool4.png", "TeethView_UseTool4.png", {935, 260}, {0, -450}, {0, 375}, {60, 60}},
    {"TeethView_Panel_Tool5.png", "TeethView_UseTool5.png", {942, 135}, {-100, 0}, {-100, -10}, {80, 80}},
};

const TreatmentRoomValues kTeethRoom = {
    .className = "Hospital_TeethView",
    .doneEntry = 1,
    .background = "Hospital_TeethView_BG.png",
    .backgroundSqueezeX = 1.3f,
    .keyBackDelay = 2.0f,
    .cat = {.catLayer = true, .z = 1, .tag = 10, .mood = "sad", .scale = 1.2f, .position = {330, -370}},
    .panel = {.image = "TeethView_Panel.png", .position = {935, 365}, .slideX = 800, .slideDelay = 0.3f,
              .slideSeconds = 0.5f},
    .tools = kTeethTools,
    .release = {.seconds = 0.2f, .park = true, .sound = "Tool back.mp3", .inputLock = 0},
    .refusal = {.animation = "No", .voice = "Cat_No.mp3", .holdsCat = false},
    .completion = {.animation = "Happy_1", .animationSeconds = 5, .voice = nullptr, .burstDelay = 0.4f,
                   .inputOff = false, .hallDelay = 2.0f, .transition = HallTransition::None},
};

const Vec2 kParked(100000, 100000);
constexpr int kHolding = 10;
constexpr int kFree = 1;
// A bad tooth's opacity is its state: 255 in place, 250 gripped by the pliers, 200 pulled. A fade
// or tint that changes it would upset Pull, ReleaseTooth and JobDone.
constexpr int kGripped = 250;
constexpr int kPulled = 200;
// Both limits are compared with sprite tags that go up by one per counted move, whatever the
// length of the stroke.
constexpr int kScrapesNeeded = 21;
constexpr int kPullsNeeded = 31;
constexpr float kDrillSoundEvery = 3.73f;
constexpr float kBrushSoundEvery = 1.0f;
constexpr float kDrillScaleY = 1.5f;
const Vec2 kArrowTo(442, 304);

const char* const kMouthBone = "eye open shadow";
const Vec2 kMouthOffset(-25, 95);
constexpr float kMouthShiftY = 95;

// The mouth dirt: sprites, image, places in the mouth, z, and the tool whose preset job shrinks them.
const Vec2 kDebris[] = {{155, 85}, {80, 75}, {200, 140}, {225, 100}};
const Vec2 kTartar[] = {{239, 62}, {99, 20}, {70, 161}, {168, 168}};
const Vec2 kBadTeeth[] = {{143, 47}, {215, 180}};
const Vec2 kCavities[] = {{120, 150}, {240, 195}, {177, 65}};
const Vec2 kPlaque[] = {{221, 71}, {254, 72}, {182, 172}, {154, 164}, {81, 155}};

// Test points of teeth and cavities lie off their drawn place.
const Vec2 kToothShift(15, -20);
// A cavity is tested 170 below its drawn place, and Drill shows its particles 180 above the tip.
// With the tip on the test point they appear 10 above the drawn place, so the two numbers belong
// together.
const Vec2 kCavityShift(0, -170);

} // namespace

Scene* Hospital_TeethView::createScene()
{
    return MakeScene<Hospital_TeethView>();
}

Hospital_TeethView::Hospital_TeethView() : TreatmentRoom(kTeethRoom) {}

Hospital_TeethView::~Hospital_TeethView() = default;

bool Hospital_TeethView::init()
{
    if (!InitFrame())
        return false;
    AddBurstLayer(1000);
    AddHintLayer(100);

    // One of the plucker and the scraper, and one of the drill and the brush, start done.
    Tool_Done[kPlucker + (randomU32() % 2)] = true;
    // Of tools 1 and 2 one is preset, and of 4 and 5 one; the pliers, 3, never are, so three jobs
    // remain. Both draws must come before BuildMouth and BuildTools, which read Tool_Done.
    Tool_Done[kDrill + (randomU32() % 2)] = true;

    AddCat();
    ShowSlotSubStr(Hud_Layer->Cat_Skeleton, "apron");
    BuildMouth();
    AddBackground();
    BuildTools();

    // An invisible marker that keeps the last tip position, so that Drill can read it in frames
    // without a touch event.
    Img_Tool_Tip = createSprite(this, "TeethView_Tool4_Dirt.png", kParked, 100);
    Img_Tool_Tip->setScale(1.5f * DesignScaleX(), 1.5f * DesignScaleY());
    Img_Tool_Tip->setVisible(false);
    // Its tag is a lock shared by two tools: kHolding means a plucked piece for the plucker or a
    // gripped tooth for the pliers. Only the plucker uses its picture.
    Img_Picked = createSprite(this, "TeethView_Tool4_Dirt.png", kParked, 10);
    Img_Picked->setTag(kFree);

    Prtcl_Brush = ParticleSystemQuad::create("BrushParticle.plist");
    Prtcl_Drill = ParticleSystemQuad::create("TeethParticle.plist");
    // The emitters are moved off screen when idle rather than stopped, and the actions run on them
    // serve as timers for the tool sounds.
    for (ParticleSystemQuad* particle : {Prtcl_Brush, Prtcl_Drill}) {
        particle->setScale(DesignScale());
        particle->setPosition(kParked);
        addChild(particle, 10);
    }

    FinishFrame();
    scheduleUpdate();
    return true;
}

void Hospital_TeethView::BuildMouth()
{
    SkeletonAnimation* cat = Hud_Layer->Cat_Skeleton;
    Img_Open_Mouth = SkeletonSprite::create("TeethView_OpenMouth1.png", cat);
    Img_Open_Mouth->AttachBone(kMouthBone, kMouthOffset.x, kMouthOffset.y);
    Img_Open_Mouth->CanUpdateScaling(false);
    Img_Open_Mouth->CanUpdateRotation(false);
    Img_Open_Mouth->setVisible(false);

    const Size mouth = Img_Open_Mouth->getContentSize();
    Img_Mouth_Inner = createSprite(Img_Open_Mouth, "TeethView_OpenMouth2.png", Vec2(mouth.width / 2, mouth.height / 2), 2);
    Img_Nose = createSprite(Img_Open_Mouth, "Hospital_TeethView_Char1_nose.png", Vec2(150, 190), 2);
    Img_Nose->setScale(1.1f);

    const Vec2 design(DesignScaleX(), DesignScaleY());
    // File numbers start at 1, hence image(k + 1). The tag starts at 0 because Scrape and Pull
    // count in it. The z values given below are 0 or 1, under the inner mouth and the nose at 2.
    auto place = [&](Sprite** sprites, auto image, const Vec2* at, int count, int z) {
        for (int k = 0; k < count; ++k) {
            sprites[k] = createSprite(Img_Open_Mouth, image(k + 1), Vec2(at[k].x * design.x, at[k].y * design.y), z);
            sprites[k]->setTag(0);
        }
    };
    place(Img_Tool1_Dirt, [](int k) { return getFormatedString("TeethView_Tool1_Dirt%d.png", k); }, kDebris, 4, 1);
    place(Img_Tool2_Dirt, [](int k) { return getFormatedString("TeethView_Tool2_Dirt%d.png", k); }, kTartar, 4, 1);
    place(Img_Tool3_Dirt, [](int k) { return getFormatedString("TeethView_Tool3_Dirt%d.png", k); }, kBadTeeth, 2, 0);
    place(Img_New_Tooth, [](int k) { return getFormatedString("TeethView_OpenMouth_Teeth%d.png", k); }, kBadTeeth, 2,
          0);
    place(Img_Tool4_Dirt, [](int) { return "TeethView_Tool4_Dirt.png"; }, kCavities, 3, 1);
    place(Img_Tool5_Dirt, [](int k) { return getFormatedString("TeethView_Tool5_Dirt%d.png", k); }, kPlaque, 5, 0);
    // Indexed from 1 like the tooth loops in Pull and ReleaseTooth, and taken before any pull can
    // shift a tooth.
    for (int t = 1; t <= 2; ++t)
        Tooth_Home[t] = Img_Tool3_Dirt[t - 1]->getPosition();

    // The healthy teeth grow from the gum: the upper one up from its foot, the lower one down.
    Img_New_Tooth[0]->setAnchorPoint(Vec2(0.5f, 0));
    Img_New_Tooth[0]->setPosition(Vec2(143 * design.x, 5 * design.y));
    Img_New_Tooth[1]->setAnchorPoint(Vec2(0.5f, 1));
    Img_New_Tooth[1]->setPosition(Vec2(215 * design.x, 210 * design.y));
    // Flat until Pull takes out the bad tooth in the same place and scales this one up to 1.
    for (Sprite* tooth : Img_New_Tooth)
        tooth->setScaleY(0);
    DrawPresetJobs();
}

void Hospital_TeethView::DrawPresetJobs()
{
    // A preset job's dirt only shrinks away; it stays visible at full opacity.
    auto shrink = [](Sprite* const* sprites, int count) {
        for (int k = 0; k < count; ++k)
            sprites[k]->setScale(0);
    };
    if (Tool_Done[kPlucker])
        shrink(Img_Tool1_Dirt, 4);
    if (Tool_Done[kScraper])
        shrink(Img_Tool2_Dirt, 4);
    if (Tool_Done[kDrill])
        shrink(Img_Tool4_Dirt, 3);
    if (Tool_Done[kBrush])
        shrink(Img_Tool5_Dirt, 5);
}

void Hospital_TeethView::BuildTools()
{
    AddToolPanel();
    for (int k = 1; k <= kTools; ++k) {
        if (Tool_Done[k]) {
            Img_Panel_Tool[k]->setOpacity(100);
            continue;
        }
        // The arrow runs from the first tool still to do to the mouth.
        if (Hint_Layer->getName() != "111") {
            // The layer's name serves as a flag, so only the first unfinished tool gets the arrow:
            // tool 2 if the plucker is preset, otherwise tool 1.
            Hint_Layer->setName("111");
            Hint_Layer->OneWayArrowHint(1, -180, Tool_Home[k].x, Tool_Home[k].y, kArrowTo.x, kArrowTo.y, -1, 2);
        }
    }
}

// ---- mouth geometry -------------------------------------------------------------------

Vec2 Hospital_TeethView::MouthOrigin() const
{
    Bone* bone = Hud_Layer->Cat_Skeleton->findBone(kMouthBone);
    const Vec2 b = bone ? Vec2(bone->getWorldX(), bone->getWorldY()) : Vec2::ZERO;
    const Size mouth = Img_Open_Mouth->getContentSize();
    // Gives the mouth picture's lower left corner in the skeleton's space, worked out from the
    // bone at each call because animation can move it. For a bone at (0, 0) and a picture of 200
    // by 100 this is (-125, -45). A missing bone counts as (0, 0).
    return Vec2(b.x - (mouth.width / 2 - kMouthOffset.x), b.y + mouth.height / 2 - kMouthShiftY);
}

Vec2 Hospital_TeethView::MouthToCatLayer(const Vec2& p) const
{
    return Hud_Layer->convertToNodeSpace(Hud_Layer->Cat_Skeleton->convertToWorldSpace(MouthOrigin() + p));
}

Vec2 Hospital_TeethView::DebrisPoint(Sprite* dirt) const
{
    return MouthToCatLayer(dirt->getPosition());
}

Vec2 Hospital_TeethView::ToothPoint(Sprite* tooth) const
{
    return MouthToCatLayer(tooth->getPosition() + kToothShift);
}

Vec2 Hospital_TeethView::CavityPoint(Sprite* cavity) const
{
    return MouthToCatLayer(cavity->getPosition() + kCavityShift);
}

// The mouth's box in the cat layer, widened by grow on each side: a mouth of 300 by 200 with grow
// 100 gives 500 by 400. MouthRule uses the wide box, so the mouth opens before the tool arrives,
// and Pluck the bare one.
Rect Hospital_TeethView::MouthArea(float grow) const
{
    Bone* bone = Hud_Layer->Cat_Skeleton->findBone(kMouthBone);
    const Vec2 b = bone ? Vec2(bone->getWorldX(), bone->getWorldY()) : Vec2::ZERO;
    const Size mouth = Img_Open_Mouth->getContentSize();
    const Vec2 corner(b.x - (mouth.width / 2 - kMouthOffset.x), b.y);
    const Vec2 at = Hud_Layer->convertToNodeSpace(Hud_Layer->Cat_Skeleton->convertToWorldSpace(corner));
    return Rect(at.x - grow, at.y - grow, mouth.width + 2 * grow, mouth.height + 2 * grow);
}

// ---- the mouth and the jobs ------------------------------------------------------------

bool Hospital_TeethView::MouthShown() const
{
    return Img_Open_Mouth->isVisible();
}

void Hospital_TeethView::OpenMouth()
{
    SkeletonAnimation* cat = Hud_Layer->Cat_Skeleton;
    // The mouth picture brings its own nose, so the skeleton's is hidden to avoid two.
    HideSlot(cat, "Char1_nose");
    Img_Open_Mouth->setVisible(true);
    // Opacity 254 looks the same as 255 but marks the cat as held. MouthRule opens the mouth only
    // at 255, so the animation and the voice do not restart on every move.
    cat->setOpacity(254);
    cat->clearTracks();
    cat->setAnimation(1, "Teeth_View_Open_Mouth", true);
    SimpleAudioEngine::getInstance()->playEffect("Cat_Teeth_View_Open_Mouth.mp3");
}

void Hospital_TeethView::CloseMouth()
{
    SkeletonAnimation* cat = Hud_Layer->Cat_Skeleton;
    ShowSlot(cat, "Char1_nose");
    Img_Open_Mouth->setVisible(false);
    cat->setOpacity(255);
    cat->clearTracks();
    Hud_Layer->setCurrentState("sad");
}

// Decides from the whole tool picture, not its tip, whether the tool is near the mouth. Away from
// it the mouth shuts; near it an unfinished tool opens the mouth and a finished one brings a
// refusal. Said_No limits that to once until ToolTouchEnd clears it.
void Hospital_TeethView::MouthRule(int tool)
{
    SkeletonAnimation* cat = Hud_Layer->Cat_Skeleton;
    if (!Img_Use_Tool[tool]->getBoundingBox().intersectsRect(MouthArea(100))) {
        // Only a cat the mouth rule holds (mouth open, or saying no) is let go: clearing a
        // free cat at every move would restart its idle, and its voice, every frame.
        if (MouthShown() || cat->getOpacity() != 255)
            CloseMouth();
        UpdateJobs();
        return;
    }
    if (!Tool_Done[tool] && cat->getOpacity() == 255)
        OpenMouth();
    // A tool whose job is done: the mouth stays shut and the cat says no, once a drag.
    if (!Said_No && !MouthShown()) {
        Refuse();
        Said_No = true;
    }
}

// Reads the result straight from the sprites, so it is true only when each one in the tool's group
// has reached its end state. Drill and brush need opacity 0 exactly; a spot at 10 still counts as
// dirty.
bool Hospital_TeethView::JobDone(int tool) const
{
    auto all = [](Sprite* const* sprites, int count, auto done) {
        for (int k = 0; k < count; ++k)
            if (!done(sprites[k]))
                return false;
        return true;
    };
    switch (tool) {
    case kPlucker: return all(Img_Tool1_Dirt, 4, [](Sprite* s) { return !s->isVisible(); });
    case kScraper: return all(Img_Tool2_Dirt, 4, [](Sprite* s) { return s->getTag() >= kScrapesNeeded; });
    case kPliers: return all(Img_Tool3_Dirt, 2, [](Sprite* s) { return s->getOpacity() <= kPulled; });
    case kDrill: return all(Img_Tool4_Dirt, 3, [](Sprite* s) { return s->getOpacity() == 0; });
    case kBrush: return all(Img_Tool5_Dirt, 5, [](Sprite* s) { return s->getOpacity() == 0; });
    default: return false;
    }
}

void Hospital_TeethView::UpdateJobs()
{
    // The old value has to be kept: a preset job's dirt is only scaled to 0, so JobDone is still
    // false for it, and a plain assignment would reopen the job.
    for (int k = 1; k <= kTools; ++k)
        Tool_Done[k] = Tool_Done[k] || JobDone(k);
}

// ---- touches ---------------------------------------------------------------------------

bool Hospital_TeethView::onTouchesBegan(Touch* touch, Event*)
{
    Touch_Point = convertTouchToNodeSpace(touch);
    if (PressBack(Touch_Point))
        return true;
    PickTool(Touch_Point);
    return true;
}

void Hospital_TeethView::onTouchesMoved(Touch* touch, Event*)
{
    const Vec2 current = convertTouchToNodeSpace(touch);
    const Vec2 previous = convertToNodeSpace(touch->getPreviousLocation());
    Touch_Point = current;
    Tool_In_Use = true;
    const int tool = Current_Tool;
    if (tool == 0)
        return;
    Btn_Back->setVisible(false);
    // The pliers' grip keeps the cat busy, and the mouth open.
    if (Hud_Layer->Cat_Skeleton->getNumberOfRunningActions() == 0)
        MouthRule(tool);
    // MouthRule runs before this, so it judges the tool where the previous move left it.
    const Vec2 tip = PlaceTool(tool, current);

    switch (tool) {
    // Called even with the mouth shut, because a held piece must still follow the tip and drop
    // outside; Pluck checks the mouth itself before picking.
    case kPlucker: Pluck(tip); break;
    case kScraper:
        if (MouthShown())
            Scrape(tip, previous, current);
        break;
    case kPliers:
        if (MouthShown())
            Pull(previous, current);
        break;
    case kBrush:
        if (MouthShown())
            Brush(tip);
        break;
    default: break;  // the drill works in update
    }
}

void Hospital_TeethView::onTouchesEnded(Touch* touch, Event*)
{
    Touch_Point = convertTouchToNodeSpace(touch);
    ToolTouchEnd();
}

// Puts the tool at the finger and returns its tip. Pliers that grip a tooth do not follow the
// finger: their picture stays where it is, and only Pull shifts it, together with the tooth.
Vec2 Hospital_TeethView::PlaceTool(int tool, const Vec2& p)
{
    const bool gripping = tool == kPliers && Img_Picked->getTag() == kHolding;
    Vec2 tip;
    if (gripping) {
        Img_Panel_Tool[tool]->setVisible(false);
        tip = ToolTip(tool);
    } else {
        tip = FollowFinger(tool, p);
    }
    if (tool == kDrill)
        Img_Use_Tool[tool]->setScaleY(kDrillScaleY * DesignScaleY());
    Img_Tool_Tip->setPosition(tip);
    return tip;
}

// ---- the tools' work ---------------------------------------------------------------------

void Hospital_TeethView::Pluck(const Vec2& tip)
{
    const Rect box = TipBox(kPlucker, tip);
    // A held piece rides on the tip and falls once the tip box no longer touches the mouth.
    if (Img_Picked->getTag() == kHolding) {
        Img_Picked->setPosition(tip);
        if (!box.intersectsRect(MouthArea(0)))
            DropPicked();
        return;
    }
    // The running action is the 0.7 s fall of the previous piece; picking during it would change
    // the picture of the falling one.
    if (!MouthShown() || Img_Picked->getNumberOfRunningActions() > 0)
        return;
    for (int k = 1; k <= 4; ++k) {
        Sprite* debris = Img_Tool1_Dirt[k - 1];
        if (!debris->isVisible() || !boxHoldsPoint(box, DebrisPoint(debris)))
            continue;
        SimpleAudioEngine::getInstance()->playEffect("Dust pick plucker.mp3");
        debris->setVisible(false);
        Img_Picked->setTexture(getFormatedString("TeethView_Tool1_Dirt%d.png", k));
        Img_Picked->setTag(kHolding);
        Img_Use_Tool[kPlucker]->setTexture("TeethView_UseTool1_Part2.png");
        // The fourth piece finishes the job when it is picked, not when it is dropped.
        // ToolTouchEnd finds it still held and lets it fall.
        if (JobDone(kPlucker)) {
            Tool_Done[kPlucker] = true;
            ToolTouchEnd();
        }
        return;
    }
}

void Hospital_TeethView::DropPicked()
{
    Img_Picked->setTag(kFree);
    Img_Picked->runAction(MoveTo::create(0.7f, Vec2(Img_Picked->getPositionX(), -200)));
    Img_Use_Tool[kPlucker]->setTexture("TeethView_UseTool1_Part1.png");
}

void Hospital_TeethView::Scrape(const Vec2& tip, const Vec2& previous, const Vec2& current)
{
    const Rect box = TipBox(kScraper, tip);
    for (int k = 1; k <= 4; ++k) {
        Sprite* bit = Img_Tool2_Dirt[k - 1];
        // A running action means that the bit is already falling, so it takes no more strokes.
        if (!boxHoldsPoint(box, DebrisPoint(bit)) || bit->getNumberOfRunningActions() > 0)
            continue;
        // Bits 1 and 2 come off with upward strokes, 3 and 4 with downward ones.
        const bool upward = previous.y < current.y;
        const bool downward = previous.y > current.y;
        const float step = k <= 2 ? (upward ? 1.0f : 0.0f) : (downward ? -1.0f : 0.0f);
        // Each move in the right direction shifts the bit one unit and counts one, so bit 1 has
        // risen 21 units when it comes off. Sideways or opposite moves do nothing.
        if (step != 0) {
            bit->setPositionY(bit->getPositionY() + step);
            bit->setTag(bit->getTag() + 1);
            // The test for equality starts the fall and its sound once, on the 21st stroke.
            if (bit->getTag() == kScrapesNeeded) {
                bit->runAction(MoveBy::create(1.0f, Vec2(0, -1000)));
                SimpleAudioEngine::getInstance()->playEffect("Dust Remove with Mashine.mp3");
            }
        }
        if (JobDone(kScraper)) {
            Tool_Done[kScraper] = true;
            ToolTouchEnd();
        }
        return;
    }
}

void Hospital_TeethView::Pull(const Vec2& previous, const Vec2& current)
{
    SkeletonAnimation* cat = Hud_Layer->Cat_Skeleton;
    Sprite* use = Img_Use_Tool[kPliers];
    // The box is taken from the pliers' picture rather than the finger, since a gripping tool no
    // longer follows it.
    const Rect box = TipBox(kPliers, ToolTip(kPliers));
    for (int t = 1; t <= 2; ++t) {
        Sprite* tooth = Img_Tool3_Dirt[t - 1];
        // The shared tag stops a second tooth from being gripped, and a tooth that is falling out
        // has a running action. The move that grips does not pull yet; it returns at the end of
        // this branch.
        if (boxHoldsPoint(box, ToothPoint(tooth)) && Img_Picked->getTag() != kHolding &&
            tooth->getNumberOfRunningActions() == 0) {
            Img_Picked->setTag(kHolding);
            tooth->setOpacity(kGripped);
            use->setTexture("TeethView_UseTool3_Part1.png");
            cat->stopAllActions();
            cat->clearTracks();
            cat->setAnimation(1, "Teeth_View_Open_Mouth_eye_vibrate", true);
            // The endless delay changes nothing on screen. It keeps the cat's action count above
            // 0, which makes onTouchesMoved skip MouthRule while the tooth is gripped.
            cat->runAction(RepeatForever::create(
                DelayTime::create(GetAnimationDuration(cat, "Teeth_View_Open_Mouth_eye_vibrate"))));
            return;
        }
        if (tooth->getOpacity() == kGripped) {
            // Tooth 1 comes out upwards, tooth 2 downwards; the other way it
            // goes back, at most one unit past its home.
            const bool pulled = t == 1 ? previous.y < current.y : previous.y > current.y;
            const float out = t == 1 ? 1.0f : -1.0f;
            const float y = tooth->getPositionY();
            const float home = Tooth_Home[t].y;
            // For tooth 1 with home y 47, an upward move steps to 48 and adds 1 to the tag, and
            // any other move, even a sideways one, steps back and takes 1 off. At 46 the test
            // against home fails and it stays there.
            float step = 0;
            if (pulled)
                step = out;
            else if (t == 1 ? y >= home : y <= home)
                step = -out;
            if (step != 0) {
                tooth->setPositionY(y + step);
                use->setPositionY(use->getPositionY() + step);
                tooth->setTag(tooth->getTag() + (step == out ? 1 : -1));
                Img_Tool_Tip->setPosition(ToolTip(kPliers));
            }
            // Opacity 200 ends the grip and counts for JobDone. Stopping the cat's actions lets
            // MouthRule work again on the next move.
            if (tooth->getTag() >= kPullsNeeded) {
                SimpleAudioEngine::getInstance()->playEffect("Teeth Pick with plier.mp3");
                tooth->runAction(MoveBy::create(0.5f, Vec2(0, -1500)));
                Img_Picked->setTag(kFree);
                use->setTexture("TeethView_UseTool3_Part2.png");
                tooth->setOpacity(kPulled);
                Img_New_Tooth[t - 1]->runAction(ScaleTo::create(0.3f, 1.0f));
                cat->stopAllActions();
                cat->clearTracks();
            }
        }
        if (JobDone(kPliers)) {
            Tool_Done[kPliers] = true;
            ToolTouchEnd();
            return;
        }
    }
}

// Cleans one plaque a move: 49 moves bring its opacity from 255 to 10, and the 50th sets it to 0
// with a burst. With no plaque under the bristles the foam is parked.
void Hospital_TeethView::Brush(const Vec2& tip)
{
    const Rect box = TipBox(kBrush, tip);
    for (Sprite* plaque : Img_Tool5_Dirt) {
        if (plaque->getOpacity() == 0 || !boxHoldsPoint(box, DebrisPoint(plaque)))
            continue;
        Prtcl_Brush->setPosition(tip);
        if (Prtcl_Brush->getNumberOfRunningActions() == 0) {
            Tool_Sound_Id = SimpleAudioEngine::getInstance()->playEffect("Teeth brush.mp3");
            Prtcl_Brush->runAction(DelayTime::create(kBrushSoundEvery));
        }
        if (plaque->getOpacity() >= 11) {
            plaque->setOpacity(plaque->getOpacity() - 5);
        } else {
            plaque->setOpacity(0);
            Particle_Layer->ResetParticle(false, tip, 0);
        }
        if (JobDone(kBrush)) {
            Tool_Done[kBrush] = true;
            ToolTouchEnd();
        }
        return;
    }
    Prtcl_Brush->setPosition(kParked);
}

// Called from update, so the opacity falls by 5 a frame rather than a move and a cavity is gone
// after 50 frames. One cavity is worked on at a time, the first in the array under the tip.
void Hospital_TeethView::Drill()
{
    const Vec2 tip = Img_Tool_Tip->getPosition();
    const Rect box = TipBox(kDrill, tip);
    for (Sprite* cavity : Img_Tool4_Dirt) {
        if (cavity->getOpacity() == 0 || !boxHoldsPoint(box, CavityPoint(cavity)))
            continue;
        Prtcl_Drill->setPosition(tip + Vec2(0, 180));
        if (Prtcl_Drill->getNumberOfRunningActions() == 0) {
            Tool_Sound_Id = SimpleAudioEngine::getInstance()->playEffect("Teeth machine Hole Remove.mp3");
            Prtcl_Drill->runAction(DelayTime::create(kDrillSoundEvery));
        }
        if (cavity->getOpacity() >= 11) {
            cavity->setOpacity(cavity->getOpacity() - 5);
        } else {
            cavity->setOpacity(0);
            Particle_Layer->ResetParticle(false, tip + Vec2(0, 150), 0);
        }
        if (JobDone(kDrill)) {
            Tool_Done[kDrill] = true;
            ToolTouchEnd();
        }
        return;
    }
    StopDrill();
}

void Hospital_TeethView::StopDrill()
{
    Prtcl_Drill->setPosition(kParked);
    // Ending the timer as well lets the sound start at once on the next cavity instead of waiting
    // out the rest of the 3.73 s.
    Prtcl_Drill->stopAllActions();
    SimpleAudioEngine::getInstance()->stopEffect(Tool_Sound_Id);
}

// ---- every frame -------------------------------------------------------------------------

void Hospital_TeethView::update(float)
{
    isBannerAdHide = true;
    demoClass::Hide_Banner();
    if (Scene* scene = Director::getInstance()->getRunningScene())
        scene->setScaleY(1);
    // Tool_In_Use is set by the first move, so a drill that was only picked up does not cut yet.
    if (Current_Tool == kDrill && Tool_In_Use && MouthShown())
        Drill();
    CompleteOnce();
}

void Hospital_TeethView::CompleteOnce()
{
    if (Treatment_Done)
        return;
    for (int k = 1; k <= kTools; ++k)
        if (!Tool_Done[k])
            return;
    // Set before the call because update comes here each frame and the jobs stay done; without it
    // the completion would start again every frame.
    Treatment_Done = true;
    CompleteTreatment();
}

// ---- ending a tool's use ---------------------------------------------------------------------

void Hospital_TeethView::ToolTouchEnd()
{
    Tool_In_Use = false;
    const int tool = Current_Tool;
    if (tool == 0)
        return;
    // Only moves with a tool hide the back button, so it is shown again here, after the check for
    // a held tool.
    Btn_Back->setVisible(true);
    UpdateJobs();
    CloseMouth();
    Img_Tool_Tip->setPosition(kParked);
    Said_No = false;

    // The tag is also kHolding for a gripped tooth, so the tool has to be checked; ReleaseTooth
    // deals with that case.
    if (tool == kPlucker && Img_Picked->getTag() == kHolding)
        DropPicked();
    ReturnTool();
    switch (tool) {
    case kPliers: ReleaseTooth(); break;
    case kDrill: StopDrill(); break;
    case kBrush: Prtcl_Brush->setPosition(kParked); break;
    default: break;
    }
}

void Hospital_TeethView::ReleaseTooth()
{
    for (int t = 1; t <= 2; ++t) {
        Sprite* tooth = Img_Tool3_Dirt[t - 1];
        // Only a tooth at 250 is put back; one already pulled is at 200 and is passed over.
        if (tooth->getOpacity() != kGripped)
            continue;
        // Let go before it is out: it goes back home and its pulls start again.
        tooth->setPosition(Tooth_Home[t]);
        Img_Picked->setTag(kFree);
        Img_Use_Tool[kPliers]->setTexture("TeethView_UseTool3_Part2.png");
        tooth->setOpacity(255);
        // The count restarts at 1, so after a release 30 outward moves are enough, against 31 from
        // the untouched 0.
        tooth->setTag(1);
        break;
    }
    SkeletonAnimation* cat = Hud_Layer->Cat_Skeleton;
    cat->stopAllActions();
    cat->clearTracks();
}
