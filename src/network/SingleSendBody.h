#pragma once

#include <QByteArray>
#include <QIODevice>

// The body of a request that must never go out twice. When a connection closes before any
// answer, Qt's HTTP layer silently sends the request again, which it can do only by rewinding
// the body; this device refuses to rewind once any of it has been read, so the request fails
// instead of being repeated behind the user's back (a chat request may already be billed).
// Give the request a Content-Length and DoNotBufferUploadDataAttribute, or Qt copies the body
// into a buffer of its own that it can rewind.
class SingleSendBody : public QIODevice
{
    Q_OBJECT
public:
    explicit SingleSendBody(QByteArray body, QObject *parent = nullptr);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    bool reset() override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    QByteArray m_body;
    qint64 m_position = 0;
};
