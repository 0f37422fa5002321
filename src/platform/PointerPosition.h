#pragma once

#include <QPoint>

// The pointer position in Qt's global screen coordinates (top-left origin, y down, logical pixels).
class PointerPosition
{
public:
    virtual ~PointerPosition() = default;
    virtual QPoint position() const = 0;
};
