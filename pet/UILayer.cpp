/*
 * Shows and keeps the cat's meters: a main bar and a row of need buttons, each with its own fill,
 * icon and empty mark. init builds the bars, loads their saved values, and schedules two timers:
 * one sinks the meters a little every frame and shows empty marks, the other hides marks on meters
 * that have risen again. AddLevelProgress and AddMainProgress animate a bar and save the new sum
 * at once in UserDefault. The sinking itself is not saved; a later addition starts from the sunk
 * value on screen and stores that.
 */
#include "pet/UILayer.h"
#include "common/TouchBinding.h"

#include <climits>
#include <cstdio>
#include <string>

#include "bridge/demoClass.h"

namespace {

constexpr float kMeterAnimation = 0.5f;
constexpr float kMainEmptyDelay = 0.7f;
constexpr float kSinkPerFrame = 0.0008f;
constexpr float kEmptyBelow = 25.0f;
constexpr float kNeedMetAbove = 99.0f;
constexpr float kMainFullAt = 99.0f;
constexpr int kMiniGameWinMeter = 3;
constexpr float kMiniGameWinAmount = 20.0f;
constexpr int kButtonZ = 100;
constexpr float kParked = 100000.0f;

// Meters are numbered from 1 while the arrays start at 0, so index 2 is stored under
// "SubProgress3".
std::string meterKey(int meter)
{
    char key[32];
    std::snprintf(key, sizeof key, "SubProgress%d", meter);
    return key;
}

// With the midpoint at the lower left corner, rate (1, 0) makes the bar grow from left to right at
// full height and rate (0, 1) from the bottom up at full width.
ProgressTimer* makeBar(const char* file, const Vec2& rate)
{
    ProgressTimer* bar = ProgressTimer::create(Sprite::create(file));
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint(Vec2(0, 0));
    bar->setBarChangeRate(rate);
    bar->setPercentage(0);
    return bar;
}

Vec2 centreOf(Node* node)
{
    const Size& size = node->getContentSize();
    return Vec2(size.width / 2, size.height / 2);
}

// Meters whose fill moves the cat's need on: kitchen, living room, bedroom.
bool movesNeedOn(int meter)
{
    return meter >= 2 && meter <= 4;
}

} // namespace

UILayer::~UILayer() = default;

void UILayer::update(float) {}

void UILayer::onKeyReleased(EventKeyboard::KeyCode, Event*) {}

bool UILayer::init()
{
    if (!Layer::init())
        return false;
    GoogleAnalytics::sendScreen("Plumtuft : UILayer");
    demoClass::VANTUPromotion_ShowHomeScreenPopup(false);
    demoClass::VANTUPromotion_HideMoreButton();

    buildMainBar();
    buildNeedButtons();
    loadSavedMeters();
    Prtcl_Progress = AddParticle(this, "ProgresseventPartical.plist", Img_Progress_Bar->getPosition(), true, false, 0);
    // This has to follow loadSavedMeters, because the win is added to the percentage shown: a
    // saved 40 becomes 60. Clearing the flag first keeps the next UILayer from adding the same win
    // again.
    if (IsMiniGamePlayed) {
        IsMiniGamePlayed = false;
        AddLevelProgress(kMiniGameWinAmount, kMiniGameWinMeter);
    }
    buildActivityButtons();

    schedule(schedule_selector(UILayer::ProgressChecker), 0.2f);
    schedule(schedule_selector(UILayer::decreaseLevelProgressContinue));
    EnableBackKeyAfter(1.0f);
    registerTouches();
    return true;
}

void UILayer::buildMainBar()
{
    float sx = DesignScaleX(), sy = DesignScaleY();
    Img_Progress_Bar = createSprite(this, "General_Progbar.png", Vec2((195 - I5_Width) * sx, 745 * sy));
    Main_Progress = makeBar("General_progress.png", Vec2(1, 0));
    Main_Progress->setPosition(centreOf(Img_Progress_Bar));
    Img_Progress_Bar->addChild(Main_Progress);
}

void UILayer::buildNeedButtons()
{
    float sx = DesignScaleX(), sy = DesignScaleY();
    const float columns[kNeedButtons - 1] = {60, 130, 200, 270};
    for (int i = 0; i < kNeedButtons - 1; ++i)
        Need_Btn_Pos[i] = Vec2((columns[i] - I5_Width) * sx, 690 * sy);
    // The last button is kept off screen but still has a meter, so the loops over kNeedButtons
    // treat it like the others.
    Need_Btn_Pos[kNeedButtons - 1] = Vec2(kParked, kParked);

    for (int i = 0; i < kNeedButtons; ++i) {
        int number = i + 1;
        const char* frame = number == Which_Level ? "General_Selected-effect.png" : "General_Back-Button.png";
        Btn_Need[i] = createSprite(this, frame, Need_Btn_Pos[i]);
        Btn_Need[i]->setScale(0.8f);
        Vec2 centre = centreOf(Btn_Need[i]);

        // The parts are children of the button, so they move and hide with it and take on its
        // scale: the fill is drawn at 0.8 x 1.1 = 0.88. They are added from back to front, with
        // the empty mark on top.
        Img_Need_Fill[i] = createSprite(Btn_Need[i], "General_Button-pink.png", centre);
        Img_Need_Fill[i]->setScale(1.1f);
        Level_Progress[i] = makeBar("General_Button-blue.png", Vec2(0, 1));
        Level_Progress[i]->setPosition(centre);
        Btn_Need[i]->addChild(Level_Progress[i]);
        Img_Need_Icon[i] = createSprite(Btn_Need[i], getFormatedString("General_Btn_%d.png", number), centre);
        Img_Empty[i] = createSprite(Btn_Need[i], "General_button For empty.png", Vec2(83, 83));
        Img_Empty[i]->setScale(0.5f);
    }
}

void UILayer::loadSavedMeters()
{
    UserDefault* store = UserDefault::getInstance();
    for (int i = 0; i < kNeedButtons; ++i) {
        // A missing key reads as 0, so on a first run the meters are empty and marked. A stored
        // sum may exceed 100; setPercentage clamps it, so 115 loads as 100.
        Level_Progress[i]->setPercentage(store->getFloatForKey(meterKey(i + 1)));
        Img_Empty[i]->setVisible(Level_Progress[i]->getPercentage() < kEmptyBelow);
    }
    Main_Progress->setPercentage(store->getFloatForKey("MainProgress"));
}

void UILayer::buildActivityButtons()
{
    struct Row {
        Sprite* UILayer::*member;
        const char* file;
        float x;
    };
    // Created in this order: home, hospital, mini-game.
    const Row rows[] = {
        {&UILayer::Btn_Home, "Setting_Level.png", 950},
        {&UILayer::Btn_Hospital, "Setting_hospital.png", 850},
        {&UILayer::Btn_Mini, "Setting_Mini.png", 750},
    };
    float sx = DesignScaleX(), sy = DesignScaleY(), u = DesignScale();
    for (const Row& row : rows) {
        Sprite* button = Sprite::create(row.file);
        button->setScale(u);
        button->setPosition(Vec2((row.x + I5_Width) * sx, 710 * sy));
        addChild(button, kButtonZ);
        this->*row.member = button;
    }
}

void UILayer::registerTouches()
{
    BindTouches(this, false);
}


bool UILayer::isAnimating(Node* timer) const
{
    return timer->getNumberOfRunningActions() > 0;
}

// meter runs from 1 to kNeedButtons and is not checked, so the caller must keep to that range.
void UILayer::AddLevelProgress(float amount, int32_t meter)
{
    ProgressTimer* bar = Level_Progress[meter - 1];
    // An amount that arrives while the bar is still filling is dropped, neither shown nor saved.
    if (isAnimating(bar))
        return;
    float shown = bar->getPercentage();
    float sum = shown + amount;
    bar->runAction(ProgressFromTo::create(kMeterAnimation, shown, sum));

    UserDefault* store = UserDefault::getInstance();
    // Saved before the animation ends, so leaving the room in mid-fill does not lose the gain.
    store->setFloatForKey(meterKey(meter), sum);
    store->flush();
    if (sum > kEmptyBelow)
        Img_Empty[meter - 1]->setVisible(false);
    // The test uses the unclamped sum: 85 + 20 = 105 raises PopupFlag by one, while a sum of
    // exactly 99 does not.
    if (movesNeedOn(meter) && sum > kNeedMetAbove) {
        // A need at the int maximum stays there: any need above 5 reads as 0 alike.
        const int need = store->getIntegerForKey("PopupFlag");
        store->setIntegerForKey("PopupFlag", need < INT_MAX ? need + 1 : need);
        store->flush();
    }
}

void UILayer::AddMainProgress(float amount)
{
    float shown = Main_Progress->getPercentage();
    float sum = shown + amount;
    if (!isAnimating(Main_Progress)) {
        Main_Progress->runAction(ProgressFromTo::create(kMeterAnimation, shown, sum));
        Prtcl_Progress->resetSystem();
    }
    UserDefault* store = UserDefault::getInstance();
    store->setFloatForKey("MainProgress", sum);
    store->flush();
    if (sum >= kMainFullAt) {
        // The 0.7 s wait outlasts the 0.5 s fill, so the bar is seen full before it drops to 0.
        // The store is set to 0 straight away, so leaving during the wait still counts the bar as
        // emptied.
        Main_Progress->runAction(Sequence::create(DelayTime::create(kMainEmptyDelay), ProgressTo::create(0, 0)));
        store->setFloatForKey("MainProgress", 0);
        store->flush();
    }
}

void UILayer::decreaseLevelProgressContinue(float)
{
    for (int i = 0; i < kNeedButtons; ++i) {
        float shown = Level_Progress[i]->getPercentage();
        // The step is per frame and ignores elapsed time: at 60 frames a second, sinking from 100
        // to 25 takes 93750 frames, about 26 minutes. A last step below 0 is clamped by
        // setPercentage.
        Level_Progress[i]->setPercentage(shown > 0 ? shown - kSinkPerFrame : 0);
        if (Level_Progress[i]->getPercentage() < kEmptyBelow)
            Img_Empty[i]->setVisible(true);
    }
}

// The counterpart of decreaseLevelProgressContinue, which shows marks but does not hide them. At
// exactly 25 neither changes the mark.
void UILayer::ProgressChecker(float)
{
    for (int i = 0; i < kNeedButtons; ++i)
        if (Level_Progress[i]->getPercentage() > kEmptyBelow)
            Img_Empty[i]->setVisible(false);
}

void UILayer::setBarVisible(bool shown)
{
    Img_Progress_Bar->setVisible(shown);
    Main_Progress->setVisible(shown);
    for (int i = 0; i < kNeedButtons; ++i) {
        Btn_Need[i]->setVisible(shown);
        Img_Need_Fill[i]->setVisible(shown);
        Img_Need_Icon[i]->setVisible(shown);
        // Showing turns on the marks of full meters too; ProgressChecker hides those again within
        // about 0.2 s.
        Img_Empty[i]->setVisible(shown);
    }
    Prtcl_Progress->setVisible(shown);
    Btn_Home->setVisible(shown);
    Btn_Mini->setVisible(shown);
    Btn_Hospital->setVisible(shown);
}

void UILayer::hideButton()
{
    setBarVisible(false);
    // Has to come after setBarVisible, which hides the home button along with the rest.
    if (Which_Minigame_Selected >= 1)
        Btn_Home->setVisible(true);
}

void UILayer::showButton() { setBarVisible(true); }
