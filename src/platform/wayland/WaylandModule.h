#pragma once

#include "platform/PlatformServices.h"

#include <memory>

// The Wayland backend is a module loaded at run time, so that a start on X11 never maps
// libwayland-client.
namespace WaylandModule {

inline constexpr char fileName[] = "libbrimlark-wayland.so";
// PlatformServices *(PlatformServicesFactory createFallback), nullptr when no compositor
// answers. The number changes with the meaning.
inline constexpr char entryPointName[] = "brimlark_create_wayland_platform_services_1";

// The Wayland backend, or nullptr when no compositor answers or the module cannot be loaded.
// The module is loaded on the first call, and why it cannot be is said once on standard error.
std::unique_ptr<PlatformServices> createPlatformServices();

} // namespace WaylandModule
