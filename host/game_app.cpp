#include "host/game_app.h"

#if __has_include("app/AppDelegate.h")
#include "app/AppDelegate.h"
#define PLUMTUFT_HAS_GAME 1
#else
#include "host/demo_app.h"
#define PLUMTUFT_HAS_GAME 0
#endif

namespace plumtuft::host {

std::unique_ptr<lumen::Application> makeApplication()
{
#if PLUMTUFT_HAS_GAME
    return std::make_unique<AppDelegate>();
#else
    return std::make_unique<DemoApplication>();
#endif
}

bool runsGame()
{
    return PLUMTUFT_HAS_GAME != 0;
}

} // namespace plumtuft::host
