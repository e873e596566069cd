// A small layer holding the more-apps button. Its picture is not an asset: the
// host downloads it and tells the library its path (MoreAppPath) and whether
// the button may show (isMoreAppShowFromService). The layer polls both every
// frame and, on the first frame that the host allows it and the file exists,
// loads exactly that file, shows it and stops polling for good. A tap on the
// shown picture asks the host to open its more-apps page. The creator places
// Img_More_Btn. Touches are never swallowed.
#pragma once

#include "common/GameCommon.h"

class MoreAppBTNCommon : public SceneBase {
public:
    // A new scene holding one more-apps layer (nothing uses it).
    static Scene* createScene();
    CREATE_FUNC(MoreAppBTNCommon)
    ~MoreAppBTNCommon() override;
    // Waits for the host's permission and picture; shows the button once.
    void update(float dt) override;
    // Tells the host to hide its promotion and own more-apps button; makes the
    // empty, hidden, parked button and starts polling.
    bool init() override;
    // Stores the point; a hit on the button calls the host. Always claims the touch.
    virtual bool onTouchesBegan(Touch* touch, Event* event);
    // Stores the point.
    virtual void onTouchesMoved(Touch* touch, Event* event);
    // Stores the point and logs it.
    virtual void onTouchesEnded(Touch* touch, Event* event);

    // A touch cool-down nothing uses: listener off, on, and off for t seconds.
    void DisableTouch();
    void EnableTouch();
    void TouchCoolDown(float seconds);

    EventListenerTouchOneByOne* Touch_Listener = nullptr;
    Vec2 Touch_Pos;
    Sprite* Img_More_Btn = nullptr;

protected:
    MoreAppBTNCommon() = default;

private:
};
