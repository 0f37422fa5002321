#pragma once

#include "platform/ScreenCapture.h"

#include <QImage>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class RegionPicker;

// Lets the user draw a rectangle on the screen and hands back its pixels. The screens are
// frozen first, so what the user frames is what gets read; no file is written.
class ScreenCaptureManager : public QObject
{
    Q_OBJECT
public:
    // The image of the region, or none when the user cancelled or the screen cannot be read.
    using Completion = std::function<void(std::optional<QImage>)>;

    explicit ScreenCaptureManager(ScreenCapture &capture, QObject *parent = nullptr);
    ~ScreenCaptureManager() override;

    // Whether the screen may be read at all (always on X11).
    bool canCaptureScreen();
    // `completion` runs exactly once, on the main thread, never inside this call. While the
    // screens are being read or a picker is up, a second request gets none.
    void captureRegion(Completion completion);

    // The picker on screen, or null.
    RegionPicker *picker() const;

Q_SIGNALS:
    // The screen could not be read for a reason the user can act on (a desktop that refused);
    // the completion still gets none.
    void captureFailed(const QString &message);

private:
    void openPicker(QList<ScreenCapture::FrozenScreen> screens, Completion completion);

    ScreenCapture &m_capture;
    QPointer<RegionPicker> m_picker;
    bool m_isCapturing = false;
};
