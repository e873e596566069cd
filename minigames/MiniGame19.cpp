/*
 * Runs the game as a comparison of two arrays: Lid_Closed, which taps flip, and Target_Closed,
 * which a random draw fills. SameEye compares them on every frame and hands a match to matched,
 * which lights a star, opens the reflection's eyes and schedules the next draw by RandamEyeAction.
 * A tap on a lid and a match both put a delay action on Img_Bg, and while it runs further taps and
 * matches are ignored. What the player sees follows from the arrays: a closed eye has an opaque
 * lid, an open one a lid faded to zero opacity.
 */
#include "minigames/MiniGame19.h"

#include "minigames/CommonScreen.h"
#include "minigames/MiniGameWin.h"
#include "pet/UILayer.h"

namespace {

constexpr float kTapCoolDown = 0.6f;
constexpr float kMatchCoolDown = 2.55f;
constexpr float kSmile = 1.25f;
constexpr float kLidFrame = 0.2f;
// Equals the length of a lid animation, kLidFrameCount * kLidFrame = 3 * 0.2 = 0.6 s, so an
// opening is seen in full before the lid fades. Change them together.
constexpr float kOpenFadeDelay = 0.6f;
constexpr float kOpenFade = 0.1f;
constexpr float kMirrorCloseAfterDraw = 0.5f;
constexpr float kResultAfterWin = 0.5f;
constexpr float kLook = 0.03f;
constexpr float kMirrorPupil2Look = 0.02f;
constexpr const char* kDrawKey = "RandamEyeAction";

const Vec2 kEyePos[MiniGame19::kEyes] = {{724, 474}, {532, 463}, {622, 497}};
// Index 0 is the right-hand pupil here (x 348), but the left-hand lid in kMirrorLidPos (x 190),
// and index 1 the reverse. One index does not mean the same reflected eye in both tables.
const Vec2 kMirrorEyePos[MiniGame19::kEyes] = {{348, 463}, {189, 466}, {272, 488}};
const Vec2 kLidPos[MiniGame19::kEyes] = {{723, 473}, {534, 465}, {623, 495}};
// Lid i is the mirror partner of the monster's lid i: the monster's lid 0 is its rightmost (x
// 723), the reflection's the leftmost (x 190). This lets monsterMatchesReflection compare equal
// indices.
const Vec2 kMirrorLidPos[MiniGame19::kEyes] = {{190, 469}, {346, 462}, {271, 489}};
const float kStarY[MiniGame19::kStars] = {557, 477, 397, 317, 237};

// Each eye's lid animations: the monster's closing and opening, the reflection's closing and opening.
struct LidFrames {
    IntFormat monsterClose;
    IntFormat monsterOpen;
    IntFormat mirrorClose;
    IntFormat mirrorOpen;
};
const LidFrames kLidFrames[MiniGame19::kEyes] = {
    {"mounster_eyeCloseRight%d.png", "mounster_eyeOpenRight%d.png", "mirror_mounster_eyeCloseLeft%d.png",
     "mirror_mounster_eyeOpenLeft%d.png"},
    {"mounster_eyeCloseLeft%d.png", "mounster_eyeOpenLeft%d.png", "mirror_mounster_eyeCloseright%d.png",
     "mirror_mounster_eyeOpenright%d.png"},
    {"mounster_eyeCloseMiddle%d.png", "mounster_eyeOpenMiddle%d.png", "mirror_mounster_eyeCloseMiddle%d.png",
     "mirror_mounster_eyeOpenMiddle%d.png"},
};
constexpr int kLidFrameCount = 3;

const StarEarn kStarEarn{StarEarn::Show::AtOnce, 0, 1.49f};

// The three frames of a lid animation, the lid keeping the last.
Animate* lidAnimation(IntFormat format)
{
    std::vector<std::string> files;
    for (int i = 1; i <= kLidFrameCount; ++i)
        files.push_back(getFormatedString(format, i));
    return Animate::create(FrameAnimation::createWithFiles(files, kLidFrame));
}

// An open lid: it fades out once its opening has shown.
Action* fadeOpen()
{
    return Sequence::create(DelayTime::create(kOpenFadeDelay), FadeTo::create(kOpenFade, 0), nullptr);
}

} // namespace

const bool MiniGame19::kPatternClosed[kPatterns - 1][kEyes] = {
    {true, false, false}, {false, true, false}, {false, false, true}, {true, true, false},
    {true, false, true},  {false, true, true},  {true, true, true},
};

const MiniGameValues MiniGame19::Values = [] {
    MiniGameValues v;
    v.screenName = "Tessaloon : MiniGame19";
    v.topBar = {132, 0};
    v.squeezeWiden = 1.25f;
    v.vocal = "15) Simon Sees.mp3";
    return v;
}();

Scene* MiniGame19::createScene()
{
    return MakeScene<MiniGame19>();
}

MiniGame19::~MiniGame19() = default;

void MiniGame19::update(float) {}

void MiniGame19::buildGame()
{
    Img_Bg = createSprite(this, "minigame19_background.png", Vec2(512, 384));
    Create_PlayArea();
}

void MiniGame19::scheduleGame()
{
    schedule(schedule_selector(MiniGame19::SameEye));
}

StarRow MiniGame19::starRow()
{
    return StarRow{Img_Star, kStars, kBlankStars};
}

void MiniGame19::Create_PlayArea()
{
    createSprite(this, "minigame19_mirror.png", Vec2(223, 385));
    createSprite(this, "minigame19_mirror_1.png", Vec2(223, 385), 50);
    Img_Reflection = createSprite(this, "monster-in-mirror.png", Vec2(268, 368));
    Img_Monster = createSprite(this, "minigame_monster.png", Vec2(701, 339));
    createSprite(this, "Panel.png", Vec2(938, 387));
    std::vector<Vec2> stars;
    for (float y : kStarY)
        stars.push_back(Vec2(940, y));
    BuildStarRow(this, starRow(), stars, 0, 1, 1);
    for (int i = 0; i < kEyes; ++i) {
        Img_Eye[i] = createSprite(this, getFormatedString("eye%d.png", i + 1), kEyePos[i]);
        Eye_Rest[i] = kEyePos[i];
    }
    for (int i = 0; i < kEyes; ++i) {
        Img_Mirror_Eye[i] = createSprite(this, getFormatedString("eye%d.png", i + 1), kMirrorEyePos[i]);
        Mirror_Eye_Rest[i] = kMirrorEyePos[i];
    }
    // Made after the pupils, so that at equal z they draw over them. Zero opacity hides a lid but
    // keeps its bounding box, which the tap test needs for open eyes.
    for (int i = 0; i < kEyes; ++i) {
        Img_Lid[i] = createSprite(this, getFormatedString("eyeclose%d.png", i + 1), kLidPos[i]);
        Img_Lid[i]->setOpacity(0);
        Lid_Closed[i] = false;
    }
    for (int i = 0; i < kEyes; ++i) {
        Img_Mirror_Lid[i] = createSprite(this, getFormatedString("mirroreyeclose%d.png", i + 1), kMirrorLidPos[i]);
        Img_Mirror_Lid[i]->setOpacity(0);
    }
    RandamEyeAction();
}

bool MiniGame19::monsterMatchesReflection() const
{
    for (int i = 0; i < kEyes; ++i)
        if (Target_Closed[i] != Lid_Closed[i])
            return false;
    return true;
}

void MiniGame19::RandamEyeAction()
{
    // Redrawn until it differs from the monster's eyes; only the pattern kept
    // reaches the lids, so a lid opened by a discarded draw cannot fade out
    // after the kept one closed it.
    do {
        // The mask gives 0 to 7, and covers the whole range only while kPatterns is a power of
        // two.
        int r = int(randomU32() & (kPatterns - 1));
        // Draw 7 leaves Target_Closed as it is. After a match characterEyeOpen has cleared it, so
        // 7 asks for all eyes open; at the very first draw that equals the monster's open eyes and
        // is drawn again. Right after a rejected row, 7 keeps that row and is rejected too.
        if (r != kPatterns - 1)
            for (int i = 0; i < kEyes; ++i)
                Target_Closed[i] = kPatternClosed[r][i];
    } while (monsterMatchesReflection());
    for (int i = 0; i < kEyes; ++i) {
        Sprite* lid = Img_Mirror_Lid[i];
        if (Target_Closed[i]) {
            lid->setVisible(true);
            lid->setOpacity(255);
        } else {
            lid->runAction(fadeOpen());
        }
    }
    scheduleOnce([this](float) { mirror_character_frameanimation(); }, kMirrorCloseAfterDraw,
                 "mirror_character_frameanimation");
}

void MiniGame19::mirror_character_frameanimation()
{
    // Full opacity picks out the lids this draw closed. That holds because the fades of
    // characterEyeOpen end 0.7 s after a match, well before the draw at 2.55 s, so the open lids
    // are already at 0.
    for (int i = 0; i < kEyes; ++i)
        if (Img_Mirror_Lid[i]->getOpacity() == 255)
            Img_Mirror_Lid[i]->runAction(lidAnimation(kLidFrames[i].mirrorClose));
}

void MiniGame19::DoEyeRotation()
{
    for (int i = 0; i < kEyes; ++i) {
        // Measured from the rest position, so repeated moves do not add up. A touch at (224, 474)
        // is 500 left of pupil 0 at (724, 474) and shifts it by 500 * 0.03 = 15, to x 709.
        Img_Eye[i]->setPosition(Eye_Rest[i] + (Touch_Pos - Eye_Rest[i]) * kLook);
        float look = i == 1 ? kMirrorPupil2Look : kLook;
        Img_Mirror_Eye[i]->setPosition(Mirror_Eye_Rest[i] + (Touch_Pos - Mirror_Eye_Rest[i]) * look);
    }
}

bool MiniGame19::coolingDown() const
{
    // The background's actions serve as the cool-down clock. Any other action run on Img_Bg would
    // block taps and matches for as long as it lasted.
    return Img_Bg->getNumberOfRunningActions() > 0;
}

bool MiniGame19::onTouchesBegan(Touch* touch, Event*)
{
    Touch_Pos = TouchInLayer(touch);
    DoEyeRotation();
    // toggleEye starts the cool-down at once, so one tap changes at most one eye: where lid boxes
    // overlap, the lowest index wins.
    for (int k = 1; k <= kEyes; ++k)
        if (boxHoldsPoint(Img_Lid[k - 1]->getBoundingBox(), Touch_Pos) && !coolingDown())
            toggleEye(k);
    return true;
}

void MiniGame19::toggleEye(int k)
{
    // Lid_Closed flips immediately, but SameEye waits for this delay, so a match counts only once
    // the lid has had time to move.
    Img_Bg->runAction(DelayTime::create(kTapCoolDown));
    Last_Eye = k;
    Sprite* lid = Img_Lid[k - 1];
    if (!Lid_Closed[k - 1]) {
        Lid_Closed[k - 1] = true;
        // An opening's fade may still be due: it must not open the eye just closed.
        lid->stopAllActions();
        // Has to follow stopAllActions, which would end this animation as well.
        frameanimation();
        lid->setOpacity(255);
    } else {
        frameanimationforopeneye();
        Lid_Closed[k - 1] = false;
        lid->runAction(fadeOpen());
    }
}

void MiniGame19::frameanimation()
{
    Img_Lid[Last_Eye - 1]->runAction(lidAnimation(kLidFrames[Last_Eye - 1].monsterClose));
}

void MiniGame19::frameanimationforopeneye()
{
    Img_Lid[Last_Eye - 1]->runAction(lidAnimation(kLidFrames[Last_Eye - 1].monsterOpen));
}

void MiniGame19::onTouchesMoved(Touch* touch, Event*)
{
    Touch_Pos = TouchInLayer(touch);
    DoEyeRotation();
}

void MiniGame19::onTouchesEnded(Touch* touch, Event* event)
{
    MiniGameFrame::onTouchesEnded(touch, event);
    Ui_Layer->setVisible(true);
}

void MiniGame19::SameEye(float)
{
    // Until the next pattern is drawn the reflection still shows the matched
    // one, which must not count again, whichever of the cool-down and the
    // draw ends first.
    if (coolingDown() || isScheduled(kDrawKey) || !monsterMatchesReflection())
        return;
    matched();
}

void MiniGame19::matched()
{
    Img_Bg->runAction(DelayTime::create(kMatchCoolDown));
    EarnStar(this, starRow(), Star_Count, kStarEarn);
    // The smile lasts 1.25 s, and the next match is at least 2.55 s away, so two smiles cannot
    // overlap.
    Img_Monster->setTexture("happymounster.png");
    Img_Reflection->setTexture("mirror_happymounster.png");
    Img_Monster->runAction(
        Sequence::create(DelayTime::create(kSmile), ImageChange::create("minigame_monster.png", 0), nullptr));
    Img_Reflection->runAction(
        Sequence::create(DelayTime::create(kSmile), ImageChange::create("monster-in-mirror.png", 0), nullptr));
    runAction(SoundAction::create("Simon Open.mp3", 1.25f, 0));
    runAction(Sequence::create(DelayTime::create(kSmile), SoundAction::create("Simon Close.mp3", 1.3f, 0), nullptr));
    characterEyeOpen();
    scheduleOnce([this](float) { RandamEyeAction(); }, kMatchCoolDown, kDrawKey);
    // EarnStar has raised Star_Count by now.
    if (Star_Count == kStars)
        win();
}

void MiniGame19::characterEyeOpen()
{
    for (int i = 0; i < kEyes; ++i) {
        // If the monster's eyes are all open, clearing the target makes them match again; the
        // pending draw that SameEye checks keeps this from counting.
        Target_Closed[i] = false;
        Sprite* lid = Img_Mirror_Lid[i];
        lid->stopAllActions();
        lid->runAction(lidAnimation(kLidFrames[i].mirrorOpen));
        // Runs beside the animation: one changes the picture, the other the opacity. Lids that
        // were already open go through both unseen.
        lid->runAction(fadeOpen());
    }
}

void MiniGame19::win()
{
    WinBurst(this);
    levelcompleted = true;
    scheduleOnce(schedule_selector(MiniGame19::ViewCallFunction), kResultAfterWin);
    YouWonAfter(this, 1.0f);
}

void MiniGame19::ViewCallFunction(float)
{
    Director::getInstance()->replaceScene(CommonScreen::createScene());
}
