#include "platform/ref.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace lumen {

namespace {
std::atomic<long> g_liveRefs{0};
}

Ref::Ref() { ++g_liveRefs; }

Ref::~Ref() { --g_liveRefs; }

long Ref::liveCount() { return g_liveRefs.load(); }

void Ref::retain()
{
    assert(_referenceCount > 0);
    ++_referenceCount;
}

void Ref::release()
{
    assert(_referenceCount > 0);
    if (--_referenceCount == 0)
        delete this;
}

Ref* Ref::autorelease()
{
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

AutoreleasePool& AutoreleasePool::getInstance()
{
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::addObject(Ref* object) { _objects.push_back(object); }

void AutoreleasePool::clear()
{
    if (_clearing)
        return;
    _clearing = true;
    std::vector<Ref*> draining;
    draining.swap(_objects);
    for (Ref* object : draining)
        object->release();
    _clearing = false;
}

bool AutoreleasePool::contains(const Ref* object) const
{
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

} // namespace lumen
