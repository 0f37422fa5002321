#include "services/ScreenCaptureManager.h"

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
    // Only one picker at a time: it holds the keyboard and the pointer.
    const bool isBusy = !m_picker.isNull();
    QList<ScreenCapture::FrozenScreen> screens =
        isBusy ? QList<ScreenCapture::FrozenScreen> {} : m_capture.freezeScreens();
    const bool canOpen = !screens.isEmpty();
    auto *picker = new RegionPicker(m_capture, std::move(screens), std::move(completion), this);
    connect(picker, &RegionPicker::finished, picker, &QObject::deleteLater);
    if (!canOpen)
        return picker->cancel();
    m_picker = picker;
    picker->open();
}
