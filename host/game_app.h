// The application object the host runs: the game's app delegate.
#pragma once

#include <memory>

#include "platform/application.h"

namespace plumtuft::host {

std::unique_ptr<lumen::Application> makeApplication();

} // namespace plumtuft::host
