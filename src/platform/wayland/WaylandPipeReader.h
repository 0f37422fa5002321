#pragma once

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <functional>

// Reads one transfer from another client: the read end of a pipe, until the writer closes it.
// Bounded in size and time, since the writer is a program we do not control. Deletes itself
// once it has reported.
class WaylandPipeReader : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype maximumBytes = 16 * 1024 * 1024;
    static constexpr int timeoutMilliseconds = 2000;

    enum class Status {
        received,
        // The pipe failed.
        failed,
        // The writer sent more than maximumBytes.
        tooLarge,
        // The writer did not close the pipe within timeoutMilliseconds.
        tooSlow,
    };
    // `data` is empty unless `status` is received.
    using Done = std::function<void(Status status, QByteArray data)>;

    // Takes ownership of `fd`.
    static void read(int fd, Done done);

private:
    WaylandPipeReader(int fd, Done done);
    ~WaylandPipeReader() override;

    void readAvailable();
    void finish(Status status);

    int m_fd;
    QByteArray m_data;
    QSocketNotifier m_notifier;
    QTimer m_timeout;
    Done m_done;
};
