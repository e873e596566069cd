/*
 * Shows the stored dirt of one room and wipes it spot by spot. Building reads a saved flag for
 * each spot and makes all the sprites, hiding the clean ones, so later code can use every pointer.
 * A cleaning call finds one visible spot under the point, clears its flag, hides it and replays
 * the single particle effect there. Visibility is the working state after that; the flags are not
 * read again.
 */
#include "pet/Common_DirtView.h"
#include "common/TouchBinding.h"

#include <cstdio>

namespace {

// Far outside the screen, where the particle effect waits until the first cleaning.
constexpr float kParked = 100000.0f;

struct SmudgeRow {
    int image;
    Vec2 pos;
    bool tinted;  // black at opacity 100; otherwise the image's own colours
    bool mirrored;
};

// Spots 1 to 5, in the order they are made; later ones draw above.
const SmudgeRow kSmudgeRows[Common_DirtView::kSmudges] = {
    {1, {370, 690}, true, false},
    {2, {1000, 800}, true, false},
    {3, {945, 270}, true, false},
    {4, {188, 140}, true, false},
    {4, {785, 150}, false, true},
};

} // namespace

Scene* Common_DirtView::createScene()
{
    return MakeScene<Common_DirtView>();
}

Common_DirtView::~Common_DirtView() = default;

void Common_DirtView::onKeyReleased(EventKeyboard::KeyCode, Event*) {}

// Room 2, spot 6 gives "IsDayChangedLevel26". Which_Level is read at each call, so it must not
// change between building the overlay and cleaning it, or another room's flag would be cleared.
// The buffer holds the 17-letter prefix and two ints of any size.
std::string Common_DirtView::DirtKey(int spot) const
{
    char key[48];
    std::snprintf(key, sizeof key, "IsDayChangedLevel%d%d", Which_Level, spot);
    return key;
}

bool Common_DirtView::isDirty(int spot) const
{
    // A key that was never stored reads as false, so the spot starts hidden.
    return UserDefault::getInstance()->getBoolForKey(DirtKey(spot));
}

bool Common_DirtView::init()
{
    if (!Layer::init())
        return false;
    GoogleAnalytics::sendScreen("Plumtuft: Common_DirtView");
    float sx = DesignScaleX(), sy = DesignScaleY();

    Img_Dirt_Sheet = Sprite::create("PopUp_Bg.png");
    Img_Dirt_Sheet->setPosition(Vec2(512 * sx, 384 * sy));
    Img_Dirt_Sheet->setScale(1.3f * sx, sy);
    addChild(Img_Dirt_Sheet);
    Img_Dirt_Sheet->setOpacity(100);
    Img_Dirt_Sheet->setVisible(isDirty(kSheetSpot));

    for (int i = 0; i < kSmudges; ++i) {
        const SmudgeRow& row = kSmudgeRows[i];
        Sprite* smudge = Sprite::create(getFormatedString("Common_DirtView_Dirt%d.png", row.image));
        if (row.tinted) {
            smudge->setColor(Color3B::BLACK);
            smudge->setOpacity(100);
        }
        smudge->setFlippedX(row.mirrored);
        smudge->setScale(sx, sy);
        addChild(smudge);
        // Spots count from 1 and the array from 0: Img_Dirt[0] is spot 1.
        smudge->setVisible(isDirty(i + 1));
        Img_Dirt[i] = smudge;
    }
    for (int i = 0; i < kSmudges; ++i)
        Img_Dirt[i]->setPosition(Vec2(kSmudgeRows[i].pos.x * sx, kSmudgeRows[i].pos.y * sy));

    Prtcl_Dirt = ParticleSystemQuad::create("Prtcl_Dirt_View.plist");
    Prtcl_Dirt->setScale(sx, sy);
    Prtcl_Dirt->setPosition(Vec2(kParked, kParked));
    addChild(Prtcl_Dirt);
    // Stops the emission that starts with creation; clean() restarts it with resetSystem.
    Prtcl_Dirt->stopSystem();

    AddBackKey();
    scheduleOnce(schedule_selector(Common_DirtView::EnableKeyBack), 2.0f);

    BindTouches(this, false);

    scheduleOnce(schedule_selector(Common_DirtView::Entry_Sound), 1.0f);
    return true;
}

bool Common_DirtView::CleanDirtAt(const Vec2& point)
{
    // At most one spot goes per call, and hidden ones are passed over. Where a smudge lies on the
    // sheet, the first tap takes the smudge and the second the sheet.
    for (int i = 0; i < kSmudges; ++i) {
        if (Img_Dirt[i]->isVisible() && boxHoldsPoint(Img_Dirt[i]->getBoundingBox(), point)) {
            clean(Img_Dirt[i], i + 1, point);
            return true;
        }
    }
    // The sheet comes last because its large box would otherwise win over the smudges lying on it.
    if (Img_Dirt_Sheet->isVisible() && boxHoldsPoint(Img_Dirt_Sheet->getBoundingBox(), point)) {
        clean(Img_Dirt_Sheet, kSheetSpot, point);
        return true;
    }
    return false;
}

// `number` must be the spot number belonging to `spot`, since it alone picks the key.
void Common_DirtView::clean(Sprite* spot, int number, const Vec2& point)
{
    UserDefault* store = UserDefault::getInstance();
    store->setBoolForKey(DirtKey(number), false);
    // Written out at once, so the spot stays clean even if the app ends right after.
    store->flush();
    spot->setVisible(false);
    // One effect serves all the spots, so cleaning a second one soon after cuts the first puff
    // short.
    Prtcl_Dirt->setPosition(point);
    Prtcl_Dirt->resetSystem();
}


bool Common_DirtView::onTouchesBegan(Touch* touch, Event*)
{
    Touch_Pos = TouchPoint(touch);
    // Returning true is what makes the moved and ended calls follow for this touch.
    return true;
}

void Common_DirtView::onTouchesMoved(Touch* touch, Event*)
{
    Touch_Pos = TouchPoint(touch);
}

void Common_DirtView::onTouchesEnded(Touch* touch, Event*)
{
    Touch_Pos = TouchPoint(touch);
    log("Vec2(POSX*%.0f,POSY*%.0f)", Touch_Pos.x, Touch_Pos.y);
}



void Common_DirtView::Tap_Sound()
{
    SimpleAudioEngine::getInstance()->playEffect("otherbutton.mp3", false, 1.0f, 0.0f, 1.0f);
}

void Common_DirtView::Entry_Sound(float)
{
    // The hook plays an empty name, which the audio engine ignores.
    SimpleAudioEngine::getInstance()->playEffect("", false, 1.0f, 0.0f, 1.0f);
}


void Common_DirtView::EnableKeyBack(float)
{
    Key_Listener->setEnabled(true);
}
