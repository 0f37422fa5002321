#include "app/HeapRelease.h"

#include <malloc.h>

HeapRelease::HeapRelease(std::chrono::milliseconds delay, QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(delay);
    connect(&m_timer, &QTimer::timeout, this, [] { malloc_trim(0); });
}

void HeapRelease::schedule()
{
    m_timer.start();
}
