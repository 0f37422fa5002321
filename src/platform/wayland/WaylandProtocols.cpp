// The protocol code wayland-scanner generates, built as C++ so that the program needs no C
// compiler (and the sanitizer builds no C flags): the client headers first declare every
// interface extern, which keeps the definitions below visible to the rest of the program.
#include "virtual-keyboard-unstable-v1-client.h"
#include "wlr-data-control-unstable-v1-client.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client.h"
#include "wlr-screencopy-unstable-v1-client.h"

// The definitions repeat the declarations with a visibility attribute, which C++ ignores.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
#include "virtual-keyboard-unstable-v1-protocol.c"
#include "wlr-data-control-unstable-v1-protocol.c"
#include "wlr-foreign-toplevel-management-unstable-v1-protocol.c"
#include "wlr-screencopy-unstable-v1-protocol.c"
#pragma GCC diagnostic pop
