/*
 * Holds the steps the launch games share: the moving world layer, the star row and the verdict on
 * a landing. The game owns the slots and the count and passes them in each time; delayed steps are
 * scheduled on the game node itself.
 */
#include "minigames/LaunchRound.h"

#include "minigames/MiniGameWin.h"

namespace {

constexpr int kStarZ = 10;
constexpr float kCompleteAfter = 1.0f;
constexpr float kYouWonAfter = 1.0f;
const Vec2 kStarPlaces[kLaunchStars] = {{67, 708}, {167, 708}, {267, 708}};

} // namespace

Layer* AddWorldLayer(Node* game)
{
    Layer* world = Layer::create();
    world->setPosition(Vec2::ZERO);
    game->addChild(world, 0);
    return world;
}

MoveBy* WorldFollowing(float flightX, float seconds)
{
    return MoveBy::create(seconds, Vec2(-flightX, 0));
}

StarRow LaunchStarRow(Sprite** slots)
{
    return StarRow{slots, kLaunchStars, kMiniGame15Stars};
}

void BuildLaunchStars(Node* game, Sprite** slots)
{
    BuildStarRow(game, LaunchStarRow(slots), {std::begin(kStarPlaces), std::end(kStarPlaces)}, kStarZ, 1, 1);
}

bool JudgeLanding(MiniGameFrame* game, Sprite** slots, int& count, bool onTarget, const LaunchRetry& retry,
                  const std::function<void()>& retryStep, const std::function<void()>& complete)
{
    // The order matters: a miss stops before EarnStar, and the count is compared only after
    // EarnStar has run. A hit with two stars lit brings it to three and wins.
    bool won = onTarget && EarnStar(game, LaunchStarRow(slots), count, StarEarn{}) && count == kLaunchStars;
    if (won) {
        WinBurst(game);
        levelcompleted = true;
        // The callback is captured by copy, because the caller's reference is gone by the time the
        // timer fires.
        game->scheduleOnce([complete](float) { complete(); }, kCompleteAfter, "ViewComplete");
        YouWonAfter(game, kYouWonAfter);
    }
    if (!won || retry.afterWin)
        game->scheduleOnce([retryStep](float) { retryStep(); }, retry.delay, "Retry");
    return won;
}
