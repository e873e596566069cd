/*
 * Sends an insect on one random flight and hands over to `next` on arrival; the chain lasts as
 * long as `next` calls back in.
 */
#include "minigames/Wander.h"

namespace {

float spreadUnit(bool closed)
{
    // Divides in double because a float cannot hold 2^32 - 1 exactly.
    return closed ? float(double(randomU32()) / 4294967295.0) : random01();
}

} // namespace

void WanderFlight(Node* insect, const Wander& wander, const std::function<void()>& next)
{
    insect->stopActionByTag(kWanderActionTag);
    float u = random01();
    float v = random01();
    Vec2 target(wander.origin.x + wander.size.x * u, wander.origin.y + wander.size.y * v);
    Vec2 from = insect->getPosition();
    bool toward = from.x != target.x ? from.x <= target.x : from.y <= target.y;
    insect->setScaleX(toward ? wander.towardScaleX : wander.awayScaleX);
    float perUnit = wander.secondsPerUnit + wander.perUnitSpread * spreadUnit(wander.closedSpread);
    // Time grows with distance, keeping speed even: 200 units at 0.005 take 1 s.
    float duration = from.distance(target) * perUnit;
    insect->setTag(kWanderingTag);
    Action* flight = Sequence::create(MoveTo::create(duration, target), CallFunc::create(next), nullptr);
    flight->setTag(kWanderActionTag);
    insect->runAction(flight);
}
