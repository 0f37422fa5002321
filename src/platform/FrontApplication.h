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
};
