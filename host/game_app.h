// The application object the host runs: the game's app delegate once it is
// part of the build (app/AppDelegate.h, class AppDelegate derived from
// lumen::Application), else the built-in demo.
#pragma once

#include <memory>

#include "platform/application.h"

namespace plumtuft::host {

std::unique_ptr<lumen::Application> makeApplication();
// Whether makeApplication gives the game rather than the demo.
bool runsGame();

} // namespace plumtuft::host
