#pragma once

#include "platform/AccessibilityTrust.h"

// On X11 every client may observe input and post events once the server offers XTest and
// XInput2; there is nothing to grant.
class X11AccessibilityTrust : public AccessibilityTrust
{
public:
    explicit X11AccessibilityTrust(bool isTrusted)
        : m_isTrusted(isTrusted)
    { }
    bool isProcessTrusted() const override { return m_isTrusted; }

private:
    bool m_isTrusted;
};
