/*
 * Shows the chosen game's story with a spoken version and offers two ways on, close and play.
 * Close sets the menu's background tag to unlock it and removes the popup; play leaves the menu
 * locked and asks it to start the game. Which_Minigame_Selected must be set before create, because
 * the text and the voice file are named from it. Menu is a plain pointer, so the menu has to
 * outlive the popup.
 */
#include "minigames/Minigame_HintView.h"
#include "common/TouchBinding.h"

#include "common/VantuMultiLanguageString.h"
#include "minigames/MinigameLevel_Screen.h"

namespace {

constexpr int kPressedTag = 10;
constexpr int kMenuUnlockedTag = 1;
constexpr int kTextZ = 10;
constexpr int kButtonZ = 100;
constexpr uint8_t kSheetOpacity = 170;
constexpr float kPulseStep = 0.1f;
constexpr float kVoiceDelay = 0.2f;
constexpr float kCloseDelay = 0.2f;
constexpr float kKeyBackDelay = 2.0f;
constexpr float kTouchDelay = 2.5f;
constexpr const char* kFont = "Arial Rounded MT Bold";
const Color3B kGreen(0, 105, 26);

} // namespace

// Takes the menu as an argument, which the usual CREATE_FUNC cannot do, and otherwise follows the
// same pattern. A popup whose init fails is deleted directly, as it is not yet in the autorelease
// pool. The caller must add the result to a parent to keep it alive, and must expect null.
Minigame_HintView* Minigame_HintView::create(MinigameLevel_Screen* menu)
{
    auto* popup = new (std::nothrow) Minigame_HintView();
    if (!popup)
        return nullptr;
    popup->Menu = menu;
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

Minigame_HintView::~Minigame_HintView() = default;

// Left empty, so releasing the back key does not close the popup.
void Minigame_HintView::onKeyReleased(EventKeyboard::KeyCode, Event*) {}

bool Minigame_HintView::init()
{
    if (!Layer::init())
        return false;
    GoogleAnalytics::sendScreen("Plumtuft : Minigame_HintView");
    buildLayout();
    speakAfterOpening();
    registerListeners();
    return true;
}

void Minigame_HintView::buildLayout()
{
    float u = DesignScale();
    Img_Sheet = createSprite(this, "PopUp_Bg.png", Vec2(512, 384));
    Img_Sheet->setOpacity(kSheetOpacity);
    Img_Panel = createSprite(this, "popup.png", Vec2(512, 434));

    // The number picks the text, so game 4 uses the key MinigameLevel_Story4. The 550 by 500 box
    // makes long text wrap, starting at its top left.
    Lbl_Story = Label::createWithSystemFont(
        VantuMultiLanguageString(getFormatedString("MinigameLevel_Story%d", Which_Minigame_Selected)), kFont, 30,
        Size(550, 500), TextHAlignment::LEFT, TextVAlignment::TOP);
    Lbl_Story->setPosition(Vec2(522, 300));
    Lbl_Story->setColor(kGreen);
    addChild(Lbl_Story, kTextZ);

    Lbl_Title = Label::createWithSystemFont(VantuMultiLanguageString("Instruction"), kFont, 60);
    Lbl_Title->setPosition(Vec2(520, 650));
    // The font size of 60 is scaled down, so at a design scale of 1 the title shows at about 42.
    Lbl_Title->setScale(0.7f * u);
    Lbl_Title->setColor(kGreen);
    addChild(Lbl_Title, kTextZ);

    Btn_Close = createSprite(this, "Setting_Close.png", Vec2(764, 695), kButtonZ);
    Btn_Close->setScale(u);
    // Moves the button from x = 764 to 754 on this screen shape. Its hit box moves along, since
    // tapClose asks the sprite for its box.
    if (isIphone5)
        Btn_Close->setPositionX(Btn_Close->getPositionX() - 10);
    Btn_Play = createSprite(this, "Setting_Play.png", Vec2(512, 250), kButtonZ);
    Btn_Play->setScale(u);
}

void Minigame_HintView::speakAfterOpening()
{
    int game = Which_Minigame_Selected;
    runAction(Sequence::create(DelayTime::create(kVoiceDelay), CallFunc::create([this, game] {
                                   // The id is needed to stop the voice when a button is pressed.
                                   // It is set after 0.2 s, well before touches are enabled at 2.5
                                   // s, so both tap handlers find it filled in.
                                   Voice_Id = SimpleAudioEngine::getInstance()->playEffect(
                                       getFormatedString("MinigameLevel_Story%d.mp3", game), false, 1.0f, 0.0f,
                                       1.0f);
                               }),
                               nullptr));
}

void Minigame_HintView::registerListeners()
{
    AddBackKey();
    EnableBackKeyAfter(kKeyBackDelay);

    Touch_Listener = BindTouches(this, true);
    // The listener exists from the start but stays off until Touch_Enable runs. The menu does not
    // react in the meantime either, because tapIcon set its lock tag before making this popup.
    Touch_Listener->setEnabled(false);
    scheduleOnce(schedule_selector(Minigame_HintView::Touch_Enable), kTouchDelay);
}


void Minigame_HintView::Touch_Enable(float)
{
    Touch_Listener->setEnabled(true);
}


bool Minigame_HintView::onTouchesBegan(Touch* touch, Event*)
{
    Touch_Pos = TouchPoint(touch);
    // Close is tried first and play only if it missed. After either button has been pressed,
    // further touches are claimed but do nothing.
    if (!isPressed() && !tapClose())
        tapPlay();
    return true;
}

void Minigame_HintView::onTouchesMoved(Touch* touch, Event*)
{
    Touch_Pos = TouchPoint(touch);
}

void Minigame_HintView::onTouchesEnded(Touch* touch, Event*)
{
    Touch_Pos = TouchPoint(touch);
    log("Vec2(POSX*%.0f,POSY*%.0f)", Touch_Pos.x, Touch_Pos.y);
}

bool Minigame_HintView::isPressed() const
{
    // Neither tag is ever set back, so the first press is final.
    return Btn_Close->getTag() == kPressedTag || Btn_Play->getTag() == kPressedTag;
}

bool Minigame_HintView::tapClose()
{
    if (!boxHoldsPoint(Btn_Close->getBoundingBox(), Touch_Pos))
        return false;
    SimpleAudioEngine::getInstance()->stopEffect(Voice_Id);
    Btn_Close->setTag(kPressedTag);
    TapButtonSound();
    float u = DesignScale();
    Btn_Close->runAction(
        Sequence::create(ScaleTo::create(kPulseStep, 1.1f * u), ScaleTo::create(kPulseStep, u), nullptr));
    // Any value other than the menu's lock tag of 10 would unlock it.
    if (Menu)
        Menu->Img_Bg->setTag(kMenuUnlockedTag);
    // The menu answers at once: the popup stops taking touches now, not when it leaves.
    Touch_Listener->setEnabled(false);
    // The wait equals the button's pulse, two steps of 0.1 s, so the pulse can be seen before the
    // popup goes.
    runAction(Sequence::create(DelayTime::create(kCloseDelay), RemoveSelf::create(true), nullptr));
    return true;
}

bool Minigame_HintView::tapPlay()
{
    if (!boxHoldsPoint(Btn_Play->getBoundingBox(), Touch_Pos))
        return false;
    SimpleAudioEngine::getInstance()->stopEffect(Voice_Id);
    // Touches stay enabled here, unlike in tapClose, so this tag alone keeps a second tap from
    // starting the game twice.
    Btn_Play->setTag(kPressedTag);
    TapButtonSound();
    // Adds a fixed 0.1 to the current scale, where the close button multiplies by 1.1; at a scale
    // of 1 both peak at 1.1.
    float scale = Btn_Play->getScale();
    // Copied to a local so that the callback holds the menu pointer itself and does not reach
    // through the popup.
    MinigameLevel_Screen* menu = Menu;
    Btn_Play->runAction(Sequence::create(ScaleTo::create(kPulseStep, scale + 0.1f), ScaleTo::create(kPulseStep, scale),
                                         CallFunc::create([menu] {
                                             // Runs after the 0.2 s pulse. The menu then starts
                                             // the game from Which_Minigame_Selected, which still
                                             // holds the tapped icon's number.
                                             if (menu)
                                                 menu->redirect_To_Minigame();
                                         }),
                                         nullptr));
    return true;
}
