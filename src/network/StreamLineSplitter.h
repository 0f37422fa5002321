#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

// Cuts a byte stream that arrives in arbitrary pieces into lines ended by LF, CR or CRLF. A
// CRLF split across two pieces still counts as one terminator. Lines are raw bytes: a UTF-8
// character cut by a piece boundary is whole again in the line, because no byte of a multi-byte
// sequence can be a CR or an LF. A line longer than `maxLineLength` is refused rather than
// held, so a stream without line breaks cannot take memory without end.
class StreamLineSplitter
{
public:
    static constexpr qsizetype maxLineLength = 1024 * 1024;

    // Sees one line without its terminator; the view is valid during the call only. The line is
    // followed in memory by `readableAfter` bytes that may be read but not changed (the rest of
    // the piece; none for a line put together from several pieces), so that a parser that
    // reads ahead can work on the line where it lies. Returns whether to go on.
    using LineHandler = std::function<bool(QByteArrayView line, qsizetype readableAfter)>;

    enum class Result {
        ok,
        stopped, // the handler asked to stop; the rest of the piece is dropped
        lineTooLong,
    };

    // Hands every line that `bytes` completes to `onLine`, in order.
    Result append(QByteArrayView bytes, const LineHandler &onLine);
    // The end of the stream: hands over the unterminated rest, if any, and resets the splitter.
    Result finish(const LineHandler &onLine);

private:
    QByteArray m_pending;
    bool m_skipLineFeed = false; // the previous piece ended in CR
};
