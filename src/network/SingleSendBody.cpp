#include "network/SingleSendBody.h"

#include <cstring>

SingleSendBody::SingleSendBody(QByteArray body, QObject *parent)
    : QIODevice(parent)
    , m_body(std::move(body))
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 SingleSendBody::bytesAvailable() const
{
    return m_body.size() - m_position + QIODevice::bytesAvailable();
}

bool SingleSendBody::reset()
{
    // Nothing has left yet: starting over cannot repeat anything.
    return m_position == 0;
}

qint64 SingleSendBody::readData(char *data, qint64 maxSize)
{
    const qint64 count = std::min(maxSize, qint64(m_body.size()) - m_position);
    std::memcpy(data, m_body.constData() + m_position, size_t(count));
    m_position += count;
    return count;
}

qint64 SingleSendBody::writeData(const char *, qint64)
{
    return -1;
}
