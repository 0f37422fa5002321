#include "views/capture/RegionPicker.h"

#include "views/capture/RegionPickerOverlay.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <cmath>

using namespace std::chrono_literals;

RegionPicker::RegionPicker(ScreenCapture &capture, QList<ScreenCapture::FrozenScreen> screens,
                           Completion completion, QObject *parent)
    : QObject(parent)
    , m_capture(capture)
    , m_screens(std::move(screens))
    , m_completion(std::move(completion))
{
    m_grabRetry.setInterval(10ms);
    connect(&m_grabRetry, &QTimer::timeout, this, &RegionPicker::tryGrabInput);
    // A screen that goes away takes its image's meaning with it.
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &RegionPicker::cancel);
}

RegionPicker::~RegionPicker()
{
    cancel();
}

void RegionPicker::open()
{
    if (m_isOpen || !m_completion)
        return;
    m_isOpen = true;
    for (const ScreenCapture::FrozenScreen &screen : std::as_const(m_screens)) {
        auto *overlay = new RegionPickerOverlay(screen.image, screen.geometry);
        connect(overlay, &RegionPickerOverlay::pressed, this, &RegionPicker::startDrag);
        connect(overlay, &RegionPickerOverlay::dragged, this, &RegionPicker::drag);
        connect(overlay, &RegionPickerOverlay::released, this, &RegionPicker::endDrag);
        connect(overlay, &RegionPickerOverlay::cancelRequested, this, &RegionPicker::cancel);
        m_capture.showCovering(*overlay);
        m_overlays.append(overlay);
    }
    m_openedAt = std::chrono::steady_clock::now();
    tryGrabInput();
}

void RegionPicker::cancel()
{
    finish(std::nullopt);
}

void RegionPicker::tryGrabInput()
{
    if (!m_isOpen || m_hasInput)
        return;
    // The server refuses the grab until the window is on screen.
    QWindow *window =
        m_overlays.isEmpty() || !m_overlays.first() ? nullptr : m_overlays.first()->windowHandle();
    if (window && window->isExposed() && m_capture.grabInput(*window)) {
        m_hasInput = true;
        m_grabRetry.stop();
        return;
    }
    if (std::chrono::steady_clock::now() - m_openedAt > inputGrabTimeout)
        return cancel();
    m_grabRetry.start();
}

void RegionPicker::startDrag(QPoint globalPosition)
{
    if (!m_hasInput)
        return;
    m_dragScreen = -1;
    for (qsizetype i = 0; i < m_screens.size(); ++i) {
        if (m_screens[i].geometry.contains(globalPosition))
            m_dragScreen = i;
    }
    m_anchor = globalPosition;
}

QRect RegionPicker::selectionTo(QPoint globalPosition) const
{
    const QRect bounds = m_screens[m_dragScreen].geometry;
    // The far edge may reach the screen's outer border, one past its last pixel.
    const QPoint end(std::clamp(globalPosition.x(), bounds.left(), bounds.right() + 1),
                     std::clamp(globalPosition.y(), bounds.top(), bounds.bottom() + 1));
    return QRect(QPoint(std::min(m_anchor.x(), end.x()), std::min(m_anchor.y(), end.y())),
                 QSize(std::abs(end.x() - m_anchor.x()), std::abs(end.y() - m_anchor.y())));
}

void RegionPicker::drag(QPoint globalPosition)
{
    if (m_dragScreen < 0)
        return;
    const QRect selection = selectionTo(globalPosition);
    if (RegionPickerOverlay *overlay = m_overlays.value(m_dragScreen))
        overlay->setSelection(selection.translated(-m_screens[m_dragScreen].geometry.topLeft()));
}

void RegionPicker::endDrag(QPoint globalPosition)
{
    if (m_dragScreen < 0)
        return;
    const QRect selection = selectionTo(globalPosition);
    const ScreenCapture::FrozenScreen &screen = m_screens[m_dragScreen];
    m_dragScreen = -1;
    if (selection.width() < minimumSize || selection.height() < minimumSize) {
        // A click: the user goes on picking.
        for (RegionPickerOverlay *overlay : std::as_const(m_overlays)) {
            if (overlay)
                overlay->setSelection(std::nullopt);
        }
        return;
    }
    finish(crop(screen, selection));
}

QImage RegionPicker::crop(const ScreenCapture::FrozenScreen &screen, const QRect &selection)
{
    const QRect local = selection.translated(-screen.geometry.topLeft());
    const qreal scaleX = qreal(screen.image.width()) / screen.geometry.width();
    const qreal scaleY = qreal(screen.image.height()) / screen.geometry.height();
    // Every device pixel the rectangle touches.
    const QRect pixels =
        QRect(QPoint(int(std::floor(local.x() * scaleX)), int(std::floor(local.y() * scaleY))),
              QPoint(int(std::ceil((local.x() + local.width()) * scaleX)) - 1,
                     int(std::ceil((local.y() + local.height()) * scaleY)) - 1))
            .intersected(screen.image.rect());
    QImage image = screen.image.copy(pixels);
    image.setDevicePixelRatio(screen.image.devicePixelRatio());
    return image;
}

void RegionPicker::finish(std::optional<QImage> image)
{
    if (!m_isOpen && !m_completion)
        return;
    m_isOpen = false;
    m_grabRetry.stop();
    if (m_hasInput)
        m_capture.releaseInput();
    m_hasInput = false;
    for (RegionPickerOverlay *overlay : std::as_const(m_overlays)) {
        if (overlay)
            overlay->close();
    }
    m_overlays.clear();
    if (Completion completion = std::exchange(m_completion, nullptr)) {
        QMetaObject::invokeMethod(
            qGuiApp, [completion, image = std::move(image)] { completion(image); },
            Qt::QueuedConnection);
        Q_EMIT finished();
    }
}
