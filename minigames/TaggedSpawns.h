// Objects a game spawns and tells apart by tag, numbered upward as they are
// made (bubbles, snowflakes). The game scans them lowest tag first; the list
// keeps only the ones still in the scene, in tag order, so a scan gives what
// asking for every tag ever issued would give at the cost of what is on screen.
#pragma once

#include <functional>
#include <vector>

#include "common/GameCommon.h"

class TaggedSpawns {
public:
    // Tracks a spawn just tagged above every earlier one and added to its parent.
    void add(Node* spawn);
    // The lowest-tagged spawn still a child of `parent` that `hit` accepts, or
    // null. Spawns that have left `parent` are forgotten.
    Node* firstHit(Node* parent, const std::function<bool(Node*)>& hit);
    // Spawns tracked now (the ones gone are dropped at the next add or scan).
    size_t size() const { return _live.size(); }

private:
    void dropGone(Node* parent);

    std::vector<RefPtr<Node>> _live;
};
