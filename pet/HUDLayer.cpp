/*
 * Builds the cat with its shadow, need bubble and hint layer, dresses it from the stored outfit
 * and starts the timers that drive it. The constructor makes the nodes; init() then replaces its
 * first mood with one taken from the stored need and schedules the per-frame picker and the first
 * bubble. CurrentState is shared rather than held per layer, so setting it anywhere steers the
 * picker. RunAnimation borrows the cat for a set time, using the cat's opacity as a busy flag, and
 * hands it back to the picker at the end.
 */
#include "pet/HUDLayer.h"
#include "common/TouchBinding.h"

#include "bridge/demoClass.h"
#include "pet/HintAnimation.h"

namespace {

// Indexed by the need, so its size must agree with the 0..5 range in FoldNeed. The constructor
// copies the six names into Popup_Icon_Name, whose later entries stay empty.
const char* const kNeedIcons[] = {
    "General_Btn_7.png",  // 0 sick
    "General_Btn_6.png",  // 1 toilet
    "General_Btn_2.png",  // 2 hungry
    "General_Btn_4.png",  // 3 sleepy
    "General_Btn_3.png",  // 4 playful
    "General_Btn_5.png",  // 5 mini-games
};

const Vec2 kCatStart(456, 100);
constexpr float kCatScale = 0.4f;
constexpr int kCatFreeTag = 100;
constexpr int kHintZ = 100;

// The mood a stored need gives the cat when the layer starts.
const char* moodAtStart(int need)
{
    // Needs 3, 4 and 5 have no mood of their own here and share "sad".
    switch (need) {
    case 0: return "fever";
    case 1: return "toilet";
    case 2: return "hungry";
    default: return "sad";
    }
}

UserDefault* store()
{
    return UserDefault::getInstance();
}

} // namespace

Scene* HUDLayer::createScene()
{
    return MakeScene<HUDLayer>();
}

HUDLayer::HUDLayer()
{
    Hint_Layer = new HintAnimation();
    Hint_Layer->init();
    Hint_Layer->autorelease();
    addChild(Hint_Layer, kHintZ);

    for (int need = 0; need < 6; ++need)
        Popup_Icon_Name[need] = kNeedIcons[need];
    // The height at which the cat stands; DropCat and the end of a sofa bout bring it back to this
    // value.
    Floor_Y = 100;

    Cat_Skeleton = createSkeletonAnimation(this, "Cat.json", "Cat.atlas", kCatScale, Vec2(kCatStart.x, Floor_Y), 0);
    Cat_Skeleton->setAnimation(1, "Idle", false);
    Cat_Skeleton->setScale(kCatScale);
    Cat_Skeleton->setTag(kCatFreeTag);

    Img_Shadow = createSprite(Cat_Skeleton, "General_shadow.png", Vec2(5, 5), -1);
    // The shadow is the cat's child, so the scales multiply: 3 x 0.4 shows it at 1.2.
    Img_Shadow->setScale(3);

    Img_Popup = createSprite(Cat_Skeleton, "General_popup.png", Vec2(100, 870), -1);
    // With the anchor at its lower left corner the bubble grows up and to the right from its
    // position, the same corner from which TapBubble lays out the hit box.
    Img_Popup->setAnchorPoint(Vec2(0, 0));
    Img_Popup->setScale(0);

    // The stored need may lie outside the table (the top bar raises it without bound).
    Img_Popup_Icon = createSprite(Img_Popup, Popup_Icon_Name[0], Vec2(82, 66));
    Img_Popup_Icon->setTexture(Popup_Icon_Name[FoldNeed(store()->getIntegerForKey("PopupFlag"))]);

    // The base skin has to be set before setDressup(), which replaces it only when a fur number
    // above 0 is stored.
    Cat_Skeleton->setSkin("1");
    CurrentState = "idel";
    setDressup();
    Touch_State = 0;
}

HUDLayer::~HUDLayer() = default;

void HUDLayer::update(float) {}

bool HUDLayer::init()
{
    if (!Layer::init())
        return false;
    GoogleAnalytics::sendScreen("Plumtuft :HUDLayer");
    demoClass::VANTUPromotion_ShowHomeScreenPopup(false);
    demoClass::VANTUPromotion_HideMoreButton();

    Sofa_Jump_Count = 0;
    // Tap_Cooldown and Tap_Timer are empty sprites used as clocks: the first blocks petting while
    // an action runs on it, the second ends the tap reaction. As separate nodes they keep running
    // when the cat's own actions are stopped.
    Tap_Cooldown = Sprite::create();
    addChild(Tap_Cooldown);
    CurrentState = moodAtStart(store()->getIntegerForKey("PopupFlag"));
    Tap_Timer = Sprite::create();
    addChild(Tap_Timer);

    schedule(schedule_selector(HUDLayer::PlayAnimation));
    SchedulePopup(5.0f);
    EnableBackKeyAfter(1.0f);

    // A finger on the cat, or the lifted cat, follows that one finger.
    BindTouches(this, false, {[this] { return Touch_State == 1 || Touch_State == 2; }});
    return true;
}

void HUDLayer::onKeyReleased(EventKeyboard::KeyCode, Event*) {}

void HUDLayer::setCurrentState(std::string state)
{
    CurrentState = std::move(state);
}

void HUDLayer::setDressup()
{
    HideDressup();
    UserDefault* keys = store();
    int eyes = keys->getIntegerForKey("Character_Dressup_Item5");
    // A key never saved reads as 0, so a new player gets eye pair 1. A stored 3 skips this block
    // and shows "Dressup/Eye/3" and "Dressup/Eye/3_2" further down.
    if (eyes == 0 || eyes == 1) {
        ShowSlot(Cat_Skeleton, "Dressup/Eye/1");
        ShowSlot(Cat_Skeleton, "Dressup/Eye/1_2");
    }
    int dress = keys->getIntegerForKey("Character_Dressup_Item1");
    if (dress > 0) {
        ShowSlot(Cat_Skeleton, getFormatedString("Dressup/Dress/%d", dress));
        ShowSlot(Cat_Skeleton, getFormatedString("Dressup/Sleves/Left/%d", dress));
        ShowSlot(Cat_Skeleton, getFormatedString("Dressup/Sleves/Right/%d", dress));
    }
    int cap = keys->getIntegerForKey("Character_Dressup_Item2");
    if (cap > 0)
        ShowSlot(Cat_Skeleton, getFormatedString("Dressup/Cap/%d", cap));
    int bow = keys->getIntegerForKey("Character_Dressup_Item3");
    if (bow > 0)
        ShowSlot(Cat_Skeleton, getFormatedString("Dressup/Bow/%d", bow));
    if (eyes > 0) {
        ShowSlot(Cat_Skeleton, getFormatedString("Dressup/Eye/%d", eyes));
        ShowSlot(Cat_Skeleton, getFormatedString("Dressup/Eye/%d_2", eyes));
    }
    int fur = keys->getIntegerForKey("Character_Dressup_Item4");
    if (fur > 0) {
        Cat_Skeleton->setSkin(getFormatedString("%d", fur));
        log("===========%d", fur);
    }
}

void HUDLayer::HideDressup()
{
    HideSlotSubStr(Cat_Skeleton, "Dressup");
    HideSlot(Cat_Skeleton, "apron");
    HideSlotSubStr(Cat_Skeleton, "Fever");
    HideSlot(Cat_Skeleton, "left-eye");
    HideSlot(Cat_Skeleton, "right-eye");
    HideSlot(Cat_Skeleton, "injury-of-character");
    for (const char* family : {"Face_Injury", "T_Injury", "Cap", "Dirt"})
        HideSlotSubStr(Cat_Skeleton, family);
    if (store()->getBoolForKey("IsBath") && RunningLevel != 100)
        ShowSlot(Cat_Skeleton, "Dirt");
}

void HUDLayer::RunAnimation(float delay, float duration, std::string name)
{
    SkeletonAnimation* cat = Cat_Skeleton;
    runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([cat, name] {
                                   // 254 looks the same as 255 on screen, which lets the opacity
                                   // carry the busy flag without a visible change.
                                   cat->setOpacity(254);
                                   cat->clearTracks();
                                   cat->setAnimation(1, name, true);
                               }),
                               DelayTime::create(duration), CallFunc::create([cat] {
                                   cat->clearTracks();
                                   cat->setOpacity(255);
                               })));
}

float HUDLayer::getAnimationDuration(std::string name)
{
    return GetAnimationDuration(Cat_Skeleton, name);
}


void HUDLayer::Eye_Rotation_Began()
{
    int eyes = store()->getIntegerForKey("Character_Dressup_Item5");
    if (eyes == 0)
        eyes = 1;
    Cat_Skeleton->updateWorldTransform();
    std::string eyeBones[] = {getFormatedString("Dressup/Eye/%d", eyes), getFormatedString("Dressup/Eye/%d_2", eyes)};
    for (const std::string& name : eyeBones) {
        if (Bone* bone = Cat_Skeleton->findBone(name))
            log("eye %.0f %.0f", bone->getWorldX(), bone->getWorldY());
    }
    schedule(schedule_selector(HUDLayer::Eye_Rotation_Move));
}

void HUDLayer::Eye_Rotation_Move(float) {}

void HUDLayer::Eye_Rotation_End() {}



void HUDLayer::Tap_Sound()
{
    SimpleAudioEngine::getInstance()->playEffect("Other Button.mp3");
}

void HUDLayer::Entry_Sound()
{
    SimpleAudioEngine::getInstance()->playEffect("");
}

void HUDLayer::Start_Vocal()
{
    SimpleAudioEngine::getInstance()->playEffect("");
}

int HUDLayer::FoldNeed(int need)
{
    // This is no clamp: 5 stays 5, but 6 and -1 both become 0.
    return need < 0 || need > 5 ? 0 : need;
}

void HUDLayer::Voice(const std::string& file)
{
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    // Stopping by the remembered id cuts only the last voice started here; other effects play on.
    audio->stopEffect(Cat_Sound_Id);
    Cat_Sound_Id = audio->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void HUDLayer::StopVoice()
{
    SimpleAudioEngine::getInstance()->stopEffect(Cat_Sound_Id);
}
