// Zero-duration actions that set or queue an animation on track 0 of a given
// skeleton node (not the node that runs them), at their turn in a sequence.
#pragma once

#include <string>

#include "platform/action.h"
#include "platform/skeleton/skeleton_animation.h"

// Queues the animation on track 0 of the skeleton behind what plays, no delay.
class AddAnimation : public lumen::ActionInterval {
public:
    static AddAnimation* create(lumen::SkeletonAnimation* skeleton, const std::string& name, bool loop);
    ~AddAnimation() override = default;
    void update(float t) override;
    AddAnimation* clone() const override { return create(_skeleton.get(), _name, _loop); }
    AddAnimation* reverse() const override { return clone(); }

private:
    AddAnimation() = default;
    // Held so the skeleton outlives a pending action.
    lumen::RefPtr<lumen::SkeletonAnimation> _skeleton;
    std::string _name;
    bool _loop = false;
};

// Sets the animation on track 0 of the skeleton, replacing what plays there.
class SetAnimation : public lumen::ActionInterval {
public:
    static SetAnimation* create(lumen::SkeletonAnimation* skeleton, const std::string& name, bool loop);
    ~SetAnimation() override = default;
    void update(float t) override;
    SetAnimation* clone() const override { return create(_skeleton.get(), _name, _loop); }
    SetAnimation* reverse() const override { return clone(); }

private:
    SetAnimation() = default;
    lumen::RefPtr<lumen::SkeletonAnimation> _skeleton;
    std::string _name;
    bool _loop = false;
};
