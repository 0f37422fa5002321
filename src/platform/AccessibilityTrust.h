#pragma once

// Whether the program may observe other applications' input and post synthetic key events.
class AccessibilityTrust
{
public:
    virtual ~AccessibilityTrust() = default;
    virtual bool isProcessTrusted() const = 0;
};
