// The code wayland-scanner generates for the input-device protocols of the tests, built as C++
// like the program's own protocols.
#include "fake-input-client.h"
#include "wlr-virtual-pointer-unstable-v1-client.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
#include "fake-input-protocol.c"
#include "wlr-virtual-pointer-unstable-v1-protocol.c"
#pragma GCC diagnostic pop
