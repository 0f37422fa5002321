#pragma once

#include "platform/PlatformServices.h"

#include <memory>

// The X11 backend on Qt's X connection; nullptr when Qt does not run on an X display.
std::unique_ptr<PlatformServices> createX11PlatformServices();
