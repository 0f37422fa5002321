#include "views/capture/ScreenCaptureManager.h"

#include "platform/ScreenCapture.h"
#include "views/capture/RegionPicker.h"

ScreenCaptureManager::ScreenCaptureManager(ScreenCapture &capture, QObject *parent)
    : QObject(parent)
    , m_capture(capture)
{ }

ScreenCaptureManager::~ScreenCaptureManager()
{
    delete m_picker;
}

RegionPicker *ScreenCaptureManager::picker() const
{
    return m_picker;
}

bool ScreenCaptureManager::canCaptureScreen()
{
    return m_capture.canCaptureScreen();
}

void ScreenCaptureManager::captureRegion(Completion completion)
{
    // Only one capture at a time: its picker holds the keyboard and the pointer.
    if (m_isCapturing)
        return openPicker({}, std::move(completion));
    m_isCapturing = true;
    const QPointer<ScreenCaptureManager> self(this);
    m_capture.freezeScreens(
        [self, completion = std::move(completion)](ScreenCapture::Frozen frozen) mutable {
            // A screen read that ends after the program has gone has nobody left to tell.
            if (!self)
                return;
            self->m_isCapturing = false;
            if (!frozen.failure.isEmpty())
                Q_EMIT self->captureFailed(frozen.failure);
            self->openPicker(std::move(frozen.screens), std::move(completion));
        });
}

void ScreenCaptureManager::openPicker(QList<ScreenCapture::FrozenScreen> screens,
                                      Completion completion)
{
    const bool canOpen = !screens.isEmpty();
    auto *picker = new RegionPicker(m_capture, std::move(screens), std::move(completion), this);
    connect(picker, &RegionPicker::finished, picker, &QObject::deleteLater);
    if (!canOpen)
        return picker->cancel();
    m_isCapturing = true;
    connect(picker, &RegionPicker::finished, this, [this] { m_isCapturing = false; });
    m_picker = picker;
    picker->open();
}
