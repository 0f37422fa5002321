#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class RegionPicker;
class ScreenCapture;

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

    // The program's instance, wired by the application's composition code.
    static ScreenCaptureManager &shared();

    // Whether the screen may be read at all (always on X11).
    bool canCaptureScreen();
    // `completion` runs exactly once, on the main thread, never inside this call. While a
    // picker is up, a second request gets none.
    void captureRegion(Completion completion);

    // The picker on screen, or null.
    RegionPicker *picker() const;

private:
    ScreenCapture &m_capture;
    QPointer<RegionPicker> m_picker;
};
