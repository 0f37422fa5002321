#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

// A non-blocking AF_UNIX stream socket that closes with this object, and the steps both ends
// of a line exchange need. The steps never wait; the *Within calls wait with poll() up to a
// deadline, for a caller without an event loop.
class LocalSocket
{
public:
    // How far a step got.
    enum class Progress { finished, pending, failed };

    LocalSocket() = default;
    LocalSocket(LocalSocket &&other) noexcept;
    LocalSocket &operator=(LocalSocket &&other) noexcept;
    LocalSocket(const LocalSocket &) = delete;
    LocalSocket &operator=(const LocalSocket &) = delete;
    ~LocalSocket();

    // Empty when `path` fits a socket address; else why it does not, in one sentence.
    static QString addressProblem(const QString &path);
    // Connected by `deadline`, or invalid: nothing at `path`, or nobody listening there.
    static LocalSocket connectTo(const QString &path, QDeadlineTimer deadline);
    // Listening at `path`, which must not exist, with the socket file's mode 0600; or invalid,
    // with `error` saying why.
    static LocalSocket listenAt(const QString &path, QString &error);

    bool isValid() const { return m_descriptor >= 0; }
    int descriptor() const { return m_descriptor; }
    // The peer (the listener for a connecting end) runs as this process's effective user.
    bool isPeerSameUser() const;
    // Listening end: the next pending connection, or invalid when there is none or taking it
    // failed. Then `error` is the failure's errno, or 0 for none pending. A failure (EMFILE when
    // the process has no descriptor left) leaves the connection pending and the socket readable.
    LocalSocket accept(int &error) const;

    // Adds what has arrived to `buffer` until it holds a whole line; finished leaves the line
    // without its newline in `buffer`. More than `maximumBytes` before the newline, an end of
    // the stream before it, or an error: failed.
    Progress receiveLine(QByteArray &buffer, qsizetype maximumBytes) const;
    // Sends what it can of `pending` and removes that from it.
    Progress sendPending(QByteArray &pending) const;

    bool sendWithin(QByteArray data, QDeadlineTimer deadline) const;
    bool receiveLineWithin(QByteArray &line, qsizetype maximumBytes, QDeadlineTimer deadline) const;

private:
    explicit LocalSocket(int descriptor)
        : m_descriptor(descriptor)
    { }
    bool waitFor(short events, QDeadlineTimer deadline) const;

    int m_descriptor = -1;
};
