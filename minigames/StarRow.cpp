#include "minigames/StarRow.h"

namespace {

constexpr const char* kEarnSound = "Star Collect.mp3";
constexpr float kPulseScale = 0.7f;
constexpr float kPulseStep = 0.1f;
constexpr float kGrowTime = 0.3f;

void showEarned(Node* game, const StarRow& row, int index, const StarEarn& how)
{
    Sprite* slot = row.slots[index];
    float u = DesignScale();
    switch (how.show) {
    case StarEarn::Show::AtOnce:
        slot->setTexture(row.images.earned);
        break;
    case StarEarn::Show::ImageChangePulse:
        slot->runAction(Sequence::create(DelayTime::create(how.delay), ImageChange::create(row.images.earned, 0),
                                         ScaleTo::create(kPulseStep, kPulseScale * u),
                                         ScaleTo::create(kPulseStep, u), nullptr));
        break;
    case StarEarn::Show::GrowEarned: {
        Sprite* earned = row.earned ? row.earned[index] : nullptr;
        if (!earned)
            return;
        earned->runAction(Sequence::create(DelayTime::create(how.delay),
                                           EaseBackOut::create(ScaleTo::create(kGrowTime, 1)),
                                           SoundAction::create(kEarnSound, how.soundDuration, 0), nullptr));
        return;
    }
    }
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
    for (int i = 0; i < row.size && i < int(positions.size()); ++i) {
        Sprite* star = createSprite(game, row.images.empty, positions[i], z);
        star->setScaleX(scaleX);
        star->setScaleY(scaleY);
        row.slots[i] = star;
    }
}

void BuildEarnedStars(Node* game, const StarRow& row, const std::vector<Vec2>& positions, int z)
{
    for (int i = 0; i < row.size && i < int(positions.size()); ++i) {
        Sprite* star = createSprite(game, row.images.earned, positions[i], z);
        star->setScale(0);
        row.earned[i] = star;
    }
}

bool EarnStar(Node* game, const StarRow& row, int& count, const StarEarn& how)
{
    if (count < 0 || count >= row.size || !row.slots[count])
        return false;
    showEarned(game, row, count, how);
    ++count;
    return true;
}

void ClearStars(const StarRow& row, int& count, const char* sound)
{
    for (int i = 0; i < row.size; ++i)
        if (row.slots[i])
            row.slots[i]->setTexture(row.images.empty);
    count = 0;
    if (sound)
        SimpleAudioEngine::getInstance()->playEffect(sound, false, 1.0f, 0.0f, 1.0f);
}
