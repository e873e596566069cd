/*
 * Plays an adding game in turns: randomLines draws a target and three bars, taps go through barAt
 * to choose, and two checks in every frame read Tap_Count and Line_Sum to end the turn as right or
 * wrong. Both outcomes pass through endTurn, which zeroes the counters at once and has the old
 * lines hidden before the next turn is drawn. A Target_Length of 0 marks that gap, during which
 * taps are ignored.
 */
#include "minigames/MiniGame23.h"

#include "minigames/CatDressing.h"
#include "minigames/MiniGameWin.h"

namespace {

constexpr int kBars = 3;
constexpr float kTapCoolDown = 0.5f;
constexpr float kHideAfterResult = 0.5f;
// Must stay longer than kHideAfterResult: HideLines works on whatever sprites the arrays hold, so
// if randomLines ran first, the new lines would be hidden and the old ones left on screen.
constexpr float kNextTurnAfterResult = 0.8f;
constexpr float kResultAfterWin = 0.5f;
constexpr float kShownDrop = 20;
constexpr float kTargetY = 617;
constexpr float kAnswerY = 527;
constexpr const char* kAnswerImage = "singleLine2.png";
constexpr const char* kInstruction =
    "Tap on the smaller color bar below that eaquals the bigger colour bar above.mp3";

// Shared by the target row and the first seven answer places, so the chosen segments line up under
// the target's one by one.
const float kRowX[MiniGame23::kSegments] = {426, 458, 490, 521, 553, 585, 617};
const float kBarFirstX = 466;
const float kBarStep = 30;

const StarEarn kStarEarn{StarEarn::Show::AtOnce, 0, 1.49f};

void play(const char* file)
{
    SimpleAudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

Sprite* hiddenSegment(Node* game, const char* file, Vec2 pos)
{
    Sprite* segment = createSprite(game, file, pos);
    segment->setVisible(false);
    return segment;
}

} // namespace

const MiniGameValues MiniGame23::Values = [] {
    MiniGameValues v;
    v.screenName = "Plumtuft : MiniGame23";
    v.vocal = "Do you wana learn how to add lanes then lets play this game.mp3";
    return v;
}();

Scene* MiniGame23::createScene()
{
    return MakeScene<MiniGame23>();
}

MiniGame23::~MiniGame23() = default;

void MiniGame23::update(float) {}

void MiniGame23::buildGame()
{
    Img_Bg = createSprite(this, "minigame23_background.png", Vec2(512, 384));
    Create_PlayArea();
    randomLines();
}

void MiniGame23::scheduleGame()
{
    schedule(schedule_selector(MiniGame23::ViewCompleted));
    schedule(schedule_selector(MiniGame23::ViewNotDone));
}

StarRow MiniGame23::starRow()
{
    return StarRow{Img_Star, kStars, kBlankStars};
}

// Gives one view of the three separate sets of members. The array and the length are pointers, so
// writing through `segments` fills the member array and `length` reads the value drawn for the
// current turn. Any index other than 0 or 1 yields bar C.
MiniGame23::Bar MiniGame23::bar(int index)
{
    switch (index) {
    case 0: return {Img_Line_A, "singleLine1.png", 347, &Length_A};
    case 1: return {Img_Line_B, "singleLine2.png", 274, &Length_B};
    default: return {Img_Line_C, "singleLine3.png", 198, &Length_C};
    }
}

void MiniGame23::Create_PlayArea()
{
    createSprite(this, "minigame23tree1.png", Vec2(930, 704));
    createSprite(this, "minigame23tree2.png", Vec2(111, 703));
    createSprite(this, "blankbox.png", Vec2(522, 527));
    std::vector<Vec2> stars;
    for (int k = 0; k < kStars; ++k)
        stars.push_back(Vec2(66.0f + 100 * k, 714));
    float u = DesignScale();
    BuildStarRow(this, starRow(), stars, 0, 1.2f * u, 1.2f * u);
    Skl_Cat = createSkeletonAnimation(this, "Cat.json", "Cat.atlas", 1, Vec2(105, 102), 1);
    Skl_Cat->setScaleX(0.4f * DesignScaleX());
    Skl_Cat->setScaleY(0.4f * DesignScaleY());
    Skl_Cat->setAnimation(0, "Idle_EB", true);
    DressPlainCat(Skl_Cat);
}

void MiniGame23::Start_Vocal(float dt)
{
    MiniGameFrame::Start_Vocal(dt);
    runAction(Sequence::create(DelayTime::create(3.88f), SoundAction::create(kInstruction, 5.55f, 0), nullptr));
}

void MiniGame23::randomLines()
{
    // Counts left by a turn that ended on a result never reach the next one.
    Tap_Count = 0;
    Line_Sum = 0;
    First_Length = 0;
    // From 1 to 7, never 0: the draws below take a remainder by it, and 0 is the mark for the gap
    // between turns.
    Target_Length = int(randomU32() % kSegments) + 1;
    // The previous turn's sprites stay in the layer, hidden.
    for (int k = 0; k < kSegments; ++k)
        Img_Target_Line[k] = hiddenSegment(this, "singleLine1.png", Vec2(kRowX[k], kTargetY));
    for (int k = 0; k < kAnswerSegments; ++k) {
        // Past the seventh place the row goes on in even steps: k = 7 lies at 617 + 30 = 647 and k
        // = 13 at 617 + 210 = 827.
        float x = k < kSegments ? kRowX[k] : kRowX[kSegments - 1] + kBarStep * float(k - kSegments + 1);
        Img_Answer_Line[k] = hiddenSegment(this, kAnswerImage, Vec2(x, kAnswerY));
    }
    for (int b = 0; b < kBars; ++b) {
        Bar line = bar(b);
        for (int k = 0; k < kSegments; ++k)
            line.segments[k] = hiddenSegment(this, line.file, Vec2(kBarFirstX + kBarStep * float(k), line.y));
    }
    for (int k = 0; k < Target_Length; ++k)
        Img_Target_Line[k]->setVisible(true);
    // A and B guarantee an answer. With a target of 5, A = 2 makes B = 3 and the two add up; A = 5
    // is the answer alone, and B becomes 1 because a bar can't be empty. C is free from 1 to the
    // target and may open another way.
    Length_A = int(randomU32() % unsigned(Target_Length)) + 1;
    Length_B = Length_A == Target_Length ? 1 : Target_Length - Length_A;
    Length_C = int(randomU32() % unsigned(Target_Length)) + 1;
    log("value 1 %d", Length_A);
    log("value 2 %d", Length_B);
    log("value 3 %d", Length_C);
    for (int b = 0; b < kBars; ++b) {
        Bar line = bar(b);
        for (int k = 0; k < *line.length; ++k) {
            line.segments[k]->setVisible(true);
            // Only the shown segments move down; a bar's hidden places stay 20 higher, at the
            // row's own y.
            line.segments[k]->setPositionY(line.y - kShownDrop);
        }
    }
}

int MiniGame23::barAt(const Vec2& point)
{
    if (Img_Bg->getNumberOfRunningActions() > 0)
        return -1;
    // Visibility is not asked, so a place among the first five chooses its bar even where the bar
    // is too short to show a segment. Where boxes overlap, the lower place wins, then the earlier
    // bar.
    for (int k = 0; k < kTappablePlaces; ++k)
        for (int b = 0; b < kBars; ++b)
            if (boxHoldsPoint(bar(b).segments[k]->getBoundingBox(), point))
                return b;
    return -1;
}

bool MiniGame23::onTouchesBegan(Touch* touch, Event*)
{
    Touch_Pos = TouchInLayer(touch);
    // Between a result and the next turn the old bars only wait to be
    // cleared: a tap on them would count towards the next turn.
    if (Target_Length == 0)
        return true;
    int chosen = barAt(Touch_Pos);
    if (chosen >= 0)
        choose(chosen);
    return true;
}

void MiniGame23::choose(int index)
{
    Bar line = bar(index);
    // The delay on Img_Bg is the clock barAt looks at. It also gives ViewCompleted time to judge
    // the first bar before a second can be added.
    Img_Bg->runAction(DelayTime::create(kTapCoolDown));
    play("Tap Button.mp3");
    ++Tap_Count;
    // Scale 0 shrinks the boxes to a point, which keeps the bar from being chosen twice; hiding
    // alone would not, since barAt ignores visibility.
    for (int k = 0; k < kSegments; ++k)
        line.segments[k]->setScale(0);
    int length = *line.length;
    int from = 0;
    if (Tap_Count == 1) {
        First_Length = Line_Sum = length;
    } else {
        from = First_Length;
        Line_Sum += length;
    }
    // The second bar continues where the first ended: lengths 3 and 2 light places 0 to 2, then 3
    // and 4. Fourteen places hold two bars of the full seven.
    for (int k = from; k < from + length && k < kAnswerSegments; ++k) {
        Img_Answer_Line[k]->setTexture(line.file);
        Img_Answer_Line[k]->setVisible(true);
    }
}

// Zeroing the counters here, not in randomLines alone, stops both checks from reporting the same
// result again in the next frame.
void MiniGame23::endTurn()
{
    scheduleOnce([this](float) { HideLines(); }, kHideAfterResult, "HideLines");
    Tap_Count = 0;
    Line_Sum = 0;
    Target_Length = 0;
}

void MiniGame23::ViewCompleted(float)
{
    // Between turns sum and target are both 0 and so equal; the tap count is what keeps that from
    // passing as a right answer.
    if (Line_Sum != Target_Length || Tap_Count == 0)
        return;
    EarnStar(this, starRow(), Star_Count, kStarEarn);
    runAction(SoundAction::create("Cheer.mp3", 1.75f, 0));
    endTurn();
    Skl_Cat->setAnimation(0, "Happy_1", false);
    Skl_Cat->addAnimation(0, "Idle_EB", false);
    play("Cat_Happy_1.mp3");
    scheduleOnce([this](float) { randomLines(); }, kNextTurnAfterResult, "randomLines");
    // Read after EarnStar, so the star of this turn is already counted.
    if (Star_Count == kStars)
        win();
}

void MiniGame23::ViewNotDone(float)
{
    // One bar that falls short is no mistake yet, and it can't overshoot, as no bar is longer than
    // the target. After a right pair, ViewCompleted has already zeroed Tap_Count, so this check
    // stays quiet.
    if (Tap_Count != 2 || Line_Sum == Target_Length)
        return;
    play("Wrong Place.mp3");
    endTurn();
    Skl_Cat->setAnimation(0, "No", false);
    Skl_Cat->addAnimation(0, "Idle_EB", false);
    play("Cat_No.mp3");
    scheduleOnce([this](float) { randomLines(); }, kNextTurnAfterResult, "randomLines");
}

void MiniGame23::HideLines()
{
    for (Sprite* segment : Img_Answer_Line)
        segment->setVisible(false);
    for (Sprite* segment : Img_Target_Line)
        segment->setVisible(false);
    // Undoes the scale 0 that choose gave the tapped bars. Their boxes are back from here on, but
    // taps stay refused until randomLines sets a new target.
    for (int b = 0; b < kBars; ++b)
        for (int k = 0; k < kSegments; ++k) {
            bar(b).segments[k]->setVisible(false);
            bar(b).segments[k]->setScale(1);
        }
}

void MiniGame23::win()
{
    WinBurst(this);
    levelcompleted = true;
    YouWonAfter(this, 0.5f);
    scheduleOnce(schedule_selector(MiniGame23::ViewCallFunction), kResultAfterWin);
}

void MiniGame23::ViewCallFunction(float)
{
    ShowResultScreen(false);
}
