#pragma once

#include <QString>

// `unit` repeated up to exactly `length` characters (the last copy cut short).
inline QString repeated(const QString &unit, qsizetype length)
{
    QString text;
    text.reserve(length + unit.size());
    while (text.size() < length)
        text += unit;
    return text.left(length);
}
