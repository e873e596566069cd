/*
 * Squeezes a room horizontally under one layout flag, and switches event dispatch on when asked.
 */
#include "common/RoomLayers.h"

namespace {

constexpr float kRoomSqueeze = 0.8f;

} // namespace

void SqueezeRoom(Layer* room, Sprite* bg, float bgScaleX)
{
    // Without the flag both nodes keep their scale and bgScaleX is ignored.
    if (!isIphone5)
        return;
    room->setScaleX(kRoomSqueeze);
    bg->setScaleX(bgScaleX);
}

void SwitchInputOnAtStart()
{
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
}
