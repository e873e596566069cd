// The application object the host runs: the game's app delegate, and the
// scenes a run can start in by name.
#pragma once

#include <memory>
#include <vector>

#include "host/host.h"
#include "platform/application.h"

namespace plumtuft::host {

std::unique_ptr<lumen::Application> makeApplication();
// The game's named scenes and popups, in its own table's order.
std::vector<StartScene> gameStartScenes();

} // namespace plumtuft::host
