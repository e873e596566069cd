// Intrusive reference counting and the per-frame autorelease pool.
//
// Every engine object starts with one reference owned by its creator. The
// static `create` functions hand that reference to the autorelease pool, which
// the director drains at the end of every frame: an object nobody retained by
// then is freed. Parents retain their children, a node retains the actions it
// runs, and a node retains its user object.
#pragma once

#include <cstddef>
#include <map>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace lumen {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Drops one reference; the object is deleted when none is left.
    void release();
    // Gives one reference to the current autorelease pool; returns this.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return _referenceCount; }

    // Number of Ref objects alive in the process (tests use it to find leaks).
    static long liveCount();
    // Live objects by their dynamic type's name, in builds that track them
    // (LUMEN_TRACK_REFS, the test preset); empty otherwise. A leak test lists
    // what grew with it.
    static std::map<std::string, long> liveCountsByType();
    static bool tracksTypes();

protected:
    Ref();

private:
    unsigned int _referenceCount = 1;
};

// The pool drained once per frame by the director (and by tests at will).
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();
    void addObject(Ref* object);
    // Releases every object added so far. Objects autoreleased while draining
    // are kept for the next drain.
    void clear();
    bool contains(const Ref* object) const;
    std::size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
    bool _clearing = false;
};

// A strong reference for game and engine code that keeps an object beyond the
// frame it was created in.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : _p(p) { if (_p) _p->retain(); }
    RefPtr(const RefPtr& o) : RefPtr(o._p) {}
    RefPtr(RefPtr&& o) noexcept : _p(std::exchange(o._p, nullptr)) {}
    ~RefPtr() { if (_p) _p->release(); }
    RefPtr& operator=(RefPtr o) noexcept { std::swap(_p, o._p); return *this; }
    T* get() const { return _p; }
    T* operator->() const { return _p; }
    T& operator*() const { return *_p; }
    explicit operator bool() const { return _p != nullptr; }
    operator T*() const { return _p; }
    void reset(T* p = nullptr) { RefPtr(p).swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(_p, o._p); }

private:
    T* _p = nullptr;
};

// Ends a two-phase create: hands `object` to the autorelease pool when it
// initialised, else frees it. Returns the object, or null when it failed.
template <class T>
T* finishCreate(T* object, bool initialised)
{
    if (object && initialised) {
        object->autorelease();
        return object;
    }
    if (object)
        static_cast<Ref*>(object)->release();
    return nullptr;
}

} // namespace lumen

// Two-phase construction: allocate, then init(); a failed init frees the
// object and create returns null. The result is autoreleased.
#define LUMEN_CREATE_FUNC(T)                                   \
    static T* create()                                         \
    {                                                          \
        T* object = new (std::nothrow) T();                    \
        if (object && object->init()) {                        \
            object->autorelease();                             \
            return object;                                     \
        }                                                      \
        delete object;                                         \
        return nullptr;                                        \
    }
