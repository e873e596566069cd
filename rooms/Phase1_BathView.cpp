/*
 * Builds the bathroom once in init and then runs it from three touch callbacks. A touch begin goes
 * down an ordered chain of hit tests, where some steps consume the touch and others act and let it
 * continue; moves drive the held tool, and the end sends the tool home and then tests where the
 * cat was left. Most state sits in the nodes themselves: sprite opacity marks busy props, the
 * cat's tag says whether it is free, at the table or on the toilet, and the cat layer's z tells
 * tub from room. Longer events such as the toilet visit are chained with timers and delayed
 * actions, so each stage must leave the tags and opacities that the next one tests.
 */
#include "rooms/Phase1_BathView.h"
#include "rooms/SoapBubbles.h"

#include <algorithm>
#include <vector>

#include "bridge/demoClass.h"
#include "common/TouchBinding.h"
#include "kitchen/FoodSelectionPopup.h"
#include "kitchen/FoodTableView.h"
#include "pet/Common_DirtView.h"
#include "pet/HUDLayer.h"
#include "pet/HintAnimation.h"
#include "pet/UILayer.h"
#include "rooms/BathView_HandWash.h"
#include "common/RoomLayers.h"

namespace {

// Hints are moved this far off the screen when done, not removed, so their pointers stay valid.
constexpr float kParked = 100000.0f;
constexpr float kHintLayerScale = 0.5f;
constexpr int kHandWashZ = 500;
constexpr int kFoodTableZ = 101;
constexpr int kShelfZ = 1000;
// The cat's tag is its occupation. The toilet and the tub accept only a cat tagged 100, and the
// idle timer starts only for a cat with another tag.
constexpr int kCatFreeTag = 100;
constexpr int kCatAtTableTag = 10;
constexpr int kCatOnToiletTag = 101;
// The cat layer's z drops to 1 in the tub and returns to 100 in the room; leaveTubByTouch tells
// the two apart by testing against 50.
constexpr int kCatTubZ = 1;
constexpr int kCatRoomZ = 100;
constexpr float kCatScale = 0.4f;
constexpr float kCatTubScale = 0.3f;
// Opacity doubles as a flag, because 254 and 255 look the same on screen. Code that fades one of
// these sprites also changes its state.
constexpr uint8_t kIdle = 255;
constexpr uint8_t kBusy = 254;
constexpr float kToolReturnSeconds = 0.3f;
// As long as the tool's flight home, so a tool cannot be grabbed in mid-air and have that point
// stored as its home.
constexpr float kToolReleaseLock = 0.3f;
constexpr float kHandWashCloseLock = 1.0f;
constexpr float kToiletVisitMinimum = 2.0f;
constexpr float kToiletMeterGain = 20.0f;
// Nineteen ticks are only counted and the twentieth acts, which makes 20 seconds at one tick a
// second.
constexpr int kSadTicks = 19;
// A tub exit by touch is refused at the right edge, where the shower hangs.
constexpr float kTubTouchMaxX = 940;
constexpr float kTubFloorExitY = 200;
constexpr int kBubbleImages = 3;

UserDefault* store()
{
    return UserDefault::getInstance();
}

// The returned id is the only handle for stopping the sound, so a caller that loops an effect must
// keep it.
unsigned playEffect(const char* file, bool loop = false)
{
    return SimpleAudioEngine::getInstance()->playEffect(file, loop, 1.0f, 0.0f, 1.0f);
}

void stopEffect(unsigned id)
{
    SimpleAudioEngine::getInstance()->stopEffect(id);
}

void tapButton()
{
    playEffect("Tap Button.mp3");
}

std::string bubbleImage()
{
    // The remainder is 0 to 2, so the names run from Bobble1.png to Bobble3.png.
    return getFormatedString("Bobble%d.png", 1 + int(randomU32() % kBubbleImages));
}

// The toilet visit's variants: the sound and the middle animation.
struct ToiletVariant {
    const char* sound;
    const char* animation;
};

// Starttoilet picks a row with a literal 4, so that number must change together with the rows
// here.
const ToiletVariant kToiletVariants[] = {
    {"Cat_Toilet_1.mp3", "Toilet_1"},
    {"Cat_Toilet_3.mp3", "Toilet_3"},
    {"Cat_Toilet_Newzpapper.mp3", "Toilet_Newzpapper"},
    {"Cat_Toilet_2.mp3", "Toilet_2"},
};

} // namespace

Scene* Phase1_BathView::createScene()
{
    return MakeScene<Phase1_BathView>();
}

Phase1_BathView::~Phase1_BathView() = default;

void Phase1_BathView::update(float) {}

void Phase1_BathView::onKeyReleased(EventKeyboard::KeyCode, Event*) {}

bool Phase1_BathView::init()
{
    if (!Layer::init())
        return false;
    // Each enter() logs the next number, from 1 after the promotion calls to 8 after the squeeze,
    // so the last number in the log shows how far init got.
    int step = 0;
    auto enter = [&step] { log("Enter====%d", ++step); };
    Which_Level = 1;
    GoogleAnalytics::sendScreen("Plumtuft : Phase1_BathView");
    demoClass::VANTUPromotion_ShowHomeScreenPopup(false);
    demoClass::VANTUPromotion_HideMoreButton();
    enter();
    // Fills the layer pointers. This must come before buildHints, which uses the three hints, and
    // before buildDrops, which hangs its sprites on the cat inside Hud_Layer.
    AddSharedLayers(this, {
        {&Hint_Toilet, 1},
        {&Hint_Basin, 1},
        {&Hint_Tub, 1},
        {&Hud_Layer, 100},
        {&Dirt_Layer, 99},
        {&Ui_Layer, 110},
    });
    enter();
    buildHints();
    Next_Bubble_Tag = kFirstBubbleTag;
    enter();
    buildProps();
    enter();
    buildDrops();
    enter();
    // The table picks bottle mode from Which_Level, set above.
    Food_Table = FoodTableView::create();
    addChild(Food_Table, kFoodTableZ);
    enter();
    EnableBackKeyAfter(1.0f);
    BindTouches(this, false, {[this] { return Held_Tool != kNoTool; }});
    enter();
    // Needs Img_Bg, so it can only run after buildProps.
    SqueezeRoom(this, Img_Bg, 1.26f);
    enter();
    return true;
}

void Phase1_BathView::buildHints()
{
    // isVisitedBathroom outlives the room: the basin and tub hints blink on the first visit, and
    // setting it to 1 keeps them from starting again.
    if (isVisitedBathroom == 0) {
        Hint_Basin->BlinkHint(Vec2(471, 359), 100000);
        Hint_Basin->Img_Indicator->setFlippedY(true);
        Hint_Basin->setScale(kHintLayerScale);
        Hint_Tub->BlinkHint(Vec2(1000, 415), 100000);
        Hint_Tub->setScale(kHintLayerScale);
        isVisitedBathroom = 1;
    }
    // PopupFlag 1 means the toilet is due. enterTub reads the same key and wants a value above 1,
    // so the tub refuses the cat while the flag stands at 1.
    if (store()->getIntegerForKey("PopupFlag") == 1) {
        Is_Toilet_Needed = true;
        Hint_Toilet->BlinkHint(Vec2(200, 579), 1000000);
        Hint_Toilet->setScale(kHintLayerScale);
    }
}

void Phase1_BathView::buildProps()
{
    const float sx = DesignScaleX(), sy = DesignScaleY();
    Img_Bg = Sprite::create("BathView_i-pad.png");
    Img_Bg->setPosition(Vec2(512 * sx, 384 * sy));
    Img_Bg->setScale(sx, sy);
    addChild(Img_Bg);

    const Vec2 bottom(0.5f, 1);
    // The props made before the two particle systems, in the order init makes them.
    const PropRow beforeParticles[] = {
        {&Img_Window, "Ph1_BathView_window.png", {249, 688}},
        {&Img_Shelf, "BathView_shelf.png", {85, 527}, PropEdge::Left},
        {&Img_Shampoo, "BathView_bottle.png", {62, 596}, PropEdge::Left},
        {&Img_Cleaning_Stand, "BathView_clining-stand.png", {146, 457}},
        {&Img_Toilet_Brush, "BathView_for-clining.png", {146, 468}, PropEdge::None, 0, 1, bottom},
        {&Img_Toilet, "BathView_toilet_toilet.png", {267, 421}},
        {&Img_Toilet_Front, "BathView_toilet_toilet-part-for-clining.png", {265, 366}, PropEdge::None, 2},
        {&Img_Flush_Chain, "BathView_toilet_flush-part.png", {351, 777}, PropEdge::None, 0, 1, bottom},
        {&Img_Tissue, "BathView_tissue-paper.png", {399, 419}},
        {&Img_Comb_Stand, "BathView_Brush-stand.png", {403, 542}},
        {&Img_Comb, "BathView_brush.png", {394, 557}, PropEdge::None, 0, 1, bottom},
        {&Img_Mirror, "BathView_wash_mirror.png", {509, 588}},
        {&Img_Basin, "BathView_wash_wash-basin.png", {504, 385}},
        {&Img_Sink_Item, "BathView_wash_item.png", {443, 494}},
        {&Img_Cupboard, "BathView_Doctor-Cupboard.png", {705, 633}},
        {&Img_Shower, "BathView_tub_shower.png", {883, 588}, PropEdge::None, 0, 1, {0.5f, 0.1f}},
        {&Img_Switch, "BathView_switchof.png", {156, 525}},
        {&Img_Dark, "Complete_PopupBg.png", {512, 384}, PropEdge::None, 101},
        {&Img_Towel, "BathView_tub_towel.png", {639, 485}},
        {&Img_Towel_Use, "BathView_tub_towel-use.png", {639, 485}},
        {&Img_Paper, "BathView_paper.png", {404, 393}},
        {&Img_Medicine, "BathView_Bottle_1.png", {701, 709}},
    };
    // The props made after them.
    const PropRow afterParticles[] = {
        {&Img_Tub_Back, "BathView_tub_back.png", {843, 302}},
        {&Img_Tub_Front, "BathView_tub_front.png", {861, 272}, PropEdge::None, 2},
        {&Img_Soap, "BathView_tub_shop.png", {972, 338}, PropEdge::None, 2},
        {&Img_Sink_Brush, "BathView_brush1.png", {972, 338}, PropEdge::None, 100},
    };
    // Among sprites of equal z, cocos2d-x draws the later child on top, so the order of the rows
    // and the place of the particle systems between the two tables decide what covers what.
    BuildProps(this, beforeParticles);

    Prtcl_Shower = ParticleSystemQuad::create("ShowerPart.plist");
    Prtcl_Shower->setPosition(Vec2::ZERO);
    // The water starts stopped; pickUp restarts it with resetSystem when the shower is taken.
    Prtcl_Shower->stopSystem();
    Prtcl_Shower->setScale(0.7f * sx, sy);
    addChild(Prtcl_Shower);
    Prtcl_Stink = AddParticle(this, "View_8_stinkParticles.plist", Vec2(261, 403), true, false, 0);

    BuildProps(this, afterParticles);

    // The few props that do not start as their row leaves them.
    Img_Flush_Chain->setOpacity(kIdle);
    Img_Dark->setOpacity(150);
    Img_Switch->setTexture("BathView_Switchon.png");
    // The room starts lit: the switch keeps opacity 255 and shows its "on" picture, so the dark
    // overlay has to be fully clear to agree with it.
    Img_Dark->setOpacity(0);
    Img_Towel_Use->setVisible(false);
    Img_Medicine->setScale(0);
    Img_Tub_Front->setPosition(Img_Tub_Front->getPosition() + Vec2(-10, 8));
    Img_Tub_Front->setScale(1.08f, sy + 0.1f);
    Img_Sink_Brush->setVisible(false);
}

// Gives the cat its water drops, which loop from the start but stay invisible until washCat
// finishes a wash. They are children of the skeleton, so they move and scale with it and their
// coordinates are in its own space.
void Phase1_BathView::buildDrops()
{
    auto somewhereOnTheCat = [] {
        float x = -130 + 380 * random01();
        float y = 450 + 310 * random01();
        return Vec2(x, y);
    };
    for (Sprite*& drop : Img_Drop) {
        drop = createSprite(cat(), "showerdrop.png", somewhereOnTheCat(), 100);
        // Anchored at the top centre, so a drop grows downwards from its starting point.
        drop->setAnchorPoint(Vec2(0.5f, 1));
        drop->setScale(0);
        drop->setVisible(false);
        // The first fall starts at the creation point and later ones start here. The random values
        // are drawn once per drop, so each drop repeats its own rhythm, for example 0.15 s
        // growing, 0.6 s falling and 0.2 s shrinking.
        Vec2 again = somewhereOnTheCat();
        float grow = 0.1f + 0.1f * random01();
        float fallTime = 0.5f + 0.3f * random01();
        float fall = -50 - 50 * random01();
        drop->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(grow, 1),
                                                               MoveBy::create(fallTime, Vec2(0, fall)),
                                                               ScaleTo::create(0.2f, 0), Place::create(again))));
    }
}


void Phase1_BathView::onEnterTransitionDidFinish()
{
    SceneBase::onEnterTransitionDidFinish();
    SwitchInputOnAtStart();
}

void Phase1_BathView::onExit()
{
    // A scene change through a transition stops no effect: the shower's loop would outlive the room.
    stopEffect(Tool_Sound_Id);
    Tool_Sound_Id = 0;
    SceneBase::onExit();
}

// ---- small helpers ---------------------------------------------------------------------

SkeletonAnimation* Phase1_BathView::cat() const
{
    return Hud_Layer->Cat_Skeleton;
}


// A node's bounding box is in its parent's space, so the point must be in that space too.
// Visibility and opacity play no part: a hidden sprite can still be hit.
bool Phase1_BathView::holds(Node* node, const Vec2& point) const
{
    return boxHoldsPoint(node->getBoundingBox(), point);
}


// Asks the cat layer for the animation's own length, so callers need only the name.
void Phase1_BathView::playCat(const std::string& name)
{
    Hud_Layer->RunAnimation(0, Hud_Layer->getAnimationDuration(name), name);
}

// ---- touch begin ---------------------------------------------------------------------------

bool Phase1_BathView::onTouchesBegan(Touch* touch, Event*)
{
    // Stored first because the steps below read Touch_Pos instead of taking the point as an
    // argument.
    Touch_Pos = TouchPoint(touch);
    if (topBarIsLeaving())
        return true;
    // Does not consume the touch: a cat lifted out of the tub still goes through the rest of the
    // chain.
    leaveTubByTouch();
    if (cleanDirt())
        return true;
    // Returning false leaves the touch unclaimed, so its moves and its end do not reach the room
    // while the hand wash is up.
    if (Is_HandWash_Open)
        return false;
    // A touch that gets this far stops the idle count; onTouchesEnded starts it again from zero if
    // the cat is not free.
    unschedule(schedule_selector(Phase1_BathView::is_Characte_Sad));
    // Remembers where the cat stood before this touch could drag it. finishToiletVisit puts it
    // back here.
    Cat_Home_Pos = cat()->getPosition();
    if (popShampooBubble())
        return true;
    pressShampoo();
    if (pickUpSinkBrush())
        return true;
    pullFlushChain();
    tapPaper();
    if (tapMedicine())
        return true;
    tapCupboard();
    tapLightSwitch();
    // The steps above may have acted without ending the chain, so the Held_Tool test is what lets
    // only the first matching tool be taken.
    if (Held_Tool == kNoTool && holds(Img_Comb, Touch_Pos))
        pickUp(kComb);
    tapMirror();
    if (Held_Tool == kNoTool && holds(Img_Soap, Touch_Pos))
        pickUp(kSoap);
    if (Held_Tool == kNoTool && holds(Img_Towel, Touch_Pos))
        pickUp(kTowel);
    tapBasin();
    // A held tool ends the chain here, so the toilet brush below needs no test of its own.
    if (tapShower() || Held_Tool != kNoTool)
        return true;
    if (holds(Img_Toilet_Brush, Touch_Pos))
        pickUp(kToiletBrush);
    return true;
}

// The top bar's hospital or mini-game button is pulsing on its way out of the room.
bool Phase1_BathView::topBarIsLeaving() const
{
    return Ui_Layer->Btn_Hospital->getNumberOfRunningActions() > 0 ||
           Ui_Layer->Btn_Mini->getNumberOfRunningActions() > 0;
}

// Frees the tub as soon as the cat in it is touched. With the tub back at opacity 255, enterTub
// can take the cat in again when this same touch ends over the tub.
void Phase1_BathView::leaveTubByTouch()
{
    if (!holds(cat(), Touch_Pos) || Hud_Layer->getLocalZOrder() >= 50 || Touch_Pos.x >= kTubTouchMaxX)
        return;
    log("MultiTAP.....");
    Hud_Layer->setDressup();
    Hud_Layer->setLocalZOrder(kCatRoomZ);
    Img_Tub_Back->setOpacity(kIdle);
    for (Sprite* drop : Img_Drop)
        drop->setVisible(false);
}

bool Phase1_BathView::cleanDirt()
{
    return Dirt_Layer && Dirt_Layer->CleanDirtAt(Touch_Pos);
}

bool Phase1_BathView::popShampooBubble()
{
    // The bubbles that still exist, in tag order (spent ones have left the room).
    std::vector<Sprite*> bubbles;
    for (Node* child : getChildren()) {
        // The tag range alone could match a child of another kind, so the cast keeps only sprites.
        if (child->getTag() >= kFirstBubbleTag && child->getTag() < Next_Bubble_Tag)
            if (auto* bubble = dynamic_cast<Sprite*>(child))
                bubbles.push_back(bubble);
    }
    // Children are kept in z order and bubbles get a random z, so sorting by tag is what makes the
    // oldest of several overlapping bubbles pop first.
    std::sort(bubbles.begin(), bubbles.end(), [](Node* a, Node* b) { return a->getTag() < b->getTag(); });
    for (Sprite* bubble : bubbles) {
        if (bubble->isVisible() && holds(bubble, Touch_Pos)) {
            // Cancels the flight, whose last steps would otherwise burst and remove the bubble a
            // second time.
            bubble->stopAllActions();
            // Must run before the removal, since the burst is made from the bubble while it is
            // still in the room.
            PopSoapBubble(this, bubble);
            bubble->removeFromParent();
            return true;
        }
    }
    return false;
}

// Blows a batch of bubbles, then ignores the bottle for two seconds. The touch goes on down the
// chain afterwards.
void Phase1_BathView::pressShampoo()
{
    if (!holds(Img_Shampoo, Touch_Pos) || Img_Shampoo->getOpacity() != kIdle)
        return;
    tapButton();
    Img_Shampoo->setOpacity(kBusy);
    Img_Shampoo->setTexture("BathView_Bottle-press.png");
    Sprite* bottle = Img_Shampoo;
    // The action runs on the bottle itself, so the captured pointer is alive whenever the callback
    // fires.
    bottle->runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create([bottle] {
                                           bottle->setOpacity(kIdle);
                                           bottle->setTexture("BathView_bottle.png");
                                       })));
    int made = 0;
    int enough = 0;
    do {
        makeShampooBubble();
        ++made;
        // The limit is redrawn on each pass as 19 to 24. At 19 bubbles the loop stops one time in
        // six, at 20 two times in six, and at 24 it must stop, so a press makes 19 to 24 with the
        // low counts more likely.
        enough = 19 + int(randomU32() % 6);
    } while (made < enough);
}

bool Phase1_BathView::pickUpSinkBrush()
{
    if (Held_Tool != kNoTool || !holds(Img_Sink_Item, Touch_Pos))
        return false;
    pickUp(kSinkBrush);
    return true;
}

void Phase1_BathView::pullFlushChain()
{
    if (!holds(Img_Flush_Chain, Touch_Pos) || Img_Flush_Chain->getOpacity() != kIdle)
        return;
    // Set by Starttoilet and cleared here, so the cat cheers only for the first flush after a
    // visit.
    if (Is_Toilet_Used) {
        Is_Toilet_Used = false;
        playCat("Happy_1");
    }
    Prtcl_Stink->stopSystem();
    playEffect("Toilet Flush.mp3");
    Img_Flush_Chain->setOpacity(kBusy);
    // Serves as a 1.2 s timer: between 254 and 255 the fade's value is cut to a whole number, so
    // it stays 254 until the end and then reads idle.
    Img_Flush_Chain->runAction(FadeIn::create(1.2f));
    // The two moves cancel out, so the chain ends where it began, and their 0.2 s and 1.0 s match
    // the cool-down above.
    Img_Flush_Chain->runAction(Sequence::create(MoveBy::create(0.2f, Vec2(3, -10)), MoveBy::create(1.0f, Vec2(-3, 10))));
    tapButton();
}

void Phase1_BathView::tapPaper()
{
    if (!holds(Img_Paper, Touch_Pos) || Img_Paper->getOpacity() != kIdle)
        return;
    tapButton();
    Img_Paper->setOpacity(kBusy);
    float dx = -30 + 60 * random01();
    float dy = -50 - 50 * random01();
    // The sheet falls, fades and is put back hidden. The closing FadeIn restores opacity 255,
    // which re-arms the tap, and Show makes the sheet visible when the next run begins.
    Img_Paper->runAction(Sequence::create(Show::create(), MoveBy::create(0.5f, Vec2(dx, dy)), FadeOut::create(0.3f),
                                          Hide::create(), Place::create(Vec2(404, 393)), FadeIn::create(0)));
}

// At scale 0 (cupboard shut) the bottle has an empty box and is never hit.
bool Phase1_BathView::tapMedicine()
{
    if (!holds(Img_Medicine, Touch_Pos))
        return false;
    // Tapping again during the wait does not queue a second opening, because the scheduler keeps
    // one timer for this selector.
    scheduleOnce(schedule_selector(Phase1_BathView::ShowTable), 1.0f);
    return true;
}

void Phase1_BathView::ShowTable(float)
{
    Food_Table->OpenShelf(kShelfZ);
}

// Opening calls the cat to the table and closing frees it. It is refused while the cat is in the
// tub, since character_At_Table would move the cat away with the tub still marked as occupied.
void Phase1_BathView::tapCupboard()
{
    if (!holds(Img_Cupboard, Touch_Pos) || Img_Tub_Back->getOpacity() == kBusy)
        return;
    tapButton();
    if (Img_Cupboard->getOpacity() == kIdle) {
        Img_Cupboard->setOpacity(kBusy);
        Img_Cupboard->setTexture("BathView_Doctor-Cupboard-open.png");
        Img_Medicine->stopAllActions();
        Img_Medicine->runAction(EaseBackOut::create(ScaleTo::create(0.5f, 0.5f)));
        character_At_Table();
        Food_Table->showFoodTable();
    } else {
        // The growing action may still be running; left alone it would scale the bottle up again
        // after it is set to 0.
        Img_Medicine->stopAllActions();
        Img_Medicine->setScale(0);
        Img_Cupboard->setOpacity(kIdle);
        Img_Cupboard->setTexture("BathView_Doctor-Cupboard.png");
        Food_Table->hideFoodTable();
        character_Normal();
    }
}

void Phase1_BathView::tapLightSwitch()
{
    if (!holds(Img_Switch, Touch_Pos))
        return;
    tapButton();
    bool odd = (randomU32() & 1) != 0;
    // Opacity 255 means the light is on, so this branch turns it off; the same random bit picks
    // one of two reactions in either branch.
    if (Img_Switch->getOpacity() == kIdle) {
        Img_Switch->setOpacity(kBusy);
        Img_Switch->setTexture("BathView_switchof.png");
        Img_Dark->setOpacity(255);
        playCat(odd ? "Angry_3" : "Angry_Look_Around");
    } else {
        Img_Switch->setOpacity(kIdle);
        Img_Switch->setTexture("BathView_Switchon.png");
        Img_Dark->setOpacity(0);
        playCat(odd ? "Hi" : "Bath_Idle_Eye_Close");
    }
}

void Phase1_BathView::tapMirror()
{
    if (!holds(Img_Mirror, Touch_Pos) || Img_Mirror->getOpacity() != kIdle)
        return;
    Img_Mirror->setOpacity(kBusy);
    Img_Mirror->runAction(FadeIn::create(1.2f));
    tapButton();
}

// The cat may stand in front of the basin, so a touch on both is left to the cat.
void Phase1_BathView::tapBasin()
{
    if (holds(Img_Basin, Touch_Pos) && !holds(cat(), Touch_Pos) && Held_Tool == kNoTool)
        OpenHandWash();
}

void Phase1_BathView::OpenHandWash()
{
    Hint_Basin->setPosition(Vec2(kParked, kParked));
    Is_HandWash_Open = true;
    tapButton();
    // The popup removes itself when it closes; the room keeps no pointer to it.
    addChild(BathView_HandWash::create(), kHandWashZ);
}

// Returns true for a hit even when another tool is held, so the touch ends here either way.
bool Phase1_BathView::tapShower()
{
    if (!holds(Img_Shower, Touch_Pos))
        return false;
    if (Held_Tool == kNoTool)
        pickUp(kShower);
    return true;
}

void Phase1_BathView::HandWahsClose()
{
    LockInput(kHandWashCloseLock);
    // The flag clears at 0.5 s and input returns at 1 s, so the first touch accepted afterwards
    // already finds the room open.
    runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] { Is_HandWash_Open = false; })));
}

// ---- tools -----------------------------------------------------------------------------------

void Phase1_BathView::pickUp(Tool tool)
{
    // Has to run before the sprite is moved or raised, or the finger's position would be stored as
    // its home.
    auto takeHome = [this](Sprite* sprite) {
        Tool_Home_Pos = sprite->getPosition();
        Tool_Home_Z = sprite->getLocalZOrder();
    };
    Held_Tool = tool;
    switch (tool) {
    case kToiletBrush:
        tapButton();
        takeHome(Img_Toilet_Brush);
        Img_Toilet_Brush->setLocalZOrder(100);
        Img_Toilet_Brush->setPosition(Touch_Pos);
        break;
    case kComb:
        takeHome(Img_Comb);
        Img_Comb->setPosition(Touch_Pos);
        Img_Comb->setLocalZOrder(101);
        Img_Comb->setTexture("BathView_combUse.png");
        tapButton();
        break;
    case kSoap:
        tapButton();
        takeHome(Img_Soap);
        Img_Soap->setPosition(Touch_Pos);
        Img_Soap->setLocalZOrder(101);
        break;
    case kTowel:
        tapButton();
        // The towel on the rail only changes to its empty picture; a separate sprite,
        // Img_Towel_Use, follows the finger.
        Img_Towel->setTexture("BathView_towel-empty.png");
        takeHome(Img_Towel_Use);
        Img_Towel_Use->setPosition(Touch_Pos);
        Img_Towel_Use->setLocalZOrder(101);
        Img_Towel_Use->setVisible(true);
        break;
    case kShower:
        stopEffect(Tool_Sound_Id);
        Tool_Sound_Id = playEffect("Shower.mp3", true);
        tapButton();
        Prtcl_Shower->resetSystem();
        takeHome(Img_Shower);
        // Read before the shower's own z is lowered on the next line. A shower resting at z 0 puts
        // the water at 100000; the release restores the resting z, so the value does not grow with
        // each use.
        Prtcl_Shower->setLocalZOrder(Img_Shower->getLocalZOrder() + 100000);
        Img_Shower->setLocalZOrder(1);
        // Places the shower and its water at once; true means that merely picking it up does not
        // wash the cat.
        moveShower(true);
        break;
    case kSinkBrush:
        Img_Sink_Item->setTexture("BathView_Sink-Brush.png");
        tapButton();
        // The loose brush goes back to its holder, so the home is the holder's position and not
        // that of the hidden brush.
        Tool_Home_Pos = Img_Sink_Item->getPosition();
        Img_Sink_Brush->setVisible(true);
        Img_Sink_Brush->setLocalZOrder(100);
        Img_Sink_Brush->setPosition(Touch_Pos - Vec2(40, 40));
        break;
    case kNoTool:
        break;
    }
}

void Phase1_BathView::onTouchesMoved(Touch* touch, Event*)
{
    Touch_Pos = TouchPoint(touch);
    carryTool();
}

// Called for each move. With no tool held it does nothing, so dragging the cat is not handled
// here.
void Phase1_BathView::carryTool()
{
    switch (Held_Tool) {
    case kToiletBrush: scrubToilet(); break;
    case kComb: brushCat(); break;
    case kSoap: latherCat(); break;
    case kTowel: Img_Towel_Use->setPosition(Touch_Pos + Vec2(0, 80)); break;
    case kShower: moveShower(false); break;
    case kSinkBrush: Img_Sink_Brush->setPosition(Touch_Pos - Vec2(40, 40)); break;
    default: break;
    }
}

void Phase1_BathView::releaseTool()
{
    // The home position is copied into the action, and the resting z returns only on arrival, so
    // the tool keeps its carried z on the way.
    auto goHome = [this](Sprite* sprite, FiniteTimeAction* atHome) {
        sprite->runAction(Sequence::create(MoveTo::create(kToolReturnSeconds, Tool_Home_Pos),
                                           ZorderLocal::create(unsigned(Tool_Home_Z)), atHome));
    };
    switch (Held_Tool) {
    case kToiletBrush:
        // scrubToilet may have left the brush at z 1, so it is raised again for the flight back.
        Img_Toilet_Brush->setLocalZOrder(100);
        goHome(Img_Toilet_Brush, nullptr);
        break;
    case kComb:
        Img_Comb->setTexture("BathView_brush.png");
        goHome(Img_Comb, nullptr);
        break;
    case kSoap:
        goHome(Img_Soap, nullptr);
        break;
    case kTowel: {
        Sprite* towel = Img_Towel;
        // The rail shows the full towel only after the carried one has arrived and been hidden, so
        // the two are not seen together.
        goHome(Img_Towel_Use, Sequence::create(Hide::create(), CallFunc::create([towel] {
                                                   towel->setTexture("BathView_tub_towel.png");
                                               })));
        break;
    }
    case kShower:
        Prtcl_Shower->stopSystem();
        goHome(Img_Shower, nullptr);
        break;
    case kSinkBrush: {
        Sprite* holder = Img_Sink_Item;
        goHome(Img_Sink_Brush, Sequence::create(Hide::create(), CallFunc::create([holder] {
                                                    holder->setTexture("BathView_wash_item.png");
                                                })));
        break;
    }
    default:
        break;
    }
}

void Phase1_BathView::scrubToilet()
{
    Img_Toilet_Brush->setPosition(Touch_Pos);
    // The brush was just set to the finger's position, so this tests the finger before the brush
    // is snapped into the bowl.
    if (!holds(Img_Toilet, Img_Toilet_Brush->getPosition()))
        return;
    // An empty delay on the brush acts as a timer, so the scrubbing sound starts at most once a
    // second however many moves arrive.
    if (Img_Toilet_Brush->getNumberOfRunningActions() == 0) {
        Img_Toilet_Brush->runAction(DelayTime::create(1.0f));
        stopEffect(Tool_Sound_Id);
        Tool_Sound_Id = playEffect("Toilet Cleaning Brush.mp3");
    }
    float x = Touch_Pos.x < 210 ? 230 : Touch_Pos.x > 290 ? 290 : Touch_Pos.x;
    Img_Toilet_Brush->setPosition(Vec2(x, Img_Toilet_Front->getPositionY() + 90));
    Img_Toilet_Brush->setLocalZOrder(1);
}

void Phase1_BathView::brushCat()
{
    Img_Comb->setPosition(Touch_Pos + Vec2(-80, 40));
    // Strokes count only on the cat, to the right of its position, and when the comb is idle. The
    // 0.2 s fade below sets the pace, so quick moves give at most about five strokes a second.
    if (!holds(cat(), Touch_Pos) || Touch_Pos.x <= cat()->getPositionX() || Img_Comb->getOpacity() != kIdle)
        return;
    stopEffect(Tool_Sound_Id);
    Tool_Sound_Id = playEffect("Towel.mp3");
    AddParticle(this, "nailPieces.plist", Touch_Pos + Vec2(-100, 10), false, true, 100);
    Img_Comb->setOpacity(kBusy);
    Img_Comb->runAction(FadeIn::create(0.2f));
}

// Tests the soap's position, 40 above the finger, so the finger can be just below the cat and
// still lather it. The sound is held back by a 0.56 s delay, but a bubble is made on every move
// over the cat.
void Phase1_BathView::latherCat()
{
    Img_Soap->setPosition(Touch_Pos + Vec2(0, 40));
    if (!holds(cat(), Img_Soap->getPosition()))
        return;
    if (Img_Soap->getNumberOfRunningActions() == 0) {
        Img_Soap->runAction(DelayTime::create(0.56f));
        Tool_Sound_Id = playEffect("Soap rub.mp3");
    }
    makeSoapBubble(Img_Soap->getPosition());
}

void Phase1_BathView::moveShower(bool atPickUp)
{
    // Keeps the shower over the tub side: a finger at (600, 300) puts the head at (730, 475) and
    // the water at (730, 455).
    Vec2 at(std::max(Touch_Pos.x, 730.0f), std::max(Touch_Pos.y, 475.0f));
    Prtcl_Shower->setPosition(at - Vec2(0, 20));
    Img_Shower->setPosition(at);
    // The tub reads 254 while the cat is in it, so moving the shower over an empty tub only sprays
    // water.
    if (!atPickUp && Img_Tub_Back->getOpacity() == kBusy)
        washCat();
}

void Phase1_BathView::washCat()
{
    // A delay as long as the animation runs on the tub as a timer, so the cat's enjoyment is not
    // restarted by every move.
    if (Img_Tub_Back->getNumberOfRunningActions() == 0) {
        Img_Tub_Back->runAction(DelayTime::create(Hud_Layer->getAnimationDuration("Bath_Enjoy_3")));
        playCat("Bath_Enjoy_3");
    }
    Slot* dirt = cat()->findSlot("Dirt");
    if (!dirt)
        return;
    // A reference into the slot's colour, so the changes below show on the skeleton directly.
    float& alpha = dirt->getColor().a;
    // Each move takes 0.1 off the dirt. From 0.55, five moves leave about 0.05, and the sixth
    // falls through, stores the cat as bathed, clears the slot and shows the drops.
    if (alpha > 0.1f) {
        alpha -= 0.1f;
        return;
    }
    store()->setBoolForKey("IsBath", false);
    // Written out at once, so the bath is still remembered if the app is closed right after.
    store()->flush();
    alpha = 0;
    for (Sprite* drop : Img_Drop)
        drop->setVisible(true);
}

// ---- touch end -----------------------------------------------------------------------------

void Phase1_BathView::onTouchesEnded(Touch* touch, Event*)
{
    Touch_Pos = TouchPoint(touch);
    stopEffect(Tool_Sound_Id);
    if (Held_Tool != kNoTool) {
        releaseTool();
        Held_Tool = kNoTool;
        // Covers the tool's flight home; see kToolReleaseLock.
        LockInput(kToolReleaseLock);
    }
    // Runs before the toilet test, while a cat just dropped there is still tagged free, so no idle
    // count starts during the visit.
    renewIdleTimer();
    dropOnToilet();
    // Stops here on success, since a release below y 200 would otherwise take the cat straight out
    // of the tub again.
    if (enterTub())
        return;
    leaveTubAtFloor();
    log("Vec2(POSX*%.0f,POSY*%.0f)", Touch_Pos.x, Touch_Pos.y);
}

void Phase1_BathView::renewIdleTimer()
{
    if (cat()->getTag() == kCatFreeTag)
        return;
    Sad_Count = 0;
    schedule(schedule_selector(Phase1_BathView::is_Characte_Sad), 1.0f);
}

void Phase1_BathView::is_Characte_Sad(float)
{
    if (Sad_Count < kSadTicks) {
        // The count restarts at each release, so it measures the time since the last touch ended.
        ++Sad_Count;
        return;
    }
    cat()->stopAllActions();
    cat()->clearTracks();
    Hud_Layer->setCurrentState("sad");
    Sad_Count = 0;
    // Fires once per wait; the next touch end schedules it again if the cat is still not free.
    unschedule(schedule_selector(Phase1_BathView::is_Characte_Sad));
}

// Uses the cat's own position, not the finger's, and starts the visit only when one is due.
bool Phase1_BathView::dropOnToilet()
{
    if (!holds(Img_Toilet_Front, cat()->getPosition()) || !Is_Toilet_Needed || cat()->getTag() != kCatFreeTag)
        return false;
    Hint_Toilet->setPosition(Vec2(kParked, kParked));
    // Turns off the whole event dispatcher, and finishToiletVisit turns it back on. A change to
    // the visit must keep that last step reachable.
    getEventDispatcher()->setEnabled(false);
    cat()->setOpacity(kBusy);
    Is_Toilet_Needed = false;
    Hud_Layer->HidePopup();
    // No longer free, so enterTub, which runs next in the same touch end, refuses the cat.
    cat()->setTag(kCatOnToiletTag);
    scheduleOnce(schedule_selector(Phase1_BathView::Starttoilet), 0.3f);
    return true;
}

void Phase1_BathView::Starttoilet(float)
{
    Is_Toilet_Needed = false;
    Is_Toilet_Used = true;
    Hud_Layer->ChangePopup();

    SkeletonAnimation* cat = this->cat();
    cat->stopAllActions();
    cat->setScale(kCatTubScale);
    cat->setPosition(Vec2(295, 386));
    cat->setOpacity(kBusy);
    cat->clearTracks();

    const ToiletVariant& variant = kToiletVariants[randomU32() % 4];
    playEffect(variant.sound);
    const char* const visit[] = {"Toilet_Idle_EB", variant.animation, "Toilet_Happy_EB"};
    // The first animation replaces what is on track 1 and the other two queue behind it, each
    // starting when the one before ends.
    cat->setAnimation(1, visit[0], false);
    cat->addAnimation(1, visit[1], false, 0);
    cat->addAnimation(1, visit[2], false, 0);
    float seconds = 0;
    for (const char* name : visit)
        seconds += Hud_Layer->getAnimationDuration(name);
    // The end is timed from the summed lengths, with a floor of 2 s: clips of 0.5, 0.8 and 0.3 s
    // add up to 1.6 s, so the room waits 2 s.
    runAction(Sequence::create(DelayTime::create(std::max(seconds, kToiletVisitMinimum)),
                               CallFunc::create([this] { finishToiletVisit(); })));
}

void Phase1_BathView::finishToiletVisit()
{
    Ui_Layer->AddMainProgress(kToiletMeterGain);
    Ui_Layer->AddLevelProgress(kToiletMeterGain, Which_Level);
    cat()->setOpacity(kIdle);
    cat()->setTag(kCatFreeTag);
    getEventDispatcher()->setEnabled(true);
    cat()->setPosition(Cat_Home_Pos);
    // The smell lasts until the flush chain is pulled.
    Prtcl_Stink->resetSystem();
    cat()->setScale(kCatScale);
}

// Takes the cat in only if it is free, the tub is empty, no toilet visit is due and PopupFlag is
// above 1. A key that was never stored reads as 0, so it also keeps the tub closed.
bool Phase1_BathView::enterTub()
{
    if (!holds(Img_Tub_Back, cat()->getPosition()) || Is_Toilet_Needed || Img_Tub_Back->getOpacity() != kIdle ||
        cat()->getTag() != kCatFreeTag || store()->getIntegerForKey("PopupFlag") <= 1)
        return false;
    Hint_Tub->setPosition(Vec2(kParked, kParked));
    cat()->stopAllActions();
    Hud_Layer->Img_Popup->setOpacity(kBusy);
    Img_Tub_Back->setOpacity(kBusy);
    Hud_Layer->setCurrentState("Cloth_View_Idel");
    Hud_Layer->HidePopup();
    // Lowers the whole cat layer, which also lets leaveTubByTouch recognise a bathing cat.
    Hud_Layer->setLocalZOrder(kCatTubZ);
    cat()->setScale(kCatTubScale);
    cat()->setPosition(Vec2(870, 250));
    Hud_Layer->HideDressup();
    // Shown after HideDressup so that the call cannot hide the eyes again.
    ShowSlot(cat(), "Dressup/Eye/1");
    ShowSlot(cat(), "Dressup/Eye/1_2");
    return true;
}

// Handles a release near the floor while the tub still counts as occupied, for instance when the
// touch began beside the cat and so skipped leaveTubByTouch. The cat lands at the finger's x on
// the floor line.
bool Phase1_BathView::leaveTubAtFloor()
{
    if (Touch_Pos.y >= kTubFloorExitY || Img_Tub_Back->getOpacity() != kBusy)
        return false;
    Hud_Layer->Touch_State = 0;
    cat()->setScale(kCatScale);
    Hud_Layer->setDressup();
    Hud_Layer->setLocalZOrder(kCatRoomZ);
    Img_Tub_Back->setOpacity(kIdle);
    cat()->setPosition(Vec2(Touch_Pos.x, Hud_Layer->Floor_Y));
    return true;
}

// Tag 10 keeps the cat out of the toilet and the tub while the cupboard is open, and lets the idle
// timer run.
void Phase1_BathView::character_At_Table()
{
    SkeletonAnimation* cat = this->cat();
    cat->stopAllActions();
    cat->setOpacity(kIdle);
    cat->clearTracks();
    cat->setTag(kCatAtTableTag);
    cat->setPositionX(500);
    cat->setScaleX(kCatScale);
    Hud_Layer->setCurrentState("Idel_Kitchen");
}

// Undoes the table tag, so the toilet and tub tests accept the cat again and the idle timer no
// longer starts.
void Phase1_BathView::character_Normal()
{
    SkeletonAnimation* cat = this->cat();
    cat->stopAllActions();
    cat->clearTracks();
    cat->setTag(kCatFreeTag);
    Hud_Layer->setCurrentState("idel");
}

// ---- bubbles ---------------------------------------------------------------------------------

void Phase1_BathView::makeShampooBubble()
{
    std::string image = bubbleImage();
    int z = int(randomU32() % 6);
    Sprite* bubble = createSprite(this, image, Vec2(116.0f - float(I5_Width), 624), z);
    // Counts up and is not reused, which gives popShampooBubble both its range and its order of
    // age.
    bubble->setTag(Next_Bubble_Tag++);
    bubble->setOpacity(200);
    bubble->setScale(0);
    float seconds = 2 + 4 * random01();
    float wait = 0.1f + 1.9f * random01();
    float first = 0.2f * random01();
    float x = 512 + 512 * random01();
    float y = 300 + 400 * random01();
    float last = 0.5f + 0.5f * random01();
    bubble->runAction(Sequence::create(
        DelayTime::create(wait), ScaleTo::create(0, first),
        Spawn::create(EaseSineOut::create(MoveTo::create(seconds, Vec2(x, y))),
                      EaseSineOut::create(ScaleTo::create(seconds, last))),
        CallFunc::create([this, bubble] { PopSoapBubble(this, bubble); }), RemoveSelf::create()));
}

// Puts the bubble at the cat layer's current z, so the lather stays level with the cat: 1 in the
// tub, 100 in the room.
void Phase1_BathView::makeSoapBubble(const Vec2& at)
{
    std::string image = bubbleImage();
    AddDriftingSoapBubble(this, image, at, Hud_Layer->getLocalZOrder());
}
