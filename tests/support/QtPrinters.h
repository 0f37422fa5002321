#pragma once

#include <QString>

#include <ostream>

// Readable GoogleTest failure messages for Qt strings (also inside QStringList).
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
