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
        GrowEarned,        // after `delay` the earned sprite over the slot grows from 0 to 1 (ease back
                           // out, 0.3 s), then "Star Collect.mp3" as a SoundAction of soundDuration on it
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
    Sprite** earned = nullptr; // the earned sprites over the slots (scale 0 until earned), if the game has them
};

// The slots of `row`, one sprite of the empty image at each position, added
// to `game` at z with the scale (scaleX, scaleY).
void BuildStarRow(Node* game, const StarRow& row, const std::vector<Vec2>& positions, int z, float scaleX,
                  float scaleY);

// The earned sprites of `row` (row.earned), one of the earned image over each
// position, added to `game` at z and waiting at scale 0.
void BuildEarnedStars(Node* game, const StarRow& row, const std::vector<Vec2>& positions, int z);

// Shows the slot at index `count` as earned, plays "Star Collect.mp3" and adds
// one to count. Returns false, doing nothing, when the row is full.
bool EarnStar(Node* game, const StarRow& row, int& count, const StarEarn& how);

// Every slot shows the empty image again and count returns to 0; the sound
// plays when given.
void ClearStars(const StarRow& row, int& count, const char* sound);
