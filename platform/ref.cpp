/*
 * Keeps a reference count inside each object and deletes the object when it reaches zero, while a
 * process-wide tally follows construction and destruction. Autoreleasing leaves the count alone:
 * the pointer is queued in the pool, and clear later performs the release that was promised.
 */
#include "platform/ref.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <mutex>
#include <typeinfo>
#include <unordered_set>

#include <cxxabi.h>

namespace lumen {

namespace {
std::atomic<long> g_liveRefs{0};

#ifdef LUMEN_TRACK_REFS
// Every live object, so a count can be split by type. Leaked on purpose:
// objects may outlive static destruction.
struct LiveSet {
    std::mutex mutex;
    std::unordered_set<const Ref*> objects;
};
LiveSet& liveSet()
{
    static LiveSet* set = new LiveSet();
    return *set;
}
#endif
} // namespace

Ref::Ref()
{
    ++g_liveRefs;
#ifdef LUMEN_TRACK_REFS
    LiveSet& set = liveSet();
    std::lock_guard<std::mutex> lock(set.mutex);
    set.objects.insert(this);
#endif
}

Ref::~Ref()
{
    --g_liveRefs;
#ifdef LUMEN_TRACK_REFS
    LiveSet& set = liveSet();
    std::lock_guard<std::mutex> lock(set.mutex);
    set.objects.erase(this);
#endif
}

long Ref::liveCount() { return g_liveRefs.load(); }

bool Ref::tracksTypes()
{
#ifdef LUMEN_TRACK_REFS
    return true;
#else
    return false;
#endif
}

std::map<std::string, long> Ref::liveCountsByType()
{
    std::map<std::string, long> counts;
#ifdef LUMEN_TRACK_REFS
    LiveSet& set = liveSet();
    std::lock_guard<std::mutex> lock(set.mutex);
    for (const Ref* object : set.objects) {
        const char* mangled = typeid(*object).name();
        int status = 0;
        char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
        // The mangled name is the key when demangling fails. __cxa_demangle returns malloc'd
        // memory, hence free, which also accepts null.
        ++counts[status == 0 && readable ? readable : mangled];
        std::free(readable);
    }
#endif
    return counts;
}

void Ref::retain()
{
    // An object starts at one, so a count of zero means its deletion has already begun.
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
    // A destructor run by the loop below may call clear again; the nested call does nothing.
    if (_clearing)
        return;
    _clearing = true;
    std::vector<Ref*> draining;
    // Emptying the queue first lets destructors autorelease other objects without invalidating the
    // loop's iterators.
    draining.swap(_objects);
    for (Ref* object : draining)
        object->release();
    _clearing = false;
}

bool AutoreleasePool::contains(const Ref* object) const
{
    // Searches only the queue, so objects in the middle of a drain are no longer found.
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

} // namespace lumen
