// Actions that change a node at their turn in a sequence: its image, its tag,
// its local z-order.
#pragma once

#include <string>

#include "platform/action.h"

// Sets the target's tag when it starts; zero duration, so a sequence goes on
// in the same frame.
class TagChange : public lumen::ActionInterval {
public:
    static TagChange* create(const unsigned& tag);
    ~TagChange() override = default;
    void startWithTarget(lumen::Node* target) override;
    // The stored tag's storage (kept for callers of the old name).
    const unsigned& getFileName() const { return _tag; }
    bool init(const unsigned& tag);
    TagChange* clone() const override { return create(_tag); }
    TagChange* reverse() const override { return create(_tag); }

private:
    TagChange() = default;
    unsigned _tag = 0;
};

// Sets the target's local z-order when it starts; zero duration.
class ZorderLocal : public lumen::ActionInterval {
public:
    static ZorderLocal* create(const unsigned& z);
    ~ZorderLocal() override = default;
    void startWithTarget(lumen::Node* target) override;
    // The stored z-order's storage (kept for callers of the old name).
    const unsigned& getFileName() const { return _z; }
    bool init(const unsigned& z);
    ZorderLocal* clone() const override { return create(_z); }
    ZorderLocal* reverse() const override { return create(_z); }

private:
    ZorderLocal() = default;
    unsigned _z = 0;
};
