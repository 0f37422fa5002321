#pragma once

#include <QObject>

#include <exception>
#include <functional>
#include <memory>

// The error a cancelled run ends with; the pipeline keeps it silent.
class CancelledError : public std::exception
{
public:
    const char *what() const noexcept override { return "The operation was cancelled."; }
};

class CancellationSignal : public QObject
{
    Q_OBJECT
public:
    bool isCancelled = false;
Q_SIGNALS:
    void cancelled();
};

// A shared cancellation flag. Copies share one state: the run keeps one copy and cancels it, the
// waits and transfers of the run hold others and abort when it fires. Main thread only.
class CancellationToken
{
public:
    CancellationToken();

    void cancel() const;
    bool isCancelled() const { return m_state->isCancelled; }

    // Calls `handler` once, when the token is cancelled (at once if it already is), unless
    // `context` has been destroyed by then.
    void onCancelled(QObject *context, std::function<void()> handler) const;

private:
    std::shared_ptr<CancellationSignal> m_state;
};
