#pragma once

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <functional>
#include <optional>

// Reads one transfer from another client: the read end of a pipe, until the writer closes it.
// Bounded in size and time, since the writer is a program we do not control. Deletes itself
// once it has reported.
class WaylandPipeReader : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype maximumBytes = 16 * 1024 * 1024;
    static constexpr int timeoutMilliseconds = 2000;

    // `done` gets the bytes, or std::nullopt when the writer sent too much, failed or did not
    // finish in time. Takes ownership of `fd`.
    static void read(int fd, std::function<void(std::optional<QByteArray>)> done);

private:
    WaylandPipeReader(int fd, std::function<void(std::optional<QByteArray>)> done);
    ~WaylandPipeReader() override;

    void readAvailable();
    void finish(std::optional<QByteArray> result);

    int m_fd;
    QByteArray m_data;
    QSocketNotifier m_notifier;
    QTimer m_timeout;
    std::function<void(std::optional<QByteArray>)> m_done;
};
