/*
 * Builds a paged tutorial and turns its pages by touch. init lays out the picture strip, board,
 * cat, labels and bubble, then connects input. A tap on previous or next changes Page_Index, and
 * the texts, bubble icon, strip position and button opacities are all brought in line with it.
 * Touch is off while the strip slides, and closing leaves it off until the scene is replaced.
 */
#include "app/Tutorial.h"
#include "common/TouchBinding.h"

#include "bridge/demoClass.h"
#include "common/VantuMultiLanguageString.h"
#include "rooms/Phase1_BathView.h"

namespace {

constexpr const char* kFont = "Arial Rounded MT Bold";
const Color3B kTextColour(0, 105, 26);
// Indexed from 0 by Page_Index, while text keys and picture names count from 1: index 0 goes with
// "Txt1", "msg1" and "Tutorial1.png".
const std::array<std::string, Tutorial::kPages> kPageIcons = {"General_Btn_6.png", "General_Btn_2.png",
                                                             "General_Btn_3.png", "General_Btn_4.png"};
constexpr float kPageWidth = 1024;
// Used twice, as the cat's extra starting height and as the length of its fall, so it lands at y
// 140 from 1140.
constexpr float kDrop = 1000;

void playTapButton()
{
    SimpleAudioEngine::getInstance()->playEffect("Tap Button.mp3", false, 1.0f, 0.0f, 1.0f);
}

Label* boardLabel(Node* parent, const char* text, float size, const Vec2& position)
{
    Label* label = Label::createWithSystemFont(text, kFont, size);
    label->setPosition(position);
    label->setTextColor(Color4B(kTextColour));
    parent->addChild(label);
    return label;
}

// HideDressup treats a result below 1 as nothing chosen for that item.
int outfitItem(int item)
{
    return UserDefault::getInstance()->getIntegerForKey(getFormatedString("Character_Dressup_Item%d", item));
}

} // namespace

Scene* Tutorial::createScene()
{
    return MakeScene<Tutorial>();
}

Tutorial::~Tutorial() = default;

void Tutorial::update(float) {}

std::string Tutorial::HeadingKey(int pageNumber)
{
    return getFormatedString("Txt%d", pageNumber);
}

std::string Tutorial::MessageKey(int pageNumber)
{
    return getFormatedString("msg%d", pageNumber);
}

bool Tutorial::init()
{
    if (!Layer::init())
        return false;
    Page_Icon = kPageIcons;
    GoogleAnalytics::sendScreen("Plumtuft : Tutorial");
    demoClass::VANTUPromotion_ShowHomeScreenPopup(false);
    demoClass::VANTUPromotion_HideMoreButton();

    buildPages();
    buildBoard();
    buildCat();
    buildLabels();
    Btn_Close = createSprite(this, "Setting_Close.png", Vec2(952 * DesignScaleX(), 703 * DesignScaleY()));

    // Comes after buildCat because the bubble hangs on the cat: it falls and scales with it, and
    // its position is in the cat's coordinates. Without a skeleton the layer itself is the parent.
    Img_Bubble = createSprite(Cat_Skeleton ? static_cast<Node*>(Cat_Skeleton) : this, "General_popup.png",
                              Vec2(140, 870), -1);
    Img_Bubble->setAnchorPoint(Vec2::ZERO);
    // Unseen until the cat has landed and its callback grows the bubble.
    Img_Bubble->setScale(0);
    Img_Bubble_Icon = createSprite(Img_Bubble, Page_Icon[0], Vec2(82, 66));

    listen();
    if (isIphone5)
        Btn_Close->setScaleX(0.85f);
    return true;
}

void Tutorial::buildPages()
{
    Page_Strip = Layer::create();
    addChild(Page_Strip);
    const Vec2 centre(512 * DesignScaleX(), 384 * DesignScaleY());
    for (int i = 0; i < kPages; ++i)
        Img_Page[i] = createSprite(Page_Strip, getFormatedString("Tutorial%d.png", i + 1), centre);
    // Spreads the pages one page width apart: before design scaling their centres are at 512,
    // 1536, 2560 and 3584. Moving the strip by one width therefore centres a neighbour.
    for (int i = 0; i < kPages; ++i)
        Img_Page[i]->setPositionX(512 * DesignScaleX() + kPageWidth * static_cast<float>(i) * DesignScaleX());
}

void Tutorial::buildBoard()
{
    const Vec2 centre(512 * DesignScaleX(), 384 * DesignScaleY());
    Img_Board_Bg = createSprite(this, "Complete_PopupBg.png", centre);
    Img_Board = createSprite(this, "popup.png", centre);

    Btn_Next = createSprite(this, "Setting_Next.png", Vec2(740 * DesignScaleX(), 212 * DesignScaleY()));
    Btn_Prev = createSprite(this, "Setting_prev.png",
                            Vec2((634 - static_cast<float>(I5_Width)) * DesignScaleX(), 210 * DesignScaleY()));
    // The first page has none before it; this opacity also makes onTouchesBegan ignore the button.
    Btn_Prev->setOpacity(kGreyed);
    Btn_Next->setScaleX(BtnScaleY);
    Btn_Prev->setScaleX(BtnScaleY);
}

void Tutorial::buildCat()
{
    Cat_Skeleton = createSkeletonAnimation(this, "Cat.json", "Cat.atlas", 1, Vec2(280, 140 + kDrop), 1);
    if (!Cat_Skeleton)
        return;
    Cat_Skeleton->setAnimation(1, "Idle_Normal_Eyebrow_EB", true);
    Cat_Skeleton->setScale(0.4f * BtnScaleY, 0.4f);
    HideDressup(Cat_Skeleton);
    // Waits 0.5 s, falls for 0.3 s, then opens the bubble. The callback reads Img_Bubble 0.8 s in,
    // long after init has set it, so buildCat can run before the bubble exists.
    Cat_Skeleton->runAction(Sequence::create(DelayTime::create(0.5f), MoveBy::create(0.3f, Vec2(0, -kDrop)),
                                             CallFunc::create([this] {
                                                 Img_Bubble->runAction(
                                                     EaseBackOut::create(ScaleTo::create(0.5f, 2)));
                                             }),
                                             nullptr));
}

void Tutorial::buildLabels()
{
    Lbl_Title = boardLabel(this, VantuMultiLanguageString("Tutorial"), 45, Vec2(520, 615));
    Lbl_Heading = boardLabel(this, VantuMultiLanguageString(HeadingKey(1)), 40, Vec2(605, 520));
    Lbl_Message = boardLabel(this, VantuMultiLanguageString(MessageKey(1)), 40, Vec2(611, 186));
    Lbl_Message->setDimensions(310, 500);
}

void Tutorial::listen()
{
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    AddBackKey();
    EnableBackKeyAfter(1);

    Touch_Listener = BindTouches(this, false);
    // Turns on the dispatcher as a whole, so touches arrive even if it was disabled before this
    // scene.
    dispatcher->setEnabled(true);
}

// Cat_Skeleton must be set before the call, as the skin goes through the member. Hiding comes
// first and showing second; the other way round, the "Dressup" sweep would hide the chosen outfit
// again.
void Tutorial::HideDressup(SkeletonAnimation* skeleton)
{
    Cat_Skeleton->setSkin("1");
    HideSlotSubStr(skeleton, "Dressup");
    HideSlot(skeleton, "apron");
    HideSlotSubStr(skeleton, "Fever");
    for (const char* slot : {"left-eye", "right-eye", "injury-of-character"})
        HideSlot(skeleton, slot);
    HideSlotSubStr(skeleton, "image 364");
    for (const char* part : {"Cap", "Dirt", "Face_Injury", "T_Injury"})
        HideSlotSubStr(Cat_Skeleton, part);
    ShowSlot(skeleton, "Dressup/Eye/1");
    ShowSlot(skeleton, "Dressup/Eye/1_2");

    // One dress fills three slots, the body and both sleeves: item 3 shows "Dressup/Dress/3" and
    // the left and right "Sleves" 3.
    if (int dress = outfitItem(1); dress >= 1) {
        ShowSlot(skeleton, getFormatedString("Dressup/Dress/%d", dress));
        ShowSlot(skeleton, getFormatedString("Dressup/Sleves/Left/%d", dress));
        ShowSlot(skeleton, getFormatedString("Dressup/Sleves/Right/%d", dress));
    }
    if (int cap = outfitItem(2); cap >= 1)
        ShowSlot(skeleton, getFormatedString("Dressup/Cap/%d", cap));
    if (int bow = outfitItem(3); bow >= 1)
        ShowSlot(skeleton, getFormatedString("Dressup/Bow/%d", bow));
    // Fur is a whole skin, not a slot, so it replaces skin "1" set above.
    if (int fur = outfitItem(4); fur >= 1)
        Cat_Skeleton->setSkin(getFormatedString("%d", fur));
    if (int eyes = outfitItem(5); eyes >= 1) {
        ShowSlot(skeleton, getFormatedString("Dressup/Eye/%d", eyes));
        ShowSlot(skeleton, getFormatedString("Dressup/Eye/%d_2", eyes));
    }
}

void Tutorial::EnableTouch(float)
{
    Touch_Listener->setEnabled(true);
}


void Tutorial::onKeyReleased(EventKeyboard::KeyCode, Event*) {}

// A tap counts only inside a button at full opacity, which keeps Page_Index from leaving 0..3. The
// else chain lets one tap do one thing at most.
bool Tutorial::onTouchesBegan(Touch* touch, Event*)
{
    Touch_Pos = convertTouchToNodeSpace(touch);
    auto usable = [this](Sprite* button) {
        return boxHoldsPoint(button->getBoundingBox(), Touch_Pos) && button->getOpacity() == kUsable;
    };
    if (usable(Btn_Prev))
        turnBack();
    else if (usable(Btn_Next))
        turnForward();
    else if (usable(Btn_Close))
        close();
    return true;
}

void Tutorial::onTouchesMoved(Touch* touch, Event*)
{
    Touch_Pos = convertTouchToNodeSpace(touch);
}

void Tutorial::onTouchesEnded(Touch* touch, Event*)
{
    Touch_Pos = convertTouchToNodeSpace(touch);
    log("Vec2(POSX*%.0f,POSY*%.0f)", Touch_Pos.x, Touch_Pos.y);
}

// Springs from nothing back to the scale buildBoard gave the button, BtnScaleY wide and 1 high.
void Tutorial::popButton(Sprite* button)
{
    button->setScale(0);
    button->runAction(EaseBackOut::create(ScaleTo::create(0.5f, BtnScaleY, 1)));
}

void Tutorial::showPageTexts(int pageNumber)
{
    Lbl_Message->setString(VantuMultiLanguageString(MessageKey(pageNumber)));
    Lbl_Heading->setString(VantuMultiLanguageString(HeadingKey(pageNumber)));
}

// The lock lasts as long as the move, 0.5 s, so another page turn cannot start mid-slide.
void Tutorial::slideStrip(float dx)
{
    Page_Strip->runAction(EaseSineOut::create(MoveBy::create(0.5f, Vec2(dx, 0))));
    Touch_Listener->setEnabled(false);
    scheduleOnce(schedule_selector(Tutorial::EnableTouch), 0.5f);
}

// From page 3, Page_Index is 2: the texts of page 2 are set first, then the index drops to 1 and
// picks that page's icon.
void Tutorial::turnBack()
{
    playTapButton();
    popButton(Btn_Prev);
    Btn_Next->setOpacity(kUsable);
    // The page coming into view is number Page_Index (one before the current).
    showPageTexts(Page_Index);
    --Page_Index;
    Img_Bubble_Icon->setTexture(Page_Icon[Page_Index]);
    slideStrip(kPageWidth * DesignScaleX());
    if (Page_Index == 0)
        Btn_Prev->setOpacity(kGreyed);
}

// Here the index rises first, so the texts need Page_Index + 1. From page 3 it goes from 2 to 3,
// shows page 4 and greys next, since 3 is the last index.
void Tutorial::turnForward()
{
    playTapButton();
    popButton(Btn_Next);
    Btn_Prev->setOpacity(kUsable);
    ++Page_Index;
    Img_Bubble_Icon->setTexture(Page_Icon[Page_Index]);
    showPageTexts(Page_Index + 1);
    slideStrip(-kPageWidth * DesignScaleX());
    if (Page_Index == kPages - 1)
        Btn_Next->setOpacity(kGreyed);
}

// A tap gets here only with the listener on, so no EnableTouch from a page turn is still pending
// to undo the switch-off. A second tap thus cannot start another scene change during the button's
// 0.5 s spring.
void Tutorial::close()
{
    playTapButton();
    Touch_Listener->setEnabled(false);
    Btn_Close->setScale(0);
    Btn_Close->runAction(Sequence::create(
        EaseBackOut::create(ScaleTo::create(0.5f, 1)), CallFunc::create([] {
            Director::getInstance()->replaceScene(TransitionRoundFade::create(0.6f, Phase1_BathView::createScene()));
        }),
        nullptr));
}
