#include "host/game_app.h"

#include "app/AppDelegate.h"

namespace plumtuft::host {

std::unique_ptr<lumen::Application> makeApplication()
{
    return std::make_unique<AppDelegate>();
}

} // namespace plumtuft::host
