/*
 * Builds and animates star rows whose sprite arrays and earned counter belong to the caller;
 * nothing is kept here between calls. A build fills the arrays, after which `count` is both the
 * number of stars earned and the index of the next one to show. An earn checks that index, starts
 * the sound and animation, then steps the counter without waiting for either to finish. Plain rows
 * swap the texture of one sprite, while overlay rows leave the slot alone and scale a second
 * sprite from 0. Clearing or shrinking puts the counter back to 0, so the next earn starts at the
 * first slot.
 */
#include "minigames/StarRow.h"

#include <algorithm>

namespace {

constexpr const char* kEarnSound = "Star Collect.mp3";
constexpr float kPulseScale = 0.7f;
constexpr float kPulseStep = 0.1f;
constexpr float kSwellStep = 0.3f;
constexpr float kSwellScale = 0.9f;
constexpr float kShrinkTime = 0.5f;

Sprite* makeStar(Node* game, const char* image, Vec2 position, int z, float scaleX, float scaleY)
{
    Sprite* star = createSprite(game, image, position, z);
    star->setScaleX(scaleX);
    star->setScaleY(scaleY);
    return star;
}

// Expects an index already checked by EarnStar. The first two cases leave the switch by `break` to
// share the sound code at the end; the last one carries its own sound and returns.
void showEarned(Node* game, const StarRow& row, int index, const StarEarn& how)
{
    Sprite* slot = row.slots[index];
    float u = DesignScale();
    switch (how.show) {
    case StarEarn::Show::AtOnce:
        slot->setTexture(row.images.earned);
        break;
    case StarEarn::Show::ImageChangePulse:
        // The pulse is relative to the design scale and ends on it, whatever scale the slot was
        // built with: with u = 1.5 it goes to 1.05, then to 1.5.
        slot->runAction(Sequence::create(DelayTime::create(how.delay), ImageChange::create(row.images.earned, 0),
                                         ScaleTo::create(kPulseStep, kPulseScale * u),
                                         ScaleTo::create(kPulseStep, u), nullptr));
        break;
    case StarEarn::Show::SwellImageChange:
        // Spawn starts all three together, so `delay` moves only the image change: 0.3 puts it at
        // the turn of the swell. The scales here are absolute and not multiplied by u.
        slot->runAction(Spawn::create(
            Sequence::create(ScaleTo::create(kSwellStep, kSwellScale), ScaleTo::create(kSwellStep, 1), nullptr),
            ImageChange::create(row.images.earned, how.delay), SoundAction::create(kEarnSound, how.soundDuration, 0),
            nullptr));
        // A `break` here would play the sound a second time below.
        return;
    }
    // The delay matches the one before the image change, so sound and picture stay together.
    if (how.soundDuration > 0)
        game->runAction(Sequence::create(DelayTime::create(how.delay),
                                         SoundAction::create(kEarnSound, how.soundDuration, 0), nullptr));
    else
        SimpleAudioEngine::getInstance()->playEffect(kEarnSound, false, 1.0f, 0.0f, 1.0f);
}

} // namespace

void BuildStarRow(Node* game, const StarRow& row, const std::vector<Vec2>& positions, int z, float scaleX,
                  float scaleY)
{
    // The shorter of row and positions sets the limit: 5 slots with 3 positions fill slots 0 to 2
    // and leave the others untouched.
    for (int i = 0; i < row.size && i < int(positions.size()); ++i)
        row.slots[i] = makeStar(game, row.images.empty, positions[i], z, scaleX, scaleY);
}

bool EarnStar(Node* game, const StarRow& row, int& count, const StarEarn& how)
{
    // The null test covers slots that were not built. With size 5, count 4 still earns slot 4 and
    // becomes 5; the next call stops here.
    if (count < 0 || count >= row.size || !row.slots[count])
        return false;
    showEarned(game, row, count, how);
    ++count;
    return true;
}

void ClearStars(const StarRow& row, int& count, const char* sound)
{
    // Only the texture is reset; scale and running actions stay as they are.
    for (int i = 0; i < row.size; ++i)
        if (row.slots[i])
            row.slots[i]->setTexture(row.images.empty);
    count = 0;
    if (sound)
        SimpleAudioEngine::getInstance()->playEffect(sound, false, 1.0f, 0.0f, 1.0f);
}

void BuildOverlayStarRow(Node* game, const OverlayStarRow& row, const std::vector<Vec2>& positions, int z,
                         float scaleX, float scaleY, OverlayOrder order)
{
    int n = std::min(row.size, int(positions.size()));
    // Children of equal z draw in the order they were added, so here every earned star lies above
    // every empty slot, even where neighbours overlap.
    if (order == OverlayOrder::SlotsThenStars) {
        for (int i = 0; i < n; ++i)
            row.empty[i] = makeStar(game, row.images.empty, positions[i], z, scaleX, scaleY);
        for (int i = 0; i < n; ++i)
            row.full[i] = makeStar(game, row.images.earned, positions[i], z, 0, 0);
        return;
    }
    for (int i = 0; i < n; ++i) {
        row.empty[i] = makeStar(game, row.images.empty, positions[i], z, scaleX, scaleY);
        row.full[i] = makeStar(game, row.images.earned, positions[i], z, 0, 0);
    }
}

bool EarnOverlayStar(const OverlayStarRow& row, int& count, float peak)
{
    if (count < 0 || count >= row.size || !row.full[count])
        return false;
    SimpleAudioEngine::getInstance()->playEffect(kEarnSound, false, 1.0f, 0.0f, 1.0f);
    row.full[count]->runAction(
        Sequence::create(ScaleTo::create(kPulseStep, peak), ScaleTo::create(kPulseStep, 1), nullptr));
    // The count rises while the star is still growing, so a second earn at once takes the next
    // star.
    ++count;
    return true;
}

bool GrowStar(const OverlayStarRow& row, int& count, const StarGrow& how)
{
    if (count < 0 || count >= row.size || !row.full[count])
        return false;
    Sprite* star = row.full[count];
    FiniteTimeAction* grow = EaseBackOut::create(ScaleTo::create(how.time, 1));
    if (how.soundDuration > 0) {
        star->runAction(Sequence::create(DelayTime::create(how.delay), grow,
                                         SoundAction::create(kEarnSound, how.soundDuration, 0), nullptr));
    } else {
        // Without a sound length the sound does not wait for `delay`; only the growth does.
        SimpleAudioEngine::getInstance()->playEffect(kEarnSound, false, 1.0f, 0.0f, 1.0f);
        if (how.delay > 0)
            grow = Sequence::create(DelayTime::create(how.delay), grow, nullptr);
        star->runAction(grow);
    }
    ++count;
    return true;
}

void ShrinkStars(const OverlayStarRow& row, int& count)
{
    // Covers the whole row rather than the first `count` stars; those never earned are already at
    // scale 0.
    for (int i = 0; i < row.size; ++i)
        if (row.full[i])
            row.full[i]->runAction(EaseBackOut::create(ScaleTo::create(kShrinkTime, 0)));
    count = 0;
}
