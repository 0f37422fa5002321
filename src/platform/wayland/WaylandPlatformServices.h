#pragma once

#include "platform/PlatformServices.h"

#include <memory>

using PlatformServicesFactory = std::unique_ptr<PlatformServices> (*)();

// The Wayland backend on a connection of its own to the session's compositor; nullptr when no
// compositor answers. What the compositor does not offer (global key observation, synthetic
// keys) stays as in the backend `createFallback` makes, the null one: the program hands it in,
// so that the module does not carry a copy of the program's code.
std::unique_ptr<PlatformServices>
createWaylandPlatformServices(PlatformServicesFactory createFallback);
