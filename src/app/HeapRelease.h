#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

// Gives the heap pages that malloc holds free back to the system, a moment after something
// large was let go (a closed popup: its views, its answer, its connection and TLS state). Those
// are megabytes freed in many small blocks between blocks still in use, and glibc returns only
// the free end of its heap by itself, so without this the process keeps its peak.
class HeapRelease : public QObject
{
    Q_OBJECT
public:
    // `delay` lets the deletions and rebuilds that follow a close run first.
    explicit HeapRelease(std::chrono::milliseconds delay, QObject *parent = nullptr);

    // Releases once, `delay` from now; a later call moves that moment.
    void schedule();

private:
    QTimer m_timer;
};
