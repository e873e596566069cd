// The window of the living room and the bedroom: each tap steps its picture
// "Lv_Room_Window<n>.png" one on, back and forth between 1 and the last. The
// tag holds the picture; opacity 255 steps up, 250 down.
#pragma once

#include "common/GameCommon.h"

// Plays the tap sound, steps the window's picture, shows it and saves it in
// the int key; returns the new picture.
int StepWindowPicture(Sprite* window, int lastPicture, const char* key);
