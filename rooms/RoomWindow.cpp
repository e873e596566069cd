/*
 * Moves a window sprite one picture along per tap, with the sprite itself remembering picture and
 * direction.
 */
#include "rooms/RoomWindow.h"

namespace {

constexpr uint8_t kSteppingUp = 255;
constexpr uint8_t kSteppingDown = 250;

} // namespace

int StepWindowPicture(Sprite* window, int lastPicture, const char* key)
{
    TapButtonSound();
    int picture = window->getTag() + (window->getOpacity() == kSteppingUp ? 1 : -1);
    // At either end it turns and steps back from there.
    if (picture > lastPicture) {
        // With lastPicture 9, stepping up from 9 gives 10, so picture 8 shows and the next taps go
        // down.
        picture = lastPicture - 1;
        window->setOpacity(kSteppingDown);
    } else if (picture < 1) {
        picture = 2;
        window->setOpacity(kSteppingUp);
    }
    window->setTag(picture);
    window->setTexture(getFormatedString("Lv_Room_Window%d.png", picture));
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey(key, picture);
    store->flush();
    return picture;
}
