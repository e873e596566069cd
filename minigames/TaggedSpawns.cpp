/*
 * Keeps spawns in the order they were added, which is tag order, and prunes those that left the
 * parent before each add or scan.
 */
#include "minigames/TaggedSpawns.h"

#include <algorithm>

void TaggedSpawns::dropGone(Node* parent)
{
    std::erase_if(_live, [parent](const RefPtr<Node>& spawn) { return spawn->getParent() != parent; });
}

void TaggedSpawns::add(Node* spawn)
{
    dropGone(spawn->getParent());
    _live.emplace_back(spawn);
}

Node* TaggedSpawns::firstHit(Node* parent, const std::function<bool(Node*)>& hit)
{
    dropGone(parent);
    // `hit` must not add spawns: growing the vector would invalidate this loop.
    for (const RefPtr<Node>& spawn : _live)
        if (hit(spawn.get()))
            return spawn.get();
    return nullptr;
}
