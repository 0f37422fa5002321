#pragma once

#include "platform/ScreenCapture.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

class RegionPickerOverlay;

// Lets the user drag a rectangle over frozen images of the screens: one overlay per screen, the
// keyboard and pointer held while they are up. Finishes on release with the pixels of the
// rectangle, or with none on Escape, a right click or when the input cannot be taken.
class RegionPicker : public QObject
{
    Q_OBJECT
public:
    using Completion = std::function<void(std::optional<QImage>)>;

    // A drag narrower or lower than this (in logical pixels) is a click, not a region.
    static constexpr int minimumSize = 4;
    // How long the overlays may take to appear before the picker gives up.
    static constexpr std::chrono::milliseconds inputGrabTimeout { 1500 };

    // `completion` runs once, queued on the main thread, after the overlays are gone.
    RegionPicker(ScreenCapture &capture, QList<ScreenCapture::FrozenScreen> screens,
                 Completion completion, QObject *parent = nullptr);
    ~RegionPicker() override;

    void open();
    void cancel();
    // Whether the keyboard and pointer are ours, so the user can draw.
    bool hasInput() const { return m_hasInput; }
    const QList<QPointer<RegionPickerOverlay>> &overlays() const { return m_overlays; }

    // The pixels under `selection` (global logical pixels, inside `screen`), in device pixels.
    static QImage crop(const ScreenCapture::FrozenScreen &screen, const QRect &selection);

Q_SIGNALS:
    void finished();

private:
    void tryGrabInput();
    void startDrag(QPoint globalPosition);
    void drag(QPoint globalPosition);
    void endDrag(QPoint globalPosition);
    QRect selectionTo(QPoint globalPosition) const;
    void finish(std::optional<QImage> image);

    ScreenCapture &m_capture;
    QList<ScreenCapture::FrozenScreen> m_screens;
    Completion m_completion;
    QList<QPointer<RegionPickerOverlay>> m_overlays;
    QTimer m_grabRetry;
    std::chrono::steady_clock::time_point m_openedAt;
    bool m_isOpen = false;
    bool m_hasInput = false;
    // The screen the drag started on; the rectangle stays on it.
    qsizetype m_dragScreen = -1;
    QPoint m_anchor;
};
