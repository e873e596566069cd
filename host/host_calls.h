// The desktop host's side of the game's calls to the Java host: the static
// methods the host classes offer, each call written to the trace.
#pragma once

#include <functional>
#include <string>

#include "platform/jni/jni_helper.h"

namespace plumtuft::host {

// Whether the desktop host implements this class, method and signature.
bool implementsHostMethod(const lumen::HostCall& call);
// The trace text of a call: CLASS.METHOD(ARG, ARG).
std::string describeHostCall(const lumen::HostCall& call);
// Installs the backend: implemented calls go to `trace`, others are failed lookups.
void installHostCalls(std::function<void(const std::string&)> trace);
void uninstallHostCalls();

} // namespace plumtuft::host
