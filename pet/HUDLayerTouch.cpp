// The cat under the player's finger: the bubble tap, the sofa, petting,
// lifting and dropping, and walking to a tapped spot on the floor.
#include <algorithm>

#include "pet/HUDLayer.h"
#include "pet/HUDLayerSofaRoom.h"

namespace {

constexpr int kCatFreeTag = 100;
constexpr int kRefusingTag = 10;
constexpr int kAfterRefusalTag = 1;
constexpr float kCatScale = 0.4f;
// Lies below the 0.35 limit in TouchFloor, so a cat dropped on the sofa does not walk off at a
// floor tap.
constexpr float kSofaCatScale = 0.3f;
constexpr float kWalkSecondsPerUnit = 0.005f;
constexpr float kFloorTapMaxY = 140;
constexpr float kEndBoutMaxY = 150;
constexpr float kLiftDistance = 20;
constexpr float kTapCooldownSeconds = 1.5f;
// Stands on the cat's position, centred across: a cat at (456, 100) is hit from x 356 to 556 and y
// 100 to 400.
const Size kCatBox(200, 300);

int storedNeed()
{
    return UserDefault::getInstance()->getIntegerForKey("PopupFlag");
}

} // namespace

// Offers the touch to the bubble, the sofa, the cat and the floor in that order. Touch_State then
// carries the gesture: 0 nothing, 1 finger on the cat, 2 cat lifted, 3 tap reaction playing.
bool HUDLayer::onTouchesBegan(Touch* touch, Event*)
{
    Vec2 p = convertTouchToNodeSpace(touch);
    Touch_Pos = p;
    Touch_Start = p;
    TapBubble(p);
    if (Cat_Skeleton->getTag() != kCatFreeTag)
        return true;
    if (InLivingRoom() && islevelcreated == 1) {
        bool claimed = false;
        // True means the touch is settled, not that it is kept: while the sofa or a pillow is
        // still null, it is settled and refused.
        if (TouchSofa(p, claimed))
            return claimed;
    }
    // The cat goes before the floor because the two overlap: its box starts at its feet, at y 100,
    // and floor taps reach up to 140.
    if (TouchCat(p))
        return true;
    TouchFloor(p);
    return true;
}

void HUDLayer::onTouchesMoved(Touch* touch, Event*)
{
    Vec2 p = convertTouchToNodeSpace(touch);
    Touch_Pos = p;
    if (Cat_Skeleton->getTag() != kCatFreeTag)
        return;
    if (Touch_State == 2) {
        // The offset keeps the grabbed spot under the finger, then the limits hold the cat inside
        // x 150..900 and y 30..460. A finger at (80, 500) with offset (0, -50) puts it at (150,
        // 450).
        Vec2 to = p + Drag_Offset;
        to.y = std::max(to.y, 30.0f);
        to.x = std::max(to.x, 150.0f);
        to.y = std::min(to.y, 460.0f);
        to.x = std::min(to.x, 900.0f);
        Cat_Skeleton->setPosition(to);
        return;
    }
    if (Touch_State != 1)
        return;
    if (HUDSofaRoom* room = SofaRoom()) {
        Sprite* sofa = room->Img_Sofa[0];
        if (sofa && sofa->getNumberOfRunningActions() > 0) {
            // Stopping a squeeze halfway would leave the sofa flattened, so its full scale is set
            // again.
            sofa->stopAllActions();
            sofa->setScale(1, 1);
        }
    }
    // Smaller moves still count as a tap: from (400, 200) to (412, 216) is exactly 20 and does not
    // lift the cat yet.
    if (Touch_Start.distance(p) > kLiftDistance)
        LiftCat(p);
}

void HUDLayer::onTouchesEnded(Touch* touch, Event*)
{
    Vec2 p = convertTouchToNodeSpace(touch);
    Touch_Pos = p;
    // Has to come before DropCat, which would send the cat down to the floor.
    if (DropOnSofa())
        return;
    if (Touch_State == 1 || Touch_State == 3)
        TapCat(p);
    else if (Touch_State == 2)
        DropCat();
    if (Img_Popup->getOpacity() == 255)
        SchedulePopup(3.0f);
    log("Hud Layer Vec2(POSX*%.0f,POSY*%.0f)", Cat_Skeleton->getPositionX(), Cat_Skeleton->getPositionY());
}

// The living room's sofa rules; true when they decided the touch (claimed
// says whether the layer keeps it).
bool HUDLayer::TouchSofa(const Vec2& p, bool& claimed)
{
    HUDSofaRoom* room = SofaRoom();
    if (!room || !room->Img_Sofa[0] || !room->Img_Sofa[1] || !room->Img_Sofa[2]) {
        claimed = false;
        return true;
    }
    log("lvl->Img_Sofa[1]");
    Sprite* sofa = room->Img_Sofa[0];
    claimed = true;
    bool onPillow = boxHoldsPoint(room->Img_Sofa[1]->getBoundingBox(), p) ||
                    boxHoldsPoint(room->Img_Sofa[2]->getBoundingBox(), p);
    if (boxHoldsPoint(sofa->getBoundingBox(), p) && Sofa_Jump_Count < 1 && !onPillow) {
        if (storedNeed() < 2) {
            // A further touch during the refusal is kept but does not start it again.
            if (getTag() != kRefusingTag) {
                setTag(kRefusingTag);
                Cat_Skeleton->stopAllActions();
                Cat_Skeleton->clearTracks();
                Cat_Skeleton->setAnimation(1, "Fever_Sad_NO", false);
                // Timed on the layer: a walk or a lift that stops the cat's actions must not keep the tag at 10.
                runAction(Sequence::create(DelayTime::create(GetAnimationDuration(Cat_Skeleton, "Fever_Sad_NO")),
                                           CallFunc::create([this] { setTag(kAfterRefusalTag); })));
            }
        } else {
            // The cat is put straight onto the sofa. Opacity 255 and an empty track let the picker
            // start the bout, which it finds through the mood set here.
            Cat_Skeleton->stopAllActions();
            Cat_Skeleton->setOpacity(255);
            Cat_Skeleton->setScale(kCatScale);
            Cat_Skeleton->setPosition(Vec2(162, 257));
            Cat_Skeleton->clearTracks();
            CurrentState = "Sofa_Put_On_Sofa";
            Touch_State = 0;
            Sofa_Jump_Count = 0;
        }
        return true;
    }
    // A low touch during a bout brings the cat down under the finger. It undoes what the bout
    // changed: the squeezed sofa, the jump count, the cat's scale and the silenced bubble.
    if (p.y < kEndBoutMaxY && Sofa_Jump_Count > 0) {
        Cat_Skeleton->stopAllActions();
        sofa->stopAllActions();
        sofa->setScale(1, 1);
        Sofa_Jump_Count = 0;
        Cat_Skeleton->setScale(kCatScale);
        Cat_Skeleton->setPosition(Vec2(p.x, Floor_Y));
        Cat_Skeleton->clearTracks();
        CurrentState = "idel";
        Img_Popup->setOpacity(255);
        return true;
    }
    return false;
}

// A touch on the free cat: the finger is down on it. True when it was on the cat.
bool HUDLayer::TouchCat(const Vec2& p)
{
    Vec2 cat = Cat_Skeleton->getPosition();
    Rect box(cat.x - kCatBox.width / 2, cat.y, kCatBox.width, kCatBox.height);
    if (!boxHoldsPoint(box, p) || Cat_Skeleton->getOpacity() != 255)
        return false;
    // In the bathroom the right edge belongs to the room's tools.
    if ((Which_Level == 1 && p.x > 940) || Touch_State != 0)
        return true;
    // Hiding a shown bubble plans its next pop by itself. A hidden one only loses its pending pop,
    // which onTouchesEnded plans anew.
    if (Img_Popup->getScale() > 0.5f)
        HidePopup();
    else
        CancelPopup();
    Touch_State = 1;
    return true;
}

void HUDLayer::TouchFloor(const Vec2& p)
{
    float catX = Cat_Skeleton->getPositionX();
    float scaleX = Cat_Skeleton->getScaleX();
    if (p.y < kFloorTapMaxY && ((p.x < catX && scaleX > 0) || (p.x > catX && scaleX < 0))) {
        Cat_Skeleton->setScaleX(-scaleX);
        // Turning round ends the walk clock, so a tap behind a walking cat starts a new walk at
        // once, while a tap ahead is ignored until the walk is over.
        Img_Shadow->stopAllActions();
    }
    scaleX = Cat_Skeleton->getScaleX();
    float scale = Cat_Skeleton->getScale();
    bool walking = Img_Shadow->getNumberOfRunningActions() > 0;
    if (!walking && (scaleX > 0.3f || scaleX < -0.3f) && p.y < kFloorTapMaxY && (scale > 0.35f || scale < -0.35f))
        WalkTo(p);
}

void HUDLayer::WalkTo(const Vec2& p)
{
    Cat_Skeleton->stopAllActions();
    // Works out at 200 units a second: a tap 200 units away takes 1 s.
    float seconds = kWalkSecondsPerUnit * p.distance(Cat_Skeleton->getPosition());
    RunAnimation(0, seconds, "Walk_Sad");
    Vec2 to(clampf(p.x, 150.0f, 900.0f), Cat_Skeleton->getPositionY());
    Cat_Skeleton->runAction(MoveTo::create(seconds, to));
    Img_Shadow->runAction(DelayTime::create(seconds));
}

void HUDLayer::LiftCat(const Vec2& p)
{
    Touch_State = 2;
    // Must be read before "hang" replaces the mood. In the living room "idel" is kept instead, so
    // a cat lifted out of a sofa bout does not go on jumping after the drop.
    Saved_State = InLivingRoom() ? std::string("idel") : CurrentState;
    StopVoice();
    Cat_Skeleton->stopAllActions();
    Cat_Skeleton->setOpacity(255);
    Cat_Skeleton->clearTracks();
    Cat_Skeleton->setScale(kCatScale);
    Cat_Skeleton->setAnimation(1, "Hangging_EB", false);
    CurrentState = "hang";
    // With the cat at (456, 100) and the finger at (470, 180) the offset is (-14, -80); a finger
    // at (500, 250) then puts the cat at (486, 170).
    Drag_Offset = Cat_Skeleton->getPosition() - p;
    Img_Shadow->stopAllActions();
    Img_Shadow->setVisible(false);
    Sofa_Jump_Count = 0;
}

// A cat let go above the living-room sofa sits on it (only once the need is
// past sick and toilet). True when it was placed there.
bool HUDLayer::DropOnSofa()
{
    HUDSofaRoom* room = SofaRoom();
    if (!room || !room->Img_Sofa[0])
        return false;
    Sprite* sofa = room->Img_Sofa[0];
    Vec2 cat = Cat_Skeleton->getPosition();
    // Touching the sofa's box is not enough: the cat must also be above 295 and less than 80 to
    // either side of the sofa's x. A sofa at x 200 takes cats between 120 and 280.
    bool over = Cat_Skeleton->getBoundingBox().intersectsRect(sofa->getBoundingBox()) && cat.y > 295 &&
                cat.x > sofa->getPositionX() - 80 && cat.x < sofa->getPositionX() + 80;
    if (!over || Sofa_Jump_Count >= 1 || storedNeed() <= 1)
        return false;
    Cat_Skeleton->setScale(kSofaCatScale);
    Cat_Skeleton->setPosition(Vec2(162, 250));
    Cat_Skeleton->clearTracks();
    CurrentState = "Sofa_Put_On_Sofa";
    Img_Shadow->setVisible(true);
    Touch_State = 0;
    Sofa_Jump_Count = 0;
    return true;
}

void HUDLayer::TapCat(const Vec2& p)
{
    if (!boxHoldsPoint(Cat_Skeleton->getBoundingBox(), p) || !Cat_Skeleton->isVisible() ||
        Tap_Cooldown->getNumberOfRunningActions() > 0)
        return;
    Tap_Cooldown->runAction(DelayTime::create(kTapCooldownSeconds));
    int tap = int(randomU32() % 6) + 1;
    int angry = 3 + int(randomU32() & 1);
    // Keeps the picker from replacing the reaction until EndTapReaction sets 255 again.
    Cat_Skeleton->setOpacity(254);
    std::string tapName = getFormatedString("Tap_%d", tap);
    std::string angryName = getFormatedString("Angry_%d", angry);
    float tapSeconds = getAnimationDuration(tapName);
    float angrySeconds = getAnimationDuration(angryName);
    Cat_Skeleton->clearTracks();
    Cat_Skeleton->setAnimation(1, tapName, false);
    Cat_Skeleton->addAnimation(1, angryName, false, 0);
    // The cooldown can end before the reaction does, so a second tap may arrive during the first.
    // Dropping the old clock and sounds keeps the earlier ending from cutting the new reaction
    // short.
    Tap_Timer->stopAllActions();
    // The fade on the empty sprite only measures time: a 1.2 s tap and a 0.8 s angry animation end
    // the reaction after 2 s.
    Tap_Timer->runAction(Sequence::create(FadeIn::create(tapSeconds + angrySeconds),
                                          CallFunc::create([this] { EndTapReaction(); })));
    Tap_Timer->runAction(Sequence::create(SoundAction::create(getFormatedString("Cat_Tap_%d.mp3", tap), tapSeconds, 0),
                                          SoundAction::create(getFormatedString("Cat_Angry_%d.mp3", angry),
                                                              angrySeconds, 0)));
    Touch_State = 3;
}

void HUDLayer::EndTapReaction()
{
    Touch_State = 0;
    Cat_Skeleton->setOpacity(255);
}

void HUDLayer::DropCat()
{
    Touch_State = 0;
    CurrentState = Saved_State;
    Cat_Skeleton->clearTracks();
    // With two animations queued behind this one, the picker stays away until the last "Idle"
    // begins.
    Cat_Skeleton->setAnimation(1, "Idle", false);
    Cat_Skeleton->addAnimation(1, "Angry_3", false, 0);
    Cat_Skeleton->addAnimation(1, "Idle", false, 0);
    // Must precede the fall and the sound below, or it would cancel them.
    Cat_Skeleton->stopAllActions();
    Cat_Skeleton->runAction(
        EaseBounceOut::create(MoveTo::create(1.0f, Vec2(Cat_Skeleton->getPositionX(), Floor_Y))));
    Cat_Skeleton->runAction(Sequence::create(
        DelayTime::create(getAnimationDuration("Idle")),
        SoundAction::create("Cat_Angry_3.mp3", getAnimationDuration("Angry_3"), 0)));
    Img_Shadow->stopAllActions();
    // The shadow returns after 1 s, just as the fall ends. Until then its running action also
    // counts as walking in TouchFloor.
    Img_Shadow->runAction(Sequence::create(DelayTime::create(1.0f), Show::create()));
}
