/*
 * Runs the title scene: background, animated cat, buttons, and passing clouds and birds. init
 * builds the nodes, gives them opening actions that last about 4 s, and then starts the listeners
 * and timers. Taps go through onTouchesBegan, which tests the nodes in a fixed order and calls one
 * handler. A running action doubles as a lock: the cat answers only while it has none itself, the
 * title only while the layer has none. The globals music and effects hold the switch states, and
 * the toggle handlers carry them over to the volumes and button pictures.
 */
#include "app/MainScreen.h"
#include "common/TouchBinding.h"

#include "app/LanguageSelection.h"
#include "app/LevelScreen.h"
#include "bridge/demoClass.h"
#include "pet/MoreAppBTNCommon.h"
#include "platform/application.h"

namespace {

constexpr float kFarAway = 100000;

// Played in exactly this order; RandomAnimation appends the whole list each time, so the nine
// entries repeat as one cycle.
const std::vector<std::string> kIdlePlaylist = {"Normal_Idle_EB", "Normal_Idle", "Normal_Idle_EB",
                                                "Happy_1",        "Normal_Idle", "Normal_Idle_EB",
                                                "Hi",             "Normal_Idle", "Normal_Idle_EB"};

void playEffect(const char* file)
{
    SimpleAudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

// A pause, a turn to `angle` and back over `half` s each, for ever.
Action* turnLoop(float pause, float angle, float half)
{
    return RepeatForever::create(Sequence::create(DelayTime::create(pause), RotateTo::create(half, angle),
                                                  RotateTo::create(half, 0), nullptr));
}

// A pause of 3 + 2U s, a turn to 20 degrees and back over 0.5 s each.
Action* wobbleA()
{
    return turnLoop(3 + 2 * random01(), 20, 0.5f);
}

// A pause of 3 + 2U s, a turn to 20U' - 10 degrees and back over 0.3 s each (U before U').
Action* wobbleB()
{
    // Two separate statements fix the order of the random draws; as arguments of one call, C++
    // would leave their order open.
    const float pause = 3 + 2 * random01();
    const float angle = 20 * random01() - 10;
    return turnLoop(pause, angle, 0.3f);
}

// The four skews add up to 0 on both axes (-0.4 + 0.4 + 0.4 - 0.4), so the node is upright again
// after each 1.8 s round and does not drift.
Action* skewLoop()
{
    return RepeatForever::create(Sequence::create(DelayTime::create(1), SkewBy::create(0.2f, -0.4f, 0.4f),
                                                  SkewBy::create(0.2f, 0.4f, -0.4f), SkewBy::create(0.2f, 0.4f, -0.4f),
                                                  SkewBy::create(0.2f, -0.4f, 0.4f), nullptr));
}

// One round takes 60 s: three flights and three rests of 10 s each, with turns of 0 s that happen
// at once. The targets are absolute, so the first round starts from where the butterfly was placed
// and later rounds start from (922, 452).
Action* butterflyRoute()
{
    return RepeatForever::create(Sequence::create(
        MoveTo::create(10, Vec2(102, 465)), DelayTime::create(10), RotateTo::create(0, 30),
        MoveTo::create(10, Vec2(448, 700)), DelayTime::create(10), RotateTo::create(0, 90),
        MoveTo::create(10, Vec2(922, 452)), RotateTo::create(0, 90), DelayTime::create(10), RotateTo::create(0, 0),
        nullptr));
}

// After `delay` s a bounce-in-out scale to (1, 1) over 1 s.
Action* bounceBackToFullWidth(float delay)
{
    // Both axes end at 1, which also undoes the narrowing of 0.15 that init gives the play and
    // music buttons when isIphone5 is set.
    return Sequence::create(DelayTime::create(delay), EaseBounceInOut::create(ScaleTo::create(1, 1, 1)), nullptr);
}

} // namespace

Scene* MainScreen::createScene()
{
    return MakeScene<MainScreen>();
}

MainScreen::~MainScreen()
{
    Idle_Playlist.clear();
    // Balances the retain in init; the pointer is still null when init stopped before reaching it.
    if (Bird_Animation)
        Bird_Animation->release();
}

void MainScreen::update(float) {}

bool MainScreen::init()
{
    if (!Layer::init())
        return false;
    GoogleAnalytics::sendScreen("Plumtuft : MainScreen");
    demoClass::VANTUPromotion_ShowHomeScreenPopup(false);
    demoClass::VANTUPromotion_HideMoreButton();

    // The music and the host's buttons wait 0.5 s, while the two calls above hide those buttons at
    // once. Like every action run on the layer itself, this one also holds back the title's tap.
    runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([] {
                                   SimpleAudioEngine::getInstance()->playBackgroundMusic("Level Screen.mp3", true);
                                   demoClass::VANTUPromotion_ShowMoreButton();
                                   demoClass::VANTUPromotion_ShowHomeScreenPopup(true);
                               }),
                               nullptr));

    // Read by the language popup, which shows the home-screen promotion on closing only when this
    // is set.
    isMainScreen = true;
    log("====%d", I5_Width);

    // The nodes must exist before the later steps use them: dressCat changes the slots of the
    // skeleton made by buildCat, and runOpeningActions animates the buttons made by buildSprites.
    buildSprites();
    buildCat();
    buildButterflies();
    buildBee();
    dressCat();
    runOpeningActions();

    Idle_Playlist = kIdlePlaylist;
    std::vector<std::string> birdFrames;
    for (int i = 1; i <= 9; ++i)
        birdFrames.push_back(getFormatedString("MainScreen_Bird_%d.png", i));
    Bird_Animation = FrameAnimation::createWithFiles(birdFrames, 0.05f);
    // Each new bird uses this animation for as long as the screen lives, so the screen keeps its
    // own reference. It must be ready before the first AddBird call below.
    Bird_Animation->retain();

    listen();

    // The direct call gives a cloud at once; the timer alone would bring the first one only after
    // 6 s. The bird below works the same way.
    GenerateCloudAnimation(0);
    schedule(schedule_selector(MainScreen::GenerateCloudAnimation), 6);
    AddBird(0);
    schedule(schedule_selector(MainScreen::AddBird), 10);
    // Without an interval this runs every frame, so the cat's queue is refilled in time.
    schedule(schedule_selector(MainScreen::RandomAnimation));
    scheduleOnce(schedule_selector(MainScreen::Start_Vocal), 0.5f);
    if (isIphone5) {
        Btn_Play->setScaleX(Btn_Play->getScaleX() - 0.15f);
        Btn_Music->setScaleX(Btn_Music->getScaleX() - 0.15f);
        // The layer later shrinks to 0.8 of its width, and 1.25 * 0.8 = 1, so the background ends
        // at its natural width.
        Img_Bg->setScaleX(1.25f);
    }

    addPrivacyLink();
    addMoreAppsButton();
    return true;
}

void MainScreen::buildSprites()
{
    const Size win = Director::getInstance()->getWinSize();
    // Each row names the member to fill by its address, so the pointers can be used right after
    // BuildProps. The pictures of the two sound buttons follow the switches, which may have been
    // turned off on an earlier visit.
    const PropRow rows[] = {
        {&Img_Bg, "MainScreen_Bg_Ipad.png", {win.width / 2, win.height / 2}, PropEdge::None, -2},
        {&Btn_Language, "MainScreen_multi.png", {kFarAway, kFarAway}},
        {&Btn_Effects, effects == 0 ? "MainScreen_micof.png" : "MainScreen_micon.png", {45, 603}, PropEdge::Left},
        {&Btn_Share, "Setting_share.png", {45, -159277}, PropEdge::Left},
        {&Btn_Play, "MainScreen_play.png", {642, 80}, PropEdge::None, 0, 1, {0.5f, 0}},
        {&Img_Title, "MS_Title.png", {512, 384}, PropEdge::None, 3},
        {&Btn_Music, music == 0 ? "MainScreen_radio_off.png" : "MainScreen_radio_on.png", {45, 683}, PropEdge::Left},
    };
    BuildProps(this, rows);

    Btn_Play->setScale(1);
    Img_Play_Shadow = Sprite::create("MainScreen_play_shadow.png");
    // Placed relative to the play button's own size, as its child, so it moves and scales with the
    // button; the order of -1 draws it behind.
    Img_Play_Shadow->setPosition(Vec2(Btn_Play->getContentSize().width / 2 + 50, 35));
    Btn_Play->addChild(Img_Play_Shadow, -1);
    // Invisible until the opening action grows it to 1, starting after 1 s.
    Img_Title->setScale(0);
    Btn_Music->setScale(1);
    setUpMusicSwitch();
}

// Only mutes: the music still starts at 0.5 s and plays on silently, so toggleMusic can bring it
// back by volume alone.
void MainScreen::setUpMusicSwitch()
{
    if (music == 0)
        SimpleAudioEngine::getInstance()->setBackgroundMusicVolume(0);
}

// The cat starts below the screen at y = -506 and is lifted to 106 by runOpeningActions. When the
// skeleton cannot be made the pointer stays null, and the other methods that use the cat check for
// that.
void MainScreen::buildCat()
{
    Cat_Skeleton = createSkeletonAnimation(this, "Cat.json", "Cat.atlas", 0.35f, Vec2(234, -506), 1);
    if (!Cat_Skeleton)
        return;
    Cat_Skeleton->setSkin("1");
    Cat_Skeleton->setAnimation(1, "Idle_EB", true);
    Img_Cat_Shadow = Sprite::create("General_shadow.png");
    Img_Cat_Shadow->setPosition(Vec2(Cat_Skeleton->getContentSize().width / 2, 10));
    Img_Cat_Shadow->setScale(4, 3);
    Cat_Skeleton->addChild(Img_Cat_Shadow, -1);
}

void MainScreen::buildButterflies()
{
    Butterfly_1 = createSkeletonAnimation(this, "Butterfly.json", "Butterfly.atlas", 0.25f, Vec2(907, 314), 1);
    if (Butterfly_1)
        Butterfly_1->setAnimation(1, "Fly_orangeBlue1", true);
    Butterfly_2 = createSkeletonAnimation(this, "Butterfly.json", "Butterfly.atlas", 0.25f, Vec2(91, 61), 6);
    if (Butterfly_2) {
        Butterfly_2->setAnimation(1, "Fly_pinkBlueButterfly1", true);
        Butterfly_2->runAction(butterflyRoute());
    }
}

void MainScreen::buildBee()
{
    Img_Bee = createSprite(this, "MainScreen_Bee_1.png", Vec2(956, 186), 1);
    Img_Bee->runAction(RepeatForever::create(
        Animate::create(FrameAnimation::createWithFiles({"MainScreen_Bee_1.png", "MainScreen_Bee_2.png"}, 0.2f))));
    // Hops in place: the move is (0, 0) and only the height of 10 shows. It runs beside the wing
    // animation, as one changes the picture and the other the position.
    Img_Bee->runAction(RepeatForever::create(JumpBy::create(0.5f, Vec2(0, 0), 10, 1)));

    Img_Bee_Blink = Sprite::create("MainScreen_Bee_Eb.png");
    const Size bee = Img_Bee->getContentSize();
    Img_Bee_Blink->setPosition(Vec2(bee.width / 2, bee.height / 2));
    Img_Bee_Blink->setVisible(false);
    Img_Bee->addChild(Img_Bee_Blink, 1);
    // The eye picture lies over the bee and is shown for 0.3 s after every 2 s hidden, which reads
    // as a blink.
    Img_Bee_Blink->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(2), Show::create(), DelayTime::create(0.3f), Hide::create(), nullptr)));
}

// Order matters: the broad hides by part of a name come first, then the few slots to be worn are
// shown. Moved to the end, the "Dressup" hide would take them all off again.
void MainScreen::dressCat()
{
    if (!Cat_Skeleton)
        return;
    HideSlotSubStr(Cat_Skeleton, "Dressup");
    HideSlot(Cat_Skeleton, "apron");
    HideSlotSubStr(Cat_Skeleton, "Fever");
    for (const char* slot : {"left-eye", "right-eye", "injury-of-character"})
        HideSlot(Cat_Skeleton, slot);
    HideSlotSubStr(Cat_Skeleton, "image 364");
    ShowSlot(Cat_Skeleton, "Dressup/Eye/1");
    ShowSlot(Cat_Skeleton, "Dressup/Eye/1_2");
    for (const char* part : {"Face_Injury", "T_Injury", "Cap", "Dirt"})
        HideSlotSubStr(Cat_Skeleton, part);
    ShowSlotSubStr(Cat_Skeleton, "Dressup/Dress/2");
    // Must stay after the loop above, because its "Cap" also matches this slot's name.
    ShowSlotSubStr(Cat_Skeleton, "Dressup/Cap/5");
}

void MainScreen::runOpeningActions()
{
    // In the order the buttons are built, so the random pauses are drawn in that order.
    Btn_Effects->runAction(wobbleA());
    Btn_Share->runAction(wobbleA());
    Btn_Play->runAction(wobbleB());
    Btn_Play->runAction(bounceBackToFullWidth(3));
    Btn_Music->runAction(wobbleA());
    Btn_Music->runAction(bounceBackToFullWidth(3));
    Img_Title->runAction(skewLoop());
    // The title grows from 1 s to 2 s, rests until 3 s and moves up until 4 s, just as the cat
    // rises.
    Img_Title->runAction(Sequence::create(DelayTime::create(1), EaseBounceInOut::create(ScaleTo::create(1, 1)),
                                          DelayTime::create(1),
                                          EaseBackInOut::create(MoveTo::create(1, Vec2(517, 608))), nullptr));
    // This action keeps the cat busy for 4 s, so it cannot be petted before it has arrived.
    if (Cat_Skeleton)
        Cat_Skeleton->runAction(Sequence::create(
            DelayTime::create(3), EaseBackInOut::create(MoveTo::create(1, Vec2(234, 106))), nullptr));
    // Lasts 4 s on the layer itself, which keeps bounceTitle locked until the opening is over.
    runAction(Sequence::create(DelayTime::create(3), ScaleTo::create(1, isIphone5 ? 0.8f : 1.0f, 1), nullptr));
}

void MainScreen::listen()
{
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    AddBackKey();
    EnableBackKeyAfter(1);

    // Kept so that pressPlay can switch this listener off.
    Touch_Listener = BindTouches(this, false);
    dispatcher->setEnabled(true);
}

void MainScreen::addPrivacyLink()
{
    Lbl_Privacy = Label::createWithTTF("Privacy Policy", "Marker Felt.ttf", 32);
    Lbl_Privacy->enableBold();
    Lbl_Privacy->setTextColor(Color4B::BLACK);
    Lbl_Privacy->setPosition(Vec2(110, Director::getInstance()->getWinSize().height - 80));
    addChild(Lbl_Privacy, 20);
}

void MainScreen::addMoreAppsButton()
{
    MoreAppBTNCommon* moreApps = MoreAppBTNCommon::create();
    addChild(moreApps, 100);
    moreApps->Img_More_Btn->setPosition(Vec2(100, 80));
}

void MainScreen::Start_Vocal(float)
{
    // An empty wait that marks the layer as busy, so a tap on the title cannot start the same
    // sound over this one.
    runAction(DelayTime::create(2));
    playEffect("PLUMTUFT.mp3");
}


// Adds the nine clips only when nothing is waiting on track 1, so the queue does not grow with
// each frame. The next round is added as soon as the last clip begins, which leaves no gap between
// rounds.
void MainScreen::RandomAnimation(float)
{
    if (!Cat_Skeleton || Idle_Playlist.empty())
        return;
    if (Cat_Skeleton->getCurrent(1) && Cat_Skeleton->hasQueued(1))
        return;
    for (const std::string& name : Idle_Playlist)
        Cat_Skeleton->addAnimation(1, name, false, 0);
}

// Height is 535 to 730 and scale 0.6 to 1. The cloud goes from x = 1200 to -100 in 15 s and then
// removes itself; with a new one every 6 s, about three exist at a time.
void MainScreen::GenerateCloudAnimation(float)
{
    Sprite* cloud = createSprite(this, "MainScreen_cloud.png", Vec2(1200, 535 + 195 * random01()), -2);
    cloud->setScale(0.6f + 0.4f * random01());
    cloud->runAction(Sequence::create(MoveBy::create(15, Vec2(-1300, 0)), RemoveSelf::create(), nullptr));
}

void MainScreen::AddBird(float)
{
    Sprite* bird = createSprite(this, "MainScreen_Bird_1.png", Vec2::ZERO, -1);
    bird->setScale(0.8f + 0.2f * random01());
    bird->runAction(RepeatForever::create(Animate::create(Bird_Animation)));
    // An even number sends the bird from x = -200 to 1100, an odd one from 1200 to -100, with the
    // picture mirrored.
    const bool fromLeft = randomU32() % 2 == 0;
    bird->setPosition(Vec2(fromLeft ? -200 : 1200, 400 + 330 * random01()));
    bird->setFlippedX(!fromLeft);
    bird->runAction(
        Sequence::create(MoveBy::create(15, Vec2(fromLeft ? 1300 : -1300, 0)), RemoveSelf::create(), nullptr));
}

void MainScreen::onKeyReleased(EventKeyboard::KeyCode keyCode, Event*)
{
    if (keyCode == EventKeyboard::KeyCode::KEY_BACK)
        demoClass::getInstance();
}

bool MainScreen::onTouchesBegan(Touch* touch, Event*)
{
    Touch_Pos = convertTouchToNodeSpace(touch);
    // While the language popup is open the touch is not claimed, so no button beneath it reacts.
    if (getChildByTag(kPopupTag))
        return false;
    // The touch point and the boxes are both in this layer's space, since the nodes are its direct
    // children. A null node counts as not hit, which covers a cat that could not be made.
    auto hits = [this](Node* node) { return node && boxHoldsPoint(node->getBoundingBox(), Touch_Pos); };
    if (hits(Lbl_Privacy))
        openURL(kPrivacyPolicyUrl);
    else if (hits(Btn_Play))
        pressPlay();
    else if (hits(Btn_Language))
        openLanguagePopup();
    else if (hits(Btn_Effects))
        toggleEffects();
    else if (hits(Btn_Share))
        share();
    else if (hits(Cat_Skeleton) && Cat_Skeleton->getNumberOfRunningActions() == 0)
        petCat();
    else if (hits(Btn_Music))
        toggleMusic();
    else if (hits(Img_Title) && getNumberOfRunningActions() == 0)
        bounceTitle();
    return true;
}

void MainScreen::onTouchesMoved(Touch* touch, Event*)
{
    Touch_Pos = convertTouchToNodeSpace(touch);
}

void MainScreen::onTouchesEnded(Touch* touch, Event*)
{
    Touch_Pos = convertTouchToNodeSpace(touch);
    log("Vec2(POSX*%.0f,POSY*%.0f)", Touch_Pos.x, Touch_Pos.y);
}

// Ends at scale 1 whatever the scale was before, so repeated taps do not make a button grow or
// shrink for good.
void MainScreen::pulse(Node* button)
{
    button->runAction(
        EaseBackInOut::create(Sequence::create(ScaleTo::create(0.2f, 0.8f), ScaleTo::create(0.1f, 1), nullptr)));
}

void MainScreen::pressPlay()
{
    demoClass::VANTUPromotion_HideMoreButton();
    Touch_Listener->setEnabled(false);
    Key_Listener->setEnabled(false);
    playEffect("particle 1.mp3");
    AddParticle(this, "ToolCompleteParticle.plist", Vec2(Btn_Play->getPositionX(), Btn_Play->getPositionY() + 100),
                false, true, 0);
    auto toLevelScreen = CallFunc::create([] {
        Director::getInstance()->replaceScene(TransitionRoundFade::create(0.6f, LevelScreen::createScene()));
    });
    Btn_Play->runAction(EaseBackInOut::create(Sequence::create(ScaleTo::create(0.2f, 0.8f), ScaleTo::create(0.1f, 1),
                                                               DelayTime::create(0.2f), toLevelScreen, nullptr)));
}

void MainScreen::openLanguagePopup()
{
    playEffect("Other button.mp3");
    pulse(Btn_Language);
    if (LanguageSelection* popup = LanguageSelection::create())
        addChild(popup, 1000, kPopupTag);
}

void MainScreen::toggleEffects()
{
    playEffect("Other button.mp3");
    pulse(Btn_Effects);
    // Kept strictly at 0 or 1, because EnterForeground restores a volume only when its switch
    // equals 1.
    effects = effects == 0 ? 1 : 0;
    SimpleAudioEngine::getInstance()->setEffectsVolume(effects == 1 ? 1.0f : 0.0f);
    Btn_Effects->setTexture(effects == 1 ? "MainScreen_micon.png" : "MainScreen_micof.png");
}

void MainScreen::share()
{
    playEffect("Other button.mp3");
    pulse(Btn_Share);
    demoClass::Open_Share_Sheet();
    // Switches off input for the whole director, not just this layer. The action that turns it on
    // again after 2.5 s belongs to this layer, so the layer must stay running until then.
    Director::getInstance()->getEventDispatcher()->setEnabled(false);
    runAction(Sequence::create(DelayTime::create(2.5f), CallFunc::create([] {
                                   Director::getInstance()->getEventDispatcher()->setEnabled(true);
                               }),
                               nullptr));
}

void MainScreen::petCat()
{
    Cat_Skeleton->setAnimation(1, "Touch_Tummy_Cute_1", false);
    playEffect("Cat_Touch_Tummy_Cute_1.mp3");
    // Does nothing but keep the cat busy for 2.06 s; a tap in that time fails the action count in
    // onTouchesBegan and goes on to the nodes tested after it.
    Cat_Skeleton->runAction(DelayTime::create(2.06f));
}

void MainScreen::toggleMusic()
{
    playEffect("Other button.mp3");
    pulse(Btn_Music);
    music = music == 0 ? 1 : 0;
    Btn_Music->setTexture(music == 1 ? "MainScreen_radio_on.png" : "MainScreen_radio_off.png");
    // The track keeps running while muted, so switching on resumes it further along and not from
    // the start.
    SimpleAudioEngine::getInstance()->setBackgroundMusicVolume(music == 1 ? 1.0f : 0.0f);
}

// The wait of 2 s on the layer locks the title against further taps; the bounce itself takes 1.2 s
// and returns to scale 1.
void MainScreen::bounceTitle()
{
    runAction(DelayTime::create(2));
    playEffect("PLUMTUFT.mp3");
    Img_Title->runAction(Sequence::create(EaseBounceOut::create(ScaleTo::create(0.2f, 0.8f)),
                                          EaseBounceIn::create(ScaleTo::create(1, 1)), nullptr));
}
