#include "network/StreamLineSplitter.h"

#include <algorithm>
#include <cstring>

namespace {

// The first CR or LF in [from, end), or end. Two memchr scans beat a byte loop; each
// remembers where it found its byte, so a piece is scanned once whatever its mix of endings.
class TerminatorSearch
{
public:
    explicit TerminatorSearch(const char *end)
        : m_end(end)
    { }

    const char *next(const char *from)
    {
        // Events end with a blank line: a terminator right at the start needs no search.
        if (*from == '\n' || *from == '\r')
            return from;
        if (!m_lineFeed || (m_lineFeed != m_end && m_lineFeed < from))
            m_lineFeed = find(from, '\n');
        if (!m_carriageReturn || (m_carriageReturn != m_end && m_carriageReturn < from))
            m_carriageReturn = find(from, '\r');
        return std::min(m_lineFeed, m_carriageReturn);
    }

private:
    const char *find(const char *from, char byte) const
    {
        const void *found = std::memchr(from, byte, size_t(m_end - from));
        return found ? static_cast<const char *>(found) : m_end;
    }

    const char *m_end;
    const char *m_lineFeed = nullptr;
    const char *m_carriageReturn = nullptr;
};

} // namespace

StreamLineSplitter::Result StreamLineSplitter::append(QByteArrayView bytes,
                                                      const LineHandler &onLine)
{
    const char *at = bytes.data();
    const char *const end = at + bytes.size();
    if (m_skipLineFeed && at != end) {
        m_skipLineFeed = false;
        if (*at == '\n')
            ++at;
    }
    TerminatorSearch search(end);
    while (at != end) {
        const char *terminator = search.next(at);
        const qsizetype length = terminator - at;
        if (m_pending.size() + length > maxLineLength) {
            m_pending.clear();
            return Result::lineTooLong;
        }
        if (terminator == end) {
            m_pending.append(at, length);
            break;
        }
        bool goOn = true;
        if (m_pending.isEmpty()) {
            // The common case: no copy at all.
            goOn = onLine(QByteArrayView(at, length), end - terminator);
        } else {
            m_pending.append(at, length);
            goOn = onLine(m_pending, 0);
            m_pending.clear();
        }
        at = terminator + 1;
        if (*terminator == '\r') {
            if (at == end)
                m_skipLineFeed = true;
            else if (*at == '\n')
                ++at;
        }
        if (!goOn)
            return Result::stopped;
    }
    return Result::ok;
}

StreamLineSplitter::Result StreamLineSplitter::finish(const LineHandler &onLine)
{
    m_skipLineFeed = false;
    if (m_pending.isEmpty())
        return Result::ok;
    const QByteArray rest = std::exchange(m_pending, QByteArray());
    return onLine(rest, 0) ? Result::ok : Result::stopped;
}
