/*
 * Runs one test against a fresh engine and gives it a way to drive and inspect that engine. Set-up
 * resets the global singletons, redirects logging, files and audio, then attaches a new view;
 * tear-down undoes this and counts the engine objects left over. Between the two, input helpers
 * pass events to the current view and step the director so that they are dispatched. Queries read
 * the director's running scene, looking into both scenes of a transition. The engine state is
 * process-wide, so two harnesses must not be up at once.
 */
#include "harness.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/texture.h"

namespace plumtuft::test {

using namespace lumen;

namespace detail {

Node* findFirst(Node* root, const std::function<bool(Node*)>& matches)
{
    if (!root)
        return nullptr;
    if (matches(root))
        return root;
    for (Node* child : root->getChildren())
        if (Node* found = findFirst(child, matches))
            return found;
    // A transition's scenes are reached through its getters, after its ordinary children. The
    // incoming scene goes first, so a tag present in both scenes yields the incoming node. A null
    // scene is handled by the check at the top.
    if (auto* transition = dynamic_cast<TransitionScene*>(root)) {
        if (Node* found = findFirst(transition->getInScene(), matches))
            return found;
        return findFirst(transition->getOutScene(), matches);
    }
    return nullptr;
}

} // namespace detail

Node* findByTag(Node* root, int tag)
{
    return detail::findFirst(root, [tag](Node* n) { return n->getTag() == tag; });
}

Node* findByName(Node* root, const std::string& name)
{
    return detail::findFirst(root, [&name](Node* n) { return n->getName() == name; });
}

Harness::Harness() = default;

Harness::~Harness()
{
    // Covers a harness destroyed without an explicit tearDown(); after one, _up is false and
    // nothing runs twice.
    if (_up)
        tearDown();
}

void Harness::setUp()
{
    Director::reset();
    // A skeleton cache a game installed (and what it holds) goes with the engine.
    SkeletonAnimation::setFileDataProvider(nullptr);
    AutoreleasePool::getInstance().clear();
    // The baseline is taken after the reset and the pool clear. Objects left from earlier would
    // otherwise be counted here, and their later release would hide leaks of this test.
    _liveAtStart = Ref::liveCount();
    _leaked = 0;
    _checkLeaks = true;

    setLogToStderr(false);
    _logLines.clear();
    // The sink captures this, so tearDown() has to detach it before the harness goes away.
    setLogSink([this](const std::string& line) { _logLines.push_back(line); });
    resetLogOnce();

    char pattern[] = "/tmp/plumtuft-test-XXXXXX";
    // mkdtemp rewrites the X's in place, hence the writable array, and returns null on failure.
    // The fallback is then the shared /tmp/, which tearDown() must not delete.
    const char* made = mkdtemp(pattern);
    _dir = made ? std::string(made) + "/" : std::string("/tmp/");
    FileUtils* files = FileUtils::getInstance();
    _savedSearchPaths = files->getSearchPaths();
    // Real art in assets/ wins over the skeletons generated at build time.
    files->setSearchPaths({PLUMTUFT_TEST_ASSETS, PLUMTUFT_GENERATED_ASSETS, PLUMTUFT_TEST_DATA});
    files->setWritablePath(_dir);
    files->purgeCachedEntries();
    TextureCache::reloadPlaceholderTable();
    // Dropped only after the writable path has changed, so that the next getInstance() works with
    // this test's directory.
    UserDefault::destroyInstance();

    seedRandom(1);
    Clock::setToday(2024, 5, 3);

    _audio = std::make_unique<RecordingAudioBackend>();
    // The engine gets a raw pointer while the harness keeps ownership, so the backend must outlive
    // its use there.
    SimpleAudioEngine::getInstance()->setBackend(_audio.get());

    GLView* view = GLView::create("plumtuft-test");
    view->setFrameSize(1024, 768);
    view->setDesignResolutionSize(1024, 768, ResolutionPolicy::EXACT_FIT);
    Director::getInstance()->setOpenGLView(view);
    Director::getInstance()->setAnimationInterval(kFrameTime);
    onBackground = nullptr;
    onForeground = nullptr;
    _up = true;
}

void Harness::tearDown()
{
    if (!_up)
        return;
    // Cleared before the work starts, so a second call or the destructor returns early.
    _up = false;
    onBackground = nullptr;
    onForeground = nullptr;
    Director::reset();
    SkeletonAnimation::setFileDataProvider(nullptr);
    // The audio engine ends before the backend it points to is destroyed.
    SimpleAudioEngine::end();
    _audio.reset();
    UserDefault::destroyInstance();
    AutoreleasePool::getInstance().clear();
    // Counted once the director, settings and pool have let go of their objects. With 12 alive at
    // the start and 15 now, the result is 3.
    _leaked = Ref::liveCount() - _liveAtStart;

    Clock::reset();
    seedRandom(1);
    FileUtils* files = FileUtils::getInstance();
    files->setSearchPaths(_savedSearchPaths);
    files->purgeCachedEntries();
    setLogSink(nullptr);
    setLogToStderr(true);
    std::error_code ignored;
    // A prefix test: only a directory made by mkdtemp matches, never the /tmp/ fallback. The error
    // code overload keeps a failed removal from throwing.
    if (_dir.rfind("/tmp/plumtuft-test-", 0) == 0)
        std::filesystem::remove_all(_dir, ignored);
}

void HarnessTest::TearDown()
{
    // Tear-down comes first because it computes the leak count; the allowLeaks() choice survives
    // it, being reset only in setUp().
    Harness::tearDown();
    if (checksLeaks())
        EXPECT_EQ(leakedObjects(), 0) << "engine objects still alive after the test's tear-down";
}

// ---- scenes and frames --------------------------------------------------------------

Scene* Harness::run(Scene* scene)
{
    Director::getInstance()->runWithScene(scene);
    return scene;
}

void Harness::advance(int frames)
{
    for (int i = 0; i < frames; ++i)
        Director::getInstance()->mainLoop(kFrameTime);
}

// Rounds to the nearest frame: 0.5 s gives 30 frames, 0.01 s gives 1, and 0.005 s gives none.
void Harness::advanceSeconds(double seconds) { advance(static_cast<int>(std::lround(seconds * 60.0))); }

// ---- input -------------------------------------------------------------------------------

namespace {
// Looked up on each call, since every setUp() attaches a new view.
GLView* view() { return Director::getInstance()->getOpenGLView(); }
} // namespace

void Harness::touchDown(const Vec2& p, int id)
{
    view()->handleTouchBeginGL(id, p);
    advance(1);
}

void Harness::touchMove(const Vec2& p, int id)
{
    view()->handleTouchMoveGL(id, p);
    advance(1);
}

void Harness::touchUp(const Vec2& p, int id)
{
    view()->handleTouchEndGL(id, p);
    advance(1);
}

void Harness::touchCancel(const Vec2& p, int id)
{
    // The cancel handler takes view coordinates, unlike the GL variants used by the other touch
    // helpers.
    Vec2 v = view()->convertGLToView(p);
    view()->handleTouchCancel(id, v.x, v.y);
    advance(1);
}

void Harness::tap(const Vec2& p, int id)
{
    view()->handleTouchBeginGL(id, p);
    view()->handleTouchEndGL(id, p);
    advance(1);
}

void Harness::drag(const Vec2& from, const Vec2& to, double seconds)
{
    touchDown(from);
    // At least one step, so even a zero-second drag moves to the end point before the release.
    const int steps = std::max(1, static_cast<int>(std::lround(seconds * 60.0)));
    for (int i = 1; i <= steps; ++i) {
        // For 0.05 s there are 3 steps with f = 1/3, 2/3 and 1; with the down and the up, the drag
        // takes 5 frames.
        const float f = static_cast<float>(i) / static_cast<float>(steps);
        touchMove(from + (to - from) * f);
    }
    touchUp(to);
}

void Harness::back() { key(EventKeyboard::KeyCode::KEY_BACK); }

void Harness::key(EventKeyboard::KeyCode code)
{
    view()->handleKey(code, true);
    view()->handleKey(code, false);
    advance(1);
}

void Harness::tilt(double x, double y, double z)
{
    Acceleration acc;
    acc.x = x;
    acc.y = y;
    acc.z = z;
    acc.timestamp = Director::getInstance()->getTotalTime();
    view()->handleAcceleration(acc);
    advance(1);
}

void Harness::background()
{
    // An installed hook replaces the default pause instead of adding to it, and no frame is run
    // here.
    if (onBackground)
        onBackground();
    else
        Director::getInstance()->pause();
}

void Harness::foreground()
{
    if (onForeground)
        onForeground();
    else
        Director::getInstance()->resume();
}

// ---- queries ---------------------------------------------------------------------------

Scene* Harness::runningScene() const { return Director::getInstance()->getRunningScene(); }

bool Harness::inTransition() const { return dynamic_cast<TransitionScene*>(runningScene()) != nullptr; }

// The untemplated part of topLayer<T>(): the predicate carries the type test, so the template only
// has to cast the result.
Node* Harness::topLayerNode(const std::function<bool(Node*)>& accepts) const
{
    Scene* scene = runningScene();
    if (!scene)
        return nullptr;
    if (auto* transition = dynamic_cast<TransitionScene*>(scene)) {
        for (Scene* s : {transition->getInScene(), transition->getOutScene()}) {
            Node* layer = s ? s->getTopLayer() : nullptr;
            if (layer && accepts(layer))
                return layer;
        }
        return nullptr;
    }
    Node* layer = scene->getTopLayer();
    return layer && accepts(layer) ? layer : nullptr;
}

UserDefault* Harness::settings() const { return UserDefault::getInstance(); }

EventDispatcher* Harness::dispatcher() const { return Director::getInstance()->getEventDispatcher(); }

Director* Harness::director() const { return Director::getInstance(); }

void Harness::setToday(int year, int month, int day) { Clock::setToday(year, month, day); }

void Harness::seed(uint64_t value) { seedRandom(value); }

int Harness::logCount(const std::string& fragment) const
{
    int n = 0;
    // Each matching line adds 1 however often the fragment occurs in it; an empty fragment matches
    // every line.
    for (const std::string& line : _logLines)
        n += line.find(fragment) != std::string::npos;
    return n;
}

} // namespace plumtuft::test
