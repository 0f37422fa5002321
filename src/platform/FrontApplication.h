#pragma once

#include "platform/SystemClipboard.h"

#include <QStringList>

// The application that has the keyboard focus, as far as a copy command needs to know it.
class FrontApplication
{
public:
    virtual ~FrontApplication() = default;

    // The identifiers of the focused window's application, most specific first (on X11 the
    // WM_CLASS instance and class, e.g. "xterm", "XTerm"); empty when nothing has the focus.
    virtual QStringList windowClass() const = 0;
    // Whether the focused application itself holds `selection`.
    virtual bool ownsSelection(SystemClipboard::Selection selection) const = 0;
    // Whether every window the user can focus is within the backend's reach. Not so for X11
    // inside a Wayland session: a Wayland window gets none of our keys, and the compositor hands
    // its clipboard over to X11 whenever an X11 window takes the focus, so a new clipboard is a
    // copy of the selection only when the focused application owns it.
    virtual bool reachesEveryWindow() const = 0;
};
