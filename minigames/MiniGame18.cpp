/*
 * Turns a drag on the turtle into a launch whose length depends on how far the slide and its front
 * leg are stretched. Game_State guards the cycle: Ready accepts a touch, Dragging reshapes the
 * slide, and Busy ignores input during a flight or a view pan until Retry or the end of the pan
 * restores Ready. Turtle, slide and carpet live in the moving world layer, while arrow and stars
 * stay fixed in the game layer, so touches are tested in two coordinate spaces. The flight and the
 * world's scroll are separate actions that must share their timing, because the landing is judged
 * when the scroll ends.
 */
#include "minigames/MiniGame18.h"

#include <cmath>

#include "minigames/LaunchRound.h"
#include "minigames/MiniGameWin.h"
#include "pet/UILayer.h"

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kGrabMinX = 595;
constexpr float kGrabMinY = 235;
constexpr float kHeldBelowFinger = 50;
constexpr float kBackLegShare = 0.75f;
constexpr float kBackLegInset = 40;
constexpr float kLegSlack = 30;
constexpr float kSlideSlack = 15;
constexpr float kTurtleTilt = 20;
constexpr float kSlideSpeed = 0.0011f;  // s per unit to the slide's foot
constexpr float kFlightPerPower = 600;
constexpr float kFlightRise = 60;
constexpr float kFlightEase = 0.5f;
constexpr float kCarpetY = 170;
const Vec2 kSlideFoot(507, 107);
const Vec2 kTurtleRest(843, 382);
const Vec2 kBackLegRest(780, 173);
const Vec2 kFrontLegRest(840, 89);
const Vec2 kSlideRest(467, 134);
constexpr float kSlideRestRotation = -38;
const Vec2 kPanTo(2100, 0);
constexpr float kPanLeg = 3.0f;
constexpr float kPanHold = 0.5f;
const LaunchRetry kRetry{2.0f, true};

// One piece of the world: sky and ground copies, added in table order.
struct WorldPiece {
    const char* file;
    Vec2 pos;
    Vec2 anchor;  // (-1, -1): the default
    bool unseen;  // scale 0
    bool flipped;
};

constexpr Vec2 kNoAnchor(-1, -1);

const WorldPiece kWorld[] = {
    {"MiniGame18_sky.png", {1024, 600}, {1, 0.5f}, true, false},
    {"MiniGame18_part.png", {512, 384}, kNoAnchor, false, false},
    {"MiniGame18_sky.png", {-1024, 600}, {1, 0.5f}, false, true},
    {"MiniGame18_part.png", {-512, 384}, kNoAnchor, false, true},
    {"MiniGame18_sky.png", {3072, 600}, {1, 0.5f}, false, true},
    {"MiniGame18_part.png", {-1533, 384}, kNoAnchor, false, false},
    {"MiniGame18_part.png", {-2548, 384}, kNoAnchor, false, true},
};

} // namespace

const MiniGameValues MiniGame18::Values = [] {
    MiniGameValues v;
    v.screenName = "Plumtuft : MiniGame18";
    v.topBar = {44, 0.9f};
    v.keyBack = KeyBackMode::MadeWhenDue;
    v.keyBackDelay = 1.0f;
    v.inputOnAtEnd = false;
    return v;
}();

Scene* MiniGame18::createScene()
{
    return MakeScene<MiniGame18>();
}

MiniGame18::~MiniGame18() = default;

void MiniGame18::update(float) {}

void MiniGame18::buildGame()
{
    buildWorld();
    buildArrow();
    BuildLaunchStars(this, Img_Star);
}

void MiniGame18::buildWorld()
{
    World_Layer = AddWorldLayer(this);
    for (const WorldPiece& piece : kWorld) {
        Sprite* sprite = createSprite(World_Layer, piece.file, piece.pos);
        // The marker (-1, -1) leaves the sprite's own anchor alone; setting it would push the
        // image far off its place.
        if (piece.anchor != kNoAnchor)
            sprite->setAnchorPoint(piece.anchor);
        if (piece.unseen)
            sprite->setScale(0);
        sprite->setFlippedX(piece.flipped);
    }
    Img_Carpet = createSprite(World_Layer, "MiniGame18_carpet.png", Vec2::ZERO);
    Img_Carpet->setScale(0.8f);
    placeCarpet();
    Img_Slide_Leg[0] = createSprite(World_Layer, "MiniGame18_3.png", kBackLegRest);
    Img_Slide_Leg[1] = createSprite(World_Layer, "MiniGame18_3.png", kFrontLegRest);
    // Anchored at the foot, a leg grows upward when its y scale changes.
    for (Sprite* leg : Img_Slide_Leg)
        leg->setAnchorPoint(Vec2(0.5f, 0));
    Img_Slide = createSprite(World_Layer, "MiniGame18_Slippper.png", kSlideRest);
    // The left end is the pivot: stretching and turning leave it at (467, 134).
    Img_Slide->setAnchorPoint(Vec2(0, 0.5f));
    Img_Slide->setRotation(kSlideRestRotation);
    buildTurtle();
    // The slide's front is drawn above the rest of the scene, the turtle included.
    Sprite* front = createSprite(Img_Slide, "MiniGame18_1.png", Vec2(253, 31));
    front->setGlobalZOrder(5);
}

void MiniGame18::buildTurtle()
{
    Turtle_Skeleton = createSkeletonAnimation(World_Layer, "Turtle.json", "Turtle.atlas", 1, kTurtleRest, 0);
    Turtle_Skeleton->setAnimation(1, "Idle_EB", true);
    Turtle_Skeleton->setScale(0.7f);
    Img_Speech = createSprite(Turtle_Skeleton, "Hospital_MV_Char_Popup.png", Vec2(48, 306));
    Img_Speech->setOpacity(0);
    Size bubble = Img_Speech->getContentSize();
    Lbl_Speech = Label::createWithSystemFont("WHEEE!", "Arial Rounded MT Bold", 45);
    Lbl_Speech->setPosition(Vec2(bubble.width / 2, bubble.height / 2 + 20));
    Lbl_Speech->setScale(0.7f);
    Lbl_Speech->setColor(Color3B(0, 105, 26));
    Lbl_Speech->setOpacity(0);
    Img_Speech->addChild(Lbl_Speech);
}

void MiniGame18::buildArrow()
{
    Img_Hint_Arrow = createSprite(this, "Common_ArrowIndication.png", Vec2(93, 442));
    Img_Hint_Arrow->setRotation(90);
    // The two moves cancel out, so the arrow sways without drifting, and the loop goes on while it
    // is hidden.
    Img_Hint_Arrow->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.3f, Vec2(-10, 0)), MoveBy::create(0.3f, Vec2(10, 0)), nullptr)));
}

// Draws x between -1300 and -700. Retry calls it again, so each flight needs a newly judged pull.
void MiniGame18::placeCarpet()
{
    Img_Carpet->setPosition(Vec2(-1300 + 600 * random01(), kCarpetY));
}

void MiniGame18::restSlide()
{
    Turtle_Skeleton->setPosition(kTurtleRest);
    Img_Slide_Leg[0]->setPosition(kBackLegRest);
    Img_Slide_Leg[1]->setPosition(kFrontLegRest);
    for (Sprite* leg : Img_Slide_Leg)
        leg->setScale(1);
    Img_Slide->setPosition(kSlideRest);
    Img_Slide->setScale(1);
    Img_Slide->setRotation(kSlideRestRotation);
}

bool MiniGame18::onTouchesBegan(Touch* touch, Event*)
{
    Touch_Pos = TouchInLayer(touch);
    if (Game_State != Ready)
        return true;
    Vec2 w = World_Layer->convertTouchToNodeSpace(touch);
    // The arrow is asked first and wins where it overlaps the turtle.
    if (!tapArrow(Touch_Pos))
        grabTurtle(w);
    return true;
}

bool MiniGame18::tapArrow(const Vec2& p)
{
    // A hidden node still has a bounding box, so visibility has to be tested too.
    if (!Img_Hint_Arrow->isVisible() || !boxHoldsPoint(Img_Hint_Arrow->getBoundingBox(), p))
        return false;
    Img_Hint_Arrow->setVisible(false);
    // Busy for the whole 3 + 0.5 + 3 = 6.5 s pan, so the turtle cannot be grabbed while the world
    // moves.
    Game_State = Busy;
    // The view glides to the far left of the world, where the carpet lies, and back.
    World_Layer->runAction(Sequence::create(MoveTo::create(kPanLeg, kPanTo), DelayTime::create(kPanHold),
                                            MoveTo::create(kPanLeg, Vec2::ZERO),
                                            CallFunc::create([this] { Game_State = Ready; }), nullptr));
    return true;
}

bool MiniGame18::grabTurtle(const Vec2& w)
{
    if (!boxHoldsPoint(Turtle_Skeleton->getBoundingBox(), w))
        return false;
    Img_Hint_Arrow->setVisible(false);
    Game_State = Dragging;
    return true;
}

void MiniGame18::onTouchesMoved(Touch* touch, Event*)
{
    Touch_Pos = TouchInLayer(touch);
    if (Game_State != Dragging) {
        Vec2 at = World_Layer->getPosition();
        log("Vec2(POSX*%.0f,POSY*%.0f)", at.x, at.y);
        return;
    }
    HideTopBarForDrag();
    stretchTo(World_Layer->convertTouchToNodeSpace(touch));
}

void MiniGame18::stretchTo(Vec2 w)
{
    // The limits keep the finger at least 128 right of and 101 above the slide's pivot, so the
    // slide cannot flip over. At that corner the angle is about -38.3, close to the resting -38.
    w.x = std::max(w.x, kGrabMinX);
    w.y = std::max(w.y, kGrabMinY);
    Turtle_Skeleton->setPosition(Vec2(w.x, w.y - kHeldBelowFinger));

    Sprite* front = Img_Slide_Leg[1];
    Sprite* back = Img_Slide_Leg[0];
    // The front foot's x is read before it is moved below, so the scale includes the sideways step
    // since the last move; after the move only the height would count.
    float legScale = front->getPosition().distance(w) / (front->getContentSize().height + kLegSlack);
    front->setScaleY(legScale);
    back->setScaleY(kBackLegShare * legScale);
    front->setPositionX(w.x);
    back->setPositionX(front->getPositionX() - kBackLegInset);

    Vec2 end = Img_Slide->getPosition();
    // Makes the slide span the distance from its pivot to the finger, less the part of the image
    // allowed for by kSlideSlack.
    Img_Slide->setScaleX(end.distance(w) / (Img_Slide->getContentSize().width - kSlideSlack));
    // Negated because setRotation turns clockwise. A finger at (767, 434) is 300 right and 300 up
    // from the pivot: the slide gets -45 and the turtle -45 + 20 = -25.
    float angle = -kDegreesPerRadian * std::atan2(w.y - end.y, w.x - end.x);
    Img_Slide->setRotation(angle);
    Turtle_Skeleton->setRotation(angle + kTurtleTilt);
}

void MiniGame18::onTouchesEnded(Touch* touch, Event* event)
{
    Ui_Layer->setVisible(true);
    MiniGameFrame::onTouchesEnded(touch, event);
    // A touch that began on the arrow or beside the turtle never reaches Dragging, so its release
    // launches nothing.
    if (Game_State == Dragging)
        launch();
}

void MiniGame18::launch()
{
    // The bubble and its label fade separately, since a node's opacity does not pass to its
    // children by default.
    for (Node* speech : {static_cast<Node*>(Img_Speech), static_cast<Node*>(Lbl_Speech)}) {
        speech->stopAllActions();
        speech->setOpacity(255);
        speech->runAction(FadeOut::create(1));
    }
    Game_State = Busy;
    float dist = Turtle_Skeleton->getPosition().distance(Img_Slide->getPosition());
    // The sum of both stretches is the launch power. Releasing without a drag still launches:
    // after restSlide both scales are 1, so the power is 2.
    float h = Img_Slide->getScaleX() + Img_Slide_Leg[1]->getScaleY();
    log("mainDist%f", h);

    Turtle_Skeleton->clearTracks();
    Turtle_Skeleton->setAnimation(1, "slipping_1", false);
    Turtle_Skeleton->addAnimation(1, "slipping_2_EB", true);
    PlayEffect("Turtle Slide.mp3");
    PlayEffect("Turtle Tap.mp3");

    // Time grows with distance, so the slide down has a constant speed: 400 units take 0.44 s.
    float toFoot = kSlideSpeed * dist;
    // Negative, as the flight goes left. Power 2 gives -1200 from the foot at x 507, landing at
    // -693; the carpet's centres from -700 to -1300 need about 2.01 to 3.01. The rise of 60 ends
    // at y 167, near the carpet's 170.
    float flight = -kFlightPerPower * h;
    Turtle_Skeleton->runAction(Sequence::create(
        MoveTo::create(toFoot, kSlideFoot),
        Spawn::create(RotateTo::create(0.1f, 0),
                      EaseIn::create(MoveBy::create(2 * h, Vec2(flight, kFlightRise)), kFlightEase), nullptr),
        nullptr));
    // Waits out the slide, then uses the same distance, duration and easing as the turtle so both
    // stay in step. Rate 0.5 means the square root of time: fast at first, with 71% covered at
    // half time.
    World_Layer->runAction(Sequence::create(DelayTime::create(toFoot),
                                            EaseIn::create(WorldFollowing(flight, 2 * h), kFlightEase),
                                            CallFunc::create([this] { land(); }), nullptr));
}

void MiniGame18::land()
{
    Turtle_Skeleton->clearTracks();
    PlayEffect("Turtle Ritch.mp3");
    // Judged from the turtle's position at the end of the flight, before anything puts it back.
    CheckLayer();
    Turtle_Skeleton->setAnimation(1, "slipping_3", false);
    Turtle_Skeleton->addAnimation(1, "Idle_EB", true);
    Turtle_Skeleton->stopAllActions();
    World_Layer->stopAllActions();
}

void MiniGame18::CheckLayer()
{
    bool onCarpet = boxHoldsPoint(Img_Carpet->getBoundingBox(), Turtle_Skeleton->getPosition());
    // Every flight is reset, the winning one included (the scene is left before it runs).
    JudgeLanding(this, Img_Star, Star_Count, onCarpet, kRetry, [this] { Retry(); }, [this] { ViewComplete(); });
}

void MiniGame18::Retry()
{
    Img_Hint_Arrow->setVisible(true);
    placeCarpet();
    // Input opens again here, which ends the Busy state set at launch. The world returns to zero
    // in the same call as the slide and turtle, so no frame shows them apart.
    Game_State = Ready;
    World_Layer->setPosition(Vec2::ZERO);
    // The turtle's rotation is not part of this reset; the flight has already turned it to 0.
    restSlide();
}

void MiniGame18::ViewComplete()
{
    ShowResultScreen(true);
}
