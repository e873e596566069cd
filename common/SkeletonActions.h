// Zero-duration actions that set or queue an animation on track 0 of a given
// skeleton node (not the node that runs them), at their turn in a sequence.
#pragma once

#include <new>
#include <string>

#include "platform/action.h"
#include "platform/skeleton/skeleton_animation.h"

// What both actions hold: the skeleton, the animation's name, whether it loops.
class SkeletonTrackStep : public lumen::ActionInterval {
protected:
    SkeletonTrackStep() = default;
    // Builds a step of kind T on the skeleton; autoreleased, or null.
    template <class T>
    static T* build(lumen::SkeletonAnimation* skeleton, const std::string& name, bool loop)
    {
        T* action = new (std::nothrow) T();
        if (!action || !action->initWithDuration(0)) {
            delete action;
            return nullptr;
        }
        SkeletonTrackStep* step = action;
        step->_skeleton = skeleton;
        step->_name = name;
        step->_loop = loop;
        action->autorelease();
        return action;
    }

    // Held so the skeleton outlives a pending action.
    lumen::RefPtr<lumen::SkeletonAnimation> _skeleton;
    std::string _name;
    bool _loop = false;
};

// Queues the animation on track 0 of the skeleton behind what plays, no delay.
class AddAnimation : public SkeletonTrackStep {
public:
    static AddAnimation* create(lumen::SkeletonAnimation* skeleton, const std::string& name, bool loop);
    ~AddAnimation() override = default;
    void update(float t) override;
    AddAnimation* clone() const override { return create(_skeleton.get(), _name, _loop); }
    AddAnimation* reverse() const override { return clone(); }

private:
    friend class SkeletonTrackStep;
    AddAnimation() = default;
};

// Sets the animation on track 0 of the skeleton, replacing what plays there.
class SetAnimation : public SkeletonTrackStep {
public:
    static SetAnimation* create(lumen::SkeletonAnimation* skeleton, const std::string& name, bool loop);
    ~SetAnimation() override = default;
    void update(float t) override;
    SetAnimation* clone() const override { return create(_skeleton.get(), _name, _loop); }
    SetAnimation* reverse() const override { return clone(); }

private:
    friend class SkeletonTrackStep;
    SetAnimation() = default;
};
