#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// Cuts a byte stream that arrives in arbitrary pieces into lines ended by LF, CR or CRLF. A
// CRLF split across two pieces still counts as one terminator. Lines are raw bytes: a UTF-8
// character cut by a piece boundary is whole again in the line, because no byte of a multi-byte
// sequence can be a CR or an LF.
class StreamLineSplitter
{
public:
    // Appends `bytes` and returns the lines they completed, without their terminators.
    QList<QByteArray> append(QByteArrayView bytes);
    // Returns the unterminated rest at the end of the stream, if any, and resets the splitter.
    QList<QByteArray> finish();

private:
    QByteArray m_pending;
    bool m_skipLineFeed = false; // the previous piece ended in CR
};
