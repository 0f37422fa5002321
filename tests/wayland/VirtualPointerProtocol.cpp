// The virtual-pointer protocol code wayland-scanner generates, built as C++ like the program's
// own protocols.
#include "wlr-virtual-pointer-unstable-v1-client.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
#include "wlr-virtual-pointer-unstable-v1-protocol.c"
#pragma GCC diagnostic pop
