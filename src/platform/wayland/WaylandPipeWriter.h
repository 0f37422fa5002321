#pragma once

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

// Sends one transfer to another client through the write end of a pipe, without blocking: the
// reader may be slow, or be this very program. Gives up after a while; deletes itself when done.
class WaylandPipeWriter : public QObject
{
    Q_OBJECT

public:
    static constexpr int timeoutMilliseconds = 5000;

    // Takes ownership of `fd`.
    static void write(int fd, QByteArray data);

private:
    WaylandPipeWriter(int fd, QByteArray data);
    ~WaylandPipeWriter() override;

    void writeSome();

    int m_fd;
    QByteArray m_data;
    qsizetype m_written = 0;
    QSocketNotifier m_notifier;
    QTimer m_timeout;
};
