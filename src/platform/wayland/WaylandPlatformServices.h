#pragma once

#include "platform/PlatformServices.h"

#include <memory>

// The Wayland backend on a connection of its own to the session's compositor; nullptr when no
// compositor answers. What the compositor does not offer (global key observation, synthetic
// keys) stays as in the null backend.
std::unique_ptr<PlatformServices> createWaylandPlatformServices();
