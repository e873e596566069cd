// The idle picker: whenever the cat is free it gets a short bundle of
// animations (and sometimes a voice) drawn from its mood's table; the random
// walk and the living-room sofa bout.
#include <array>

#include "pet/HUDLayer.h"
#include "pet/HUDLayerSofaRoom.h"

namespace {

// One bundle: an optional voice, an optional animation set at once, up to two
// queued behind it, and the mood that follows. `walk` makes the cat wander.
struct IdleBundle {
    // A null field skips its step in PlayAnimation; a null nextMood keeps the current mood.
    const char* voice = nullptr;
    const char* set = nullptr;
    const char* queue1 = nullptr;
    const char* queue2 = nullptr;
    const char* nextMood = nullptr;
    bool walk = false;
};

// How many bundles a mood chooses from: five, three or two. A table must fill at least that many
// entries, since the unfilled rest of its array are empty bundles that the draw must not reach.
enum class Draw { Five, Three, Coin };

struct MoodTable {
    const char* mood;
    Draw draw;
    // When set, the previous voice is cut even if the drawn bundle is silent; otherwise it may run
    // on into a silent bundle.
    bool stopVoiceFirst;
    std::array<IdleBundle, 5> bundles;  // by the drawn value
};

IdleBundle bundle(const char* voice, const char* set, const char* q1, const char* q2)
{
    return {voice, set, q1, q2, nullptr, false};
}

// Repeating a bundle raises its odds: "sad" holds the plain one three times, so it comes up in 3
// of 5 draws. The empty bundle of "Cloth_View_Select" plays nothing and keeps the mood, so the
// next frame draws again. "Cloth_View_Idel" only queues, which lets the running clothes animation
// finish first.
const MoodTable kMoods[] = {
    {"sad", Draw::Five, false,
     {bundle("Cat_Sad_Front_Move_Hand_On_Face.mp3", "Sad_Front", "Sad_Front_EB", "Sad_Front"),
      bundle("Cat_Sad_Tell_Down.mp3", "Sad_Tell_Down", "Sad_EB", "Sad"), bundle(nullptr, "Sad", "Sad_EB", "Sad"),
      bundle(nullptr, "Sad", "Sad_EB", "Sad"), bundle(nullptr, "Sad", "Sad_EB", "Sad")}},
    {"idel", Draw::Five, false,
     {IdleBundle{nullptr, nullptr, nullptr, nullptr, nullptr, true},
      bundle(nullptr, "Exersize", "Normal_Idle_EB", "Normal_Idle"),
      bundle("Cat_Hi.mp3", "Hi", "Normal_Idle_EB", "Normal_Idle"),
      bundle("Cat_Tired_Looking_Around.mp3", "Tired_Looking_Around", "Tired_Idle", "Tired_Idle_EB"),
      bundle(nullptr, "Normal_Idle_Right_Eyeclose", "Normal_Idle_EB", "Normal_Idle")}},
    {"hang", Draw::Five, false,
     {bundle(nullptr, "Hangging_Change_Mouth", "Hangging_EB", "Hangging"),
      bundle(nullptr, "Hangging_Hand_&_Leg_Move", "Hangging_EB", "Hangging"),
      bundle(nullptr, "Hangging", "Hangging_EB", "Hangging"), bundle(nullptr, "Hangging", "Hangging_EB", "Hangging"),
      bundle(nullptr, "Hangging", "Hangging_EB", "Hangging")}},
    {"fever", Draw::Five, false,
     {bundle("Cat_Fever_Sad_Idle_Vibrate.mp3", "Fever_Sad_Idle_Vibrate", "Fever_Sad_Idle_EB", "Fever_Sad_Idle"),
      bundle(nullptr, "Fever_Sad_Left", "Fever_Sad_Idle_EB", "Fever_Sad_Idle"),
      bundle(nullptr, "Fever_Sad_Idle", "Fever_Sad_Idle_EB", "Fever_Sad_Idle"),
      bundle(nullptr, "Fever_Sad_Idle", "Fever_Sad_Idle_EB", "Fever_Sad_Idle"),
      bundle(nullptr, "Fever_Sad_Idle", "Fever_Sad_Idle_EB", "Fever_Sad_Idle")}},
    {"teeth", Draw::Five, false,
     {bundle("Cat_Teeth_View_Sad_2_Hand_Move_On_Face2.mp3", "Teeth_View_Sad_2_Hand_Move_On_Face",
            "Teeth_View_Sad_Idle", "Teeth_View_Sad_Idle_EB"),
      bundle("Cat_Teeth_View_Sad_2_Hand_Move_On_Face2.mp3", "Teeth_View_Sad_2_Hand_Move_On_Face2",
            "Teeth_View_Sad_Idle", "Teeth_View_Sad_Idle_EB"),
      bundle(nullptr, "Teeth_View_Sad_Idle_EB", "Teeth_View_Sad_Idle", "Teeth_View_Sad_Idle_EB"),
      bundle(nullptr, "Teeth_View_Sad_Idle_EB", "Teeth_View_Sad_Idle", "Teeth_View_Sad_Idle_EB"),
      bundle(nullptr, "Teeth_View_Sad_Idle_EB", "Teeth_View_Sad_Idle", "Teeth_View_Sad_Idle_EB")}},
    {"sleep", Draw::Five, false,
     {bundle("Cat_Sleep_Time_2.mp3", "Sleep_Time_1", "Sleeping_Idle_Sad_EB", "Sleeping_Idle_Sad"),
      bundle("Cat_Sleeping_Idle_Yawn_1.mp3", "Sleeping_Idle_Yawn_1", "Sleeping_Idle_Sad_EB", "Sleeping_Idle_Sad"),
      bundle("Cat_Sleeping_Idle_Yawn_2.mp3", "Sleeping_Idle_Yawn_2", "Sleeping_Idle_Sad_EB", "Sleeping_Idle_Sad"),
      bundle(nullptr, "Sleeping_Idle_Sad", "Sleeping_Idle_Sad_EB", "Sleeping_Idle_Sad"),
      bundle(nullptr, "Sleeping_Idle_Sad", "Sleeping_Idle_Sad_EB", "Sleeping_Idle_Sad")}},
    {"toilet", Draw::Coin, false,
     {bundle("Cat_Washroom_Idle_Control.mp3", "Washroom_Idle_Control", "Washroom_Idle_EB", "Washroom_Idle_EB"),
      bundle(nullptr, "Washroom_Idle_Eyeball_Movment", "Washroom_Idle_EB", "Washroom_Idle_EB")}},
    {"hungry", Draw::Five, false,
     {bundle("Cat_Hungry_2.mp3", "Hungry_2", "Idle_EB", "Idle"), bundle("Cat_Hungry.mp3", "Hungry", "Idle_EB", "Idle"),
      bundle(nullptr, "Idle", "Idle_EB", "Idle"), bundle(nullptr, "Idle", "Idle_EB", "Idle"),
      bundle(nullptr, "Idle", "Idle_EB", "Idle")}},
    {"Sofa_Sit", Draw::Five, true,
     {bundle("Cat_Sofa_Sit_Idle_Normal_Tounge.mp3", "Sofa_Sit_Idle_Normal_Tounge", "Sofa_Sit_Idle_EB", "Sofa_Sit_Idle"),
      bundle("Cat_Sofa_Sit_Idle_Meow.mp3", "Sofa_Sit_Idle_Meow", "Sofa_Sit_Idle_EB", "Sofa_Sit_Idle"),
      bundle(nullptr, "Sofa_Sit_Idle_Leg_Movement", "Sofa_Sit_Idle_EB", "Sofa_Sit_Idle"),
      bundle(nullptr, "Sofa_Sit_HOld_Leg_Dance", "Sofa_Sit_Idle_EB", "Sofa_Sit_Idle"),
      bundle(nullptr, "Sofa_Sit_Idle_Bore", "Sofa_Sit_Idle_EB", "Sofa_Sit_Idle")}},
    {"Idel_Kitchen", Draw::Three, true,
     {bundle("Cat_Hungry.mp3", "Hungry", "Normal_Idle_EB", "Normal_Idle"),
      bundle("Cat_Hungry_2.mp3", "Hungry_2", "Normal_Idle_EB", "Normal_Idle"),
      bundle("Cat_Idle_Move_Tongue.mp3", "Idle_Move_Tongue", "Normal_Idle_EB", "Normal_Idle")}},
    {"Cloth_View_Idel", Draw::Coin, false,
     {bundle(nullptr, nullptr, "Idle", nullptr), bundle(nullptr, nullptr, "Idle_EB", nullptr)}},
    {"Falldown_Idle_EB", Draw::Coin, false,
     {bundle(nullptr, "Falldown_Idle_up", "Falldown_Idle", "Falldown_Idle_EB"),
      bundle(nullptr, "Falldown_Idle_Movement", "Falldown_Idle", "Falldown_Idle_EB")}},
    {"Cloth_View_Select", Draw::Five, true,
     {IdleBundle{"Cat_Cloth_View_Animation_1.mp3", "Cloth_View_Animation_1", nullptr, nullptr, "Cloth_View_Idel"},
      IdleBundle{"Cat_Cloth_View_Animation_2.mp3", "Cloth_View_Animation_2", nullptr, nullptr, "Cloth_View_Idel"},
      IdleBundle{},
      IdleBundle{"Cat_Cloth_View_Animation_3.mp3", "Cloth_View_Animation_3", nullptr, nullptr, "Cloth_View_Idel"},
      IdleBundle{"Cat_Cloth_View_Happy.mp3", "Cloth_View_Happy", nullptr, nullptr, "Cloth_View_Idel"}}},
};

// Returns null for a mood without a table. PlayAnimation then checks the three moods it handles by
// name, and any other text leaves the cat as it is.
const MoodTable* moodTable(const std::string& mood)
{
    for (const MoodTable& table : kMoods)
        if (mood == table.mood)
            return &table;
    return nullptr;
}

int drawFor(Draw draw)
{
    // The draw is unsigned, so the remainder is never negative: 7 gives 2 for Five, 1 for Three
    // and 1 for Coin.
    uint32_t r = randomU32();
    switch (draw) {
    case Draw::Five: return int(r % 5);
    case Draw::Three: return int(r % 3);
    case Draw::Coin: return int(r & 1);
    }
    return 0;
}

constexpr int kDanceCount = 13;
constexpr float kCatScale = 0.4f;
constexpr int kRefusingTag = 10; // the layer's tag while the cat refuses the sofa

} // namespace

// Runs each frame but acts only once the last queued animation has become the current one, so it
// picks when that animation starts and not when it ends. A bundle that sets an animation replaces
// it at that moment; one that only queues adds to the chain without a gap.
void HUDLayer::PlayAnimation(float)
{
    // A refusal of the sofa plays to its end, as the cat's other busy states do.
    if (Cat_Skeleton->hasQueued(1) || Cat_Skeleton->getOpacity() != 255 || IstreeViewOpened ||
        getTag() == kRefusingTag)
        return;

    if (const MoodTable* table = moodTable(CurrentState)) {
        if (table->stopVoiceFirst)
            StopVoice();
        const IdleBundle& pick = table->bundles[std::size_t(drawFor(table->draw))];
        if (pick.walk) {
            IdelWalk();
            return;
        }
        if (pick.voice)
            Voice(pick.voice);
        // Setting must come before queueing, because setAnimation drops whatever waits on the
        // track.
        if (pick.set)
            Cat_Skeleton->setAnimation(1, pick.set, false);
        if (pick.queue1)
            Cat_Skeleton->addAnimation(1, pick.queue1, false, 0);
        if (pick.queue2)
            Cat_Skeleton->addAnimation(1, pick.queue2, false, 0);
        if (pick.nextMood)
            CurrentState = pick.nextMood;
        return;
    }
    if (CurrentState == "dance") {
        // The remainder runs from 0 to 12, so n is 1 to 13.
        int n = int(randomU32() % kDanceCount) + 1;
        Voice(getFormatedString("Cat_Dance_%d", n));
        Cat_Skeleton->addAnimation(1, getFormatedString("Dance_%d", n), false, 0);
    } else if (CurrentState == "Sofa_Put_On_Sofa") {
        StartSofaBout();
    } else if (CurrentState == "Sofa_Jump") {
        SofaJump();
    }
}

void HUDLayer::IdelWalk()
{
    Cat_Skeleton->stopAllActions();
    Vec2 cat = Cat_Skeleton->getPosition();
    // 512 splits the room in two. From x 456 with a draw of 0.5 the target is 600 + 150 = 750; a
    // cat at 700 would get 300 instead.
    float targetX = cat.x < 512 ? 600 + random01() * 300 : 150 + random01() * 300;
    float scaleX = Cat_Skeleton->getScaleX();
    // The sign of the x scale is the facing, positive to the right; it flips only when the target
    // lies behind the cat.
    if ((targetX < cat.x && scaleX > 0) || (targetX > cat.x && scaleX < 0))
        Cat_Skeleton->setScaleX(-scaleX);
    // Measured to the target at height 0, so the cat's own height counts too: from (456, 100) to
    // 750 is about 310 units, or 1.55 s.
    float seconds = 0.005f * Vec2(targetX, 0).distance(cat);
    RunAnimation(0, seconds, "Walk_Sad");
    targetX = clampf(targetX, 150.0f, 900.0f);
    Cat_Skeleton->runAction(MoveTo::create(seconds, Vec2(targetX, Cat_Skeleton->getPositionY())));
    // This delay draws nothing: a running action on the shadow is how TouchFloor knows that the
    // cat is walking.
    Img_Shadow->runAction(DelayTime::create(seconds));
}

void HUDLayer::StartSofaBout()
{
    // HidePopup must come first: it plans the next pop while the opacity is 255 and stops a fade
    // that would bring the opacity back there. The 254 set afterwards makes that planned pop do
    // nothing, so the bubble stays away during the bout.
    HidePopup();
    Img_Popup->setOpacity(254);
    Voice("Cat_Sofa_Put_On_Sofa.mp3");
    Cat_Skeleton->addAnimation(1, "Sofa_Put_On_Sofa", false, 0);
    CurrentState = "Sofa_Jump";
    if (HUDSofaRoom* room = SofaRoom()) {
        if (room->Prtcl_Music)
            room->Prtcl_Music->stopAllActions();
        BounceSofa(0, 0.2f, 1);
    }
}

// One step of the bout, chosen by how often it has been called: steps 1, 2, 5 and 6 are plain
// jumps, 3 is a high bounce, 4 may throw the cat off and 7 does so for certain. The count stays
// above 0 after a fall, so a low touch in TouchSofa still ends the bout.
void HUDLayer::SofaJump()
{
    ++Sofa_Jump_Count;
    StopVoice();
    float highBounce = getAnimationDuration("Sofa_Jump_2_Continue");
    switch (Sofa_Jump_Count) {
    case 3:
        Voice("Cat_Sofa_Jump_2_Continue.mp3");
        Cat_Skeleton->addAnimation(1, "Sofa_Jump_2_Continue", false, 0);
        // The cat goes up 200 and back down in the first half of the animation's length, and the
        // sofa's squeeze waits just as long. With a 2 s animation the sofa gives at 1 s, as the
        // cat lands.
        Cat_Skeleton->runAction(JumpBy::create(highBounce / 2, Vec2(0, 0), 200, 1));
        BounceSofa(highBounce / 2, 0.1f, 1);
        return;
    case 4:
        // One chance in three. Otherwise nothing is queued and the picker comes straight back with
        // step 5.
        if (randomU32() % 3 == 1)
            SofaFallOff(highBounce);
        return;
    case 7:
        SofaFallOff(highBounce);
        return;
    default:
        Voice("Cat_Sofa_Jump.mp3");
        Cat_Skeleton->addAnimation(1, "Sofa_Jump", false, 0);
        // Each round takes 0.8 + 0.1 + 0.1 = 1 s, so the four squeezes last 4 s.
        BounceSofa(0.8f, 0.1f, 4);
        return;
    }
}

// Throws the cat off to the right: from (162, 257) it lands at (262, 100). The mood changes only
// in the landing callback, which is lost if the cat's actions are stopped in flight; LiftCat and
// the low touch in TouchSofa therefore set the mood themselves.
void HUDLayer::SofaFallOff(float duration)
{
    Voice("Cat_Sofa_Jump_2_Continue.mp3");
    Cat_Skeleton->addAnimation(1, "Sofa_Jump_2_Continue", false, 0);
    SkeletonAnimation* cat = Cat_Skeleton;
    Vec2 landing(cat->getPositionX() + 100, 100);
    cat->runAction(Sequence::create(JumpTo::create(duration / 2, landing, 700, 1), CallFunc::create([cat] {
                                        CurrentState = "Falldown_Idle_EB";
                                        cat->clearTracks();
                                        cat->setAnimation(1, "Falldown_Idle", false);
                                        // A cat dropped on the sofa was shrunk to 0.3; this
                                        // restores its floor size and, being positive, turns it to
                                        // the right.
                                        cat->setScale(kCatScale);
                                    })));
}

// The sofa gives under the cat: after delay, squeezed to 95 % and back, each
// way in `seconds`, `times` times in a row (the delay comes before each).
void HUDLayer::BounceSofa(float delay, float seconds, unsigned times)
{
    HUDSofaRoom* room = SofaRoom();
    if (!room || !room->Img_Sofa[0])
        return;
    // Both scales are absolute, so each round ends at full height whatever the sofa's scale was
    // before.
    Sequence* squeeze = Sequence::create(DelayTime::create(delay), ScaleTo::create(seconds, 1.0f, 0.95f),
                                         ScaleTo::create(seconds, 1.0f, 1.0f));
    room->Img_Sofa[0]->runAction(Repeat::create(squeeze, times));
}

bool HUDLayer::InLivingRoom()
{
    return Which_Level == 3 && !IsHospitalView;
}

HUDSofaRoom* HUDLayer::SofaRoom() const
{
    if (!InLivingRoom())
        return nullptr;
    // Climbs from the direct parent and takes the nearest match. HUDSofaRoom is not a node class,
    // so only a dynamic cast can find it beside the node base. A layer not yet added to a parent
    // gets null.
    for (Node* node = getParent(); node; node = node->getParent())
        if (auto* room = dynamic_cast<HUDSofaRoom*>(node))
            return room;
    return nullptr;
}
