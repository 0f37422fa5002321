#pragma once

// Whether the program may observe other applications' input and post synthetic key events.
class InputAccess
{
public:
    virtual ~InputAccess() = default;
    virtual bool isProcessTrusted() const = 0;
};
