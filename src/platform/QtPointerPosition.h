#pragma once

#include "platform/PointerPosition.h"

#include <QCursor>

// The pointer position as Qt knows it; on X11 Qt asks the server.
class QtPointerPosition : public PointerPosition
{
public:
    QPoint position() const override { return QCursor::pos(); }
};
