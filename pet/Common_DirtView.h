// The daily dirt overlay of a room of the home: a dimming sheet (spot 6) and
// five smudges (spots 1 to 5), each shown only while its bool key
// "IsDayChangedLevel<room><spot>" is true, the room being Which_Level when the
// overlay is built. The keys are read only at init. The overlay itself ignores
// taps (its listener never swallows); rooms clean a spot with CleanDirtAt, or
// by hand through the members.
#pragma once

#include "common/GameCommon.h"

class Common_DirtView : public SceneBase {
public:
    static constexpr int kSmudges = 5;
    static constexpr int kSheetSpot = 6;

    // A new scene holding one overlay (nothing uses it).
    static Scene* createScene();
    CREATE_FUNC(Common_DirtView)
    ~Common_DirtView() override;
    // Builds the sheet, the smudges and the parked cleaning puff.
    bool init() override;
    // The back key does nothing here.
    void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event) override;
    // Each stores the point in Touch_Pos and claims the touch; ended also logs it.
    virtual bool onTouchesBegan(Touch* touch, Event* event);
    virtual void onTouchesMoved(Touch* touch, Event* event);
    virtual void onTouchesEnded(Touch* touch, Event* event);

    // The first visible spot (smudges 1 to 5, then the sheet) whose box holds
    // the point (in the overlay's space, which is its room's) is cleaned: its
    // key set to false and flushed, hidden, the puff moved there and restarted.
    // Returns whether a spot was cleaned.
    bool CleanDirtAt(const Vec2& point);
    // The settings key of a spot (1 to 6) of the current room, Which_Level.
    std::string DirtKey(int spot) const;

    // Operations nothing calls: input on and off, two sounds, back key off.
    void Tap_Sound();
    void Entry_Sound(float dt);
    // Switches the back-key listener on; run once 2 s after init.
    void EnableKeyBack(float dt);

    Sprite* Img_Dirt_Sheet = nullptr;
    Vec2 Touch_Pos;
    Sprite* Img_Dirt[kSmudges] = {};
    ParticleSystemQuad* Prtcl_Dirt = nullptr;

protected:
    Common_DirtView() = default;

private:
    bool isDirty(int spot) const;
    void clean(Sprite* spot, int number, const Vec2& point);
};
