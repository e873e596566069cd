/*
 * Lays out a modal popup from two menus and turns one button press into one delayed step. init
 * builds the backdrop and then the buttons; each button calls Button_TouchMethod, which tells them
 * apart by tag, locks Language_Menu and, through after, runs either navigate or
 * removeFromParentTHIS. A language press first passes through chooseLanguage, which updates the
 * shared LanguageID and the settings, so the title screen built afterwards starts from the new
 * language.
 */
#include "app/LanguageSelection.h"

#include "app/MainScreen.h"
#include "bridge/demoClass.h"

// The index is the button's tag and also the index into kLanguageIds, so both tables must keep the
// same order: tag 5 stands at (440, 393) and stores id 29.
const std::array<Vec2, LanguageSelection::kLanguages> LanguageSelection::kButtonPositions = {
    Vec2(269, 594), Vec2(440, 594), Vec2(605, 594), Vec2(765, 594), Vec2(269, 393), Vec2(440, 393),
    Vec2(605, 393), Vec2(765, 393), Vec2(269, 201), Vec2(440, 201), Vec2(605, 201)};

LanguageSelection::~LanguageSelection() = default;

bool LanguageSelection::init()
{
    if (!Layer::init())
        return false;
    demoClass::VANTUPromotion_ShowHomeScreenPopup(false);
    demoClass::VANTUPromotion_HideMoreButton();
    Win_Size = Director::getInstance()->getWinSize();
    // Otherwise both builders are skipped, the menu and button pointers stay null, and init still
    // returns true.
    if (Win_Size.width > Win_Size.height) {
        buildBackdrop();
        buildButtons();
    }
    return true;
}

void LanguageSelection::buildBackdrop()
{
    const float sx = DesignScaleX();
    const float sy = DesignScaleY();
    const Vec2 centre(Win_Size.width / 2, Win_Size.height / 2);

    Menu* sheet = Menu::create();
    sheet->setPosition(Vec2::ZERO);
    addChild(sheet);
    Btn_Backdrop = MenuItemImage::create("PopUp_Bg.png", "PopUp_Bg.png", "PopUp_Bg.png", nullptr);
    Btn_Backdrop->setScale(1.2f * sx, sy);
    Btn_Backdrop->setTag(kBackdropTag);
    Btn_Backdrop->setEnabled(true);
    Btn_Backdrop->setPosition(centre);
    sheet->addChild(Btn_Backdrop);
    Btn_Backdrop->setOpacity(230);
    // Replaces only the horizontal factor 1.2 with 2; the height stays at sy.
    if (isIphone5)
        Btn_Backdrop->setScaleX(2 * sx);

    Sprite* box = Sprite::create("PopUp_Box.png");
    box->setPosition(centre);
    box->setRotation(90);
    addChild(box);
}

void LanguageSelection::buildButtons()
{
    const float sx = DesignScaleX();
    const float sy = DesignScaleY();
    const float u = DesignScale();
    Language_Menu = Menu::create();
    Language_Menu->setPosition(Vec2::ZERO);
    addChild(Language_Menu);

    Btn_Close = MenuItemImage::create("PopUp_Close.png", "PopUp_Close.png",
                                      CC_CALLBACK_1(LanguageSelection::Button_TouchMethod, this));
    Btn_Close->setScale(u);
    Btn_Close->setTag(kCloseTag);
    Btn_Close->setPosition(Vec2(880 * sx, 691 * sy));
    Language_Menu->addChild(Btn_Close);

    for (int tag = 0; tag < kLanguages; ++tag) {
        const char* file = getFormatedString("Language_%d.png", tag);
        MenuItemImage* button =
            MenuItemImage::create(file, file, CC_CALLBACK_1(LanguageSelection::Button_TouchMethod, this));
        button->setScale(0.6f * u);
        button->setTag(tag);
        Language_Menu->addChild(button);
        Btn_Lang[tag] = button;
    }
    for (int tag = 0; tag < kLanguages; ++tag)
        Btn_Lang[tag]->setPosition(Vec2(kButtonPositions[tag].x * sx, kButtonPositions[tag].y * sy));
}

void LanguageSelection::onKeyReleased(EventKeyboard::KeyCode, Event*) {}

bool LanguageSelection::onTouchesBegan(Touch* touch, Event*)
{
    Touch_Pos = convertTouchToNodeSpace(touch);
    return true;
}

void LanguageSelection::onTouchesEnded(Touch* touch, Event*)
{
    Touch_Pos = convertTouchToNodeSpace(touch);
}

void LanguageSelection::onTouchesMoved(Touch* touch, Event*)
{
    Touch_Pos = convertTouchToNodeSpace(touch);
    log("POSX*%0.2f,POSY*%0.2f", Touch_Pos.x, Touch_Pos.y);
}

// Works from the scale the button has now, so it suits both the close button at u and the language
// buttons at 0.6u: with u = 1 a language button goes from 0.6 to 0.5 and then towards 0.7. This
// takes 0.4 s, so the step set for 0.3 s comes before it ends.
void LanguageSelection::pulse(Node* button)
{
    const float scale = button->getScale();
    button->runAction(
        Sequence::create(ScaleTo::create(0.2f, scale - 0.1f), ScaleTo::create(0.2f, scale + 0.1f), nullptr));
}

// Runs step as an action of this layer, which leaves time for the pulse to be seen before the
// popup or the scene goes.
void LanguageSelection::after(float seconds, void (LanguageSelection::*step)())
{
    runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create([this, step] { (this->*step)(); }),
                               nullptr));
}

void LanguageSelection::Button_TouchMethod(Ref* sender)
{
    Node* button = dynamic_cast<Node*>(sender);
    if (!button)
        return;
    const int tag = button->getTag();
    // Lets through only 0 to 10 and 1001, because chooseLanguage uses the tag as an array index.
    if (tag != kCloseTag && (tag < 0 || tag >= kLanguages))
        return;
    SimpleAudioEngine::getInstance()->playEffect("Tap button.mp3", false, 1.0f, 0.0f, 1.0f);
    pulse(button);
    Language_Menu->setEnabled(false);
    if (tag == kCloseTag) {
        after(0.3f, &LanguageSelection::removeFromParentTHIS);
        return;
    }
    chooseLanguage(tag);
    after(0.3f, &LanguageSelection::navigate);
}

// Needs a tag from 0 to 10, which Button_TouchMethod has checked. Both keys matter: at launch
// ChooseLanguage reads the stored id only when the flag is true and otherwise uses 13.
void LanguageSelection::chooseLanguage(int tag)
{
    LanguageID = kLanguageIds[tag];
    UserDefault* store = UserDefault::getInstance();
    store->setBoolForKey("IsLocalAppLanguage", true);
    store->flush();
    store->setIntegerForKey("MyMultiLanguageID", LanguageID);
    store->flush();
    demoClass::My_LanguageCodeIs(LanguageID);
}

void LanguageSelection::navigate()
{
    Director::getInstance()->replaceScene(MainScreen::createScene());
}

void LanguageSelection::removeFromParentTHIS()
{
    demoClass::VANTUPromotion_ShowMoreButton();
    if (isMainScreen)
        demoClass::VANTUPromotion_ShowHomeScreenPopup(true);
    removeFromParent();
}
