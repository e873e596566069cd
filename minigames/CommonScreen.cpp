/*
 * Builds the result screen once in init, with sprites at fixed design positions, and then reacts
 * to touches alone. A touch is tested against the play-again button first and the list button
 * second; a hit goes through press, which tags the button, pulses it and runs the scene change
 * when the pulse is over. The tag is the only record of a press and is not cleared here, so each
 * button acts once in the life of the screen.
 */
#include "minigames/CommonScreen.h"

#include "bridge/demoClass.h"
#include "minigames/MiniGameDispatch.h"
#include "minigames/MinigameLevel_Screen.h"

namespace {

constexpr int kPressedTag = 10;
constexpr int kEnglish = 13;
constexpr float kPulseStep = 0.1f;
constexpr float kPulseShrink = 0.2f;
constexpr float kWideScreenNarrowing = 0.15f;
constexpr float kKeyBackDelay = 2.0f;
constexpr float kMenuFade = 0.1f;
const Color3B kGreen(0, 105, 26);

} // namespace

Scene* CommonScreen::createScene()
{
    return MakeScene<CommonScreen>();
}

CommonScreen::~CommonScreen() = default;

void CommonScreen::update(float) {}

bool CommonScreen::init()
{
    if (!Layer::init())
        return false;
    levelcompleted = true;
    ReportScreen("Plumtuft : CommonScreen");
    HidePromotions();
    buildLayout();
    IsMiniGamePlayed = true;
    // Must follow buildLayout, since it works on the sprites and on the scales set there.
    squeezeForWideScreen();
    MakeKeyListener(false);
    scheduleOnce([this](float) { EnableKeyBack(); }, kKeyBackDelay, "EnableKeyBack");
    MakeTouchListener();
    // The game that ended may have switched input off.
    SwitchInputOn();
    return true;
}

void CommonScreen::buildLayout()
{
    float u = DesignScale();
    Img_Bg = createSprite(this, "commonBackground.png", Vec2(512, 384));
    Img_Panel = createSprite(this, "popup.png", Vec2(512, 434));
    if (LanguageID == kEnglish) {
        Img_Won = createSprite(this, "you-won.png", Vec2(512, 472), 1);
        Img_Won->setScale(0.8f * u);
    } else {
        Lbl_Won = Label::createWithSystemFont("You Won", "Arial Rounded MT Bold", 100);
        Lbl_Won->setPosition(Vec2(502, 472));
        Lbl_Won->setColor(kGreen);
        addChild(Lbl_Won, 0);
    }
    Btn_List = createSprite(this, "Setting_Level.png", Vec2(402, 259));
    Btn_List->setScale(1);
    Btn_Play_Again = createSprite(this, "play-again.png", Vec2(642, 259));
    Btn_Play_Again->setScale(1);
}

void CommonScreen::squeezeForWideScreen()
{
    if (!isIphone5)
        return;
    // Img_Won is null while the label stands in for it, hence the null test; the label keeps its
    // full width. Only x shrinks: a button goes from scale 1 x 1 to 0.85 x 1.
    for (Sprite* sprite : {Img_Panel, Btn_List, Btn_Play_Again, Img_Won})
        if (sprite)
            sprite->setScaleX(sprite->getScaleX() - kWideScreenNarrowing);
}

bool CommonScreen::onTouchesBegan(Touch* touch, Event*)
{
    Touch_Pos = TouchInLayer(touch);
    if (!tapPlayAgain())
        tapList();
    return true;
}

bool CommonScreen::tapPlayAgain()
{
    if (!boxHoldsPoint(Btn_Play_Again->getBoundingBox(), Touch_Pos))
        return false;
    // A second tap during the pulse is still reported as a hit, so it neither restarts the action
    // nor falls through to the list button.
    if (Btn_Play_Again->getTag() != kPressedTag)
        press(Btn_Play_Again, [] { redirect_To_Minigame(); });
    return true;
}

bool CommonScreen::tapList()
{
    if (!boxHoldsPoint(Btn_List->getBoundingBox(), Touch_Pos))
        return false;
    if (Btn_List->getTag() != kPressedTag)
        press(Btn_List, [] {
            demoClass::ShowFullScreenAd();
            Director::getInstance()->replaceScene(
                TransitionFade::create(kMenuFade, MinigameLevel_Screen::createScene()));
        });
    return true;
}

void CommonScreen::press(Sprite* button, std::function<void()> then)
{
    button->setTag(kPressedTag);
    TapButtonSound();
    // Read before the pulse so that it ends on the button's own scale, whatever
    // squeezeForWideScreen left: 0.85 x 1 shrinks to 0.65 x 0.8 and returns to 0.85 x 1.
    float scaleX = button->getScaleX(), scaleY = button->getScaleY();
    button->runAction(Sequence::create(ScaleTo::create(kPulseStep, scaleX - kPulseShrink, scaleY - kPulseShrink),
                                       ScaleTo::create(kPulseStep, scaleX, scaleY),
                                       CallFunc::create(std::move(then)), nullptr));
}

void CommonScreen::redirect_To_Minigame()
{
    StartMiniGame(Which_Minigame_Selected);
}
