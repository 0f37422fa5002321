#pragma once

#include "platform/PlatformServices.h"

#include <memory>

// The backend for platforms without one (offscreen, a Wayland session without X11): no global
// observation, no grabs, no synthetic keys, no trust. Local monitors and the pointer position
// work through Qt alone.
std::unique_ptr<PlatformServices> createNullPlatformServices();
