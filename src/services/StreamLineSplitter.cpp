#include "services/StreamLineSplitter.h"

QList<QByteArray> StreamLineSplitter::append(QByteArrayView bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    if (m_skipLineFeed && !bytes.isEmpty()) {
        m_skipLineFeed = false;
        if (bytes.front() == '\n')
            start = 1;
    }
    for (qsizetype i = start; i < bytes.size(); ++i) {
        const char byte = bytes[i];
        if (byte != '\n' && byte != '\r')
            continue;
        m_pending.append(bytes.sliced(start, i - start));
        lines.append(std::exchange(m_pending, QByteArray()));
        if (byte == '\r') {
            if (i + 1 == bytes.size())
                m_skipLineFeed = true;
            else if (bytes[i + 1] == '\n')
                ++i;
        }
        start = i + 1;
    }
    m_pending.append(bytes.sliced(start));
    return lines;
}

QList<QByteArray> StreamLineSplitter::finish()
{
    m_skipLineFeed = false;
    if (m_pending.isEmpty())
        return {};
    return { std::exchange(m_pending, QByteArray()) };
}
