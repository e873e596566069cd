// The row of stars that counts a mini-game's progress.
//
// A row is N slots of the empty image; earning shows the earned image in the
// next slot, either on the slot itself or on a second sprite laid over it
// (then the earned sprites wait at scale 0). The row never writes past its
// last slot: an earn on a full row does nothing.
#pragma once

#include <vector>

#include "common/GameCommon.h"

// An (empty, earned) pair of star images.
struct StarImages {
    const char* empty;
    const char* earned;
};

constexpr StarImages kBlankStars{"Blankstar.png", "Fullstar.png"};
constexpr StarImages kMiniGame15Stars{"MiniGame15_star2.png", "MiniGame15_star.png"};
constexpr StarImages kFrostBiteStars{"4FrostBite_star2.png", "4FrostBite_star.png"};
constexpr StarImages kImgStars{"Img_Star_1.png", "Img_Star_2.png"};

// How an earned star shows.
struct StarEarn {
    enum class Show {
        AtOnce,            // the slot's image changes at once, the sound plays at once
        ImageChangePulse,  // after `delay`: the image changes, then a pulse to 0.7 u and back (0.1 s each)
        SwellImageChange,  // together on the slot: scale to 0.9 and back to 1 (0.3 s each), the image
                           // changing after `delay`, and "Star Collect.mp3" as a SoundAction of soundDuration
    };
    Show show = Show::AtOnce;
    float delay = 0;
    // Above 0: "Star Collect.mp3" plays as a SoundAction of this length on
    // the game layer, `delay` after the earn; 0: a plain effect at once.
    float soundDuration = 0;
};

// The game's star slots (its Img_Star array) and their images.
struct StarRow {
    Sprite** slots = nullptr;
    int size = 0;
    StarImages images{};
};

// The slots of `row`, one sprite of the empty image at each position, added
// to `game` at z with the scale (scaleX, scaleY).
void BuildStarRow(Node* game, const StarRow& row, const std::vector<Vec2>& positions, int z, float scaleX,
                  float scaleY);

// Shows the slot at index `count` as earned, plays "Star Collect.mp3" and adds
// one to count. Returns false, doing nothing, when the row is full.
bool EarnStar(Node* game, const StarRow& row, int& count, const StarEarn& how);

// Every slot shows the empty image again and count returns to 0; the sound
// plays when given.
void ClearStars(const StarRow& row, int& count, const char* sound);

// A row whose earned star is a second sprite over each slot (the games'
// Img_Star_Empty and Img_Star_Full): the slots always show the empty image,
// the earned sprites over them wait at scale 0 until earned.
struct OverlayStarRow {
    Sprite** empty = nullptr;
    Sprite** full = nullptr;
    int size = 0;
    StarImages images{};
};

// The order the two sprites of the slots are made in; at equal z it is the
// order they draw and take touches in.
enum class OverlayOrder {
    EachSlotThenItsStar,  // empty 0, earned 0, empty 1, earned 1, ...
    SlotsThenStars,       // every empty slot, then every earned star
};

// Both sprites of each slot at its position, added to `game` at z (the
// empty one at (scaleX, scaleY)), the earned one at scale 0.
void BuildOverlayStarRow(Node* game, const OverlayStarRow& row, const std::vector<Vec2>& positions, int z,
                         float scaleX = 1, float scaleY = 1,
                         OverlayOrder order = OverlayOrder::EachSlotThenItsStar);

// "Star Collect.mp3" plays, the earned sprite over slot `count` grows to
// `peak` and settles at 1 (0.1 s each), and count goes up by one. Returns
// false, doing nothing, when the row is full.
bool EarnOverlayStar(const OverlayStarRow& row, int& count, float peak);

// How an overlaid star grows in: after `delay`, from 0 to 1 with a back-out
// ease of `time`. "Star Collect.mp3" plays at once when soundDuration is 0,
// otherwise as a SoundAction of that length on the star once it has grown.
struct StarGrow {
    float time = 0.5f;
    float delay = 0;
    float soundDuration = 0;
};

// Grows the earned star at index `count` as `how` says and adds one to
// count. Returns false, doing nothing, when the row is full.
bool GrowStar(const OverlayStarRow& row, int& count, const StarGrow& how = {});

// Every earned star shrinks back to scale 0 (back-out ease, 0.5 s) and count
// returns to 0.
void ShrinkStars(const OverlayStarRow& row, int& count);
