#pragma once

#include <QByteArrayView>
#include <QString>

// Writes all of `bytes` to the descriptor `fd`, going on after interruptions and short writes.
// Why it stopped short, in a phrase, or an empty text once everything is written.
QString writeAll(int fd, QByteArrayView bytes);
