#pragma once

#include "platform/InputAccess.h"

// On X11 every client may observe input and post events once the server offers XTest and
// XInput2; there is nothing to grant.
class X11InputAccess : public InputAccess
{
public:
    explicit X11InputAccess(bool isTrusted)
        : m_isTrusted(isTrusted)
    { }
    bool isProcessTrusted() const override { return m_isTrusted; }

private:
    bool m_isTrusted;
};
