// The entry point of the run-time module that holds the Wayland backend.

#include "platform/wayland/WaylandPlatformServices.h"

extern "C" __attribute__((visibility("default"))) PlatformServices *
brimlark_create_wayland_platform_services_1(PlatformServicesFactory createFallback)
{
    return createWaylandPlatformServices(createFallback).release();
}
