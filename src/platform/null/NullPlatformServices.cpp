#include "platform/null/NullPlatformServices.h"

#include "platform/DesktopWindows.h"
#include "platform/EventMonitors.h"
#include "platform/FrontApplication.h"
#include "platform/HotkeyGrabs.h"
#include "platform/InputAccess.h"
#include "platform/LocalEventMonitors.h"
#include "platform/QtPointerPosition.h"
#include "platform/ScreenCapture.h"
#include "platform/SyntheticKeyboard.h"
#include "platform/SystemClipboard.h"
#include "platform/WindowActivation.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

class NullInputAccess : public InputAccess
{
public:
    bool isProcessTrusted() const override { return false; }
};

class NullEventMonitors : public EventMonitors
{
public:
    std::optional<MonitorToken> addGlobalMonitor(quint64, GlobalHandler) override
    {
        return std::nullopt;
    }
    std::optional<MonitorToken> addLocalMonitor(quint64 mask, LocalHandler handler) override
    {
        const MonitorToken token = m_nextToken++;
        m_local.addMonitor(token, mask, std::move(handler));
        return token;
    }
    void removeMonitor(MonitorToken token) override { m_local.removeMonitor(token); }

private:
    LocalEventMonitors m_local;
    MonitorToken m_nextToken = 1;
};

class NullFrontApplication : public FrontApplication
{
public:
    QStringList windowClass() const override { return {}; }
    bool ownsSelection(SystemClipboard::Selection) const override { return false; }
    bool reachesEveryWindow() const override { return false; }
};

class NullHotkeyGrabs : public HotkeyGrabs
{
public:
    bool isAvailable() const override { return false; }
    QList<HotkeyCombo> setGrabs(const QList<HotkeyGrab> &) override { return {}; }
    void setPressHandler(PressHandler) override { }
    std::unique_ptr<ScopedGrab> grabWhileHeld(const HotkeyCombo &, PressHandler) override
    {
        return nullptr;
    }
};

// Never written to: without trust no capture reaches it.
class NullSystemClipboard : public SystemClipboard
{
public:
    quint64 changeCount() const override { return 0; }
    void setChangeHandler(std::function<void()>) override { }
    void readContents(std::function<void(ContentsRead, Contents)> done) override
    {
        QTimer::singleShot(0, [done = std::move(done)] { done(ContentsRead::whole, {}); });
    }
    void writeContents(const Contents &, std::function<void()> done) override
    {
        QTimer::singleShot(0, std::move(done));
    }
    void readText(Selection, TextReadDone done) override
    {
        QTimer::singleShot(0,
                           [done = std::move(done)] { done(ContentsRead::whole, std::nullopt); });
    }
};

// Without a display server we can read (a Wayland session), the screen stays closed to us.
class NullScreenCapture : public ScreenCapture
{
public:
    bool canCaptureScreen() override { return false; }
    void freezeScreens(FreezeDone done) override { done({}); }
    void showCovering(QWidget &) override { }
    bool grabInput(QWindow &) override { return false; }
    void releaseInput() override { }
};

class NullSyntheticKeyboard : public SyntheticKeyboard
{
public:
    bool isAnyKeyHeld() const override { return false; }
    bool pressKeyAlone(quint16, quint64) override { return false; }
    void releaseKey(quint16, quint64) override { }
};

class NullWindowActivation : public WindowActivation
{
public:
    QString unavailableReason() const override
    {
        return QCoreApplication::translate(
            "WindowActivation",
            "Brimlark cannot type into other windows on this desktop, so it cannot paste the "
            "answer over the selection. That needs an X11 session, or a Wayland compositor that "
            "lends other programs a virtual keyboard (sway and other wlroots compositors). Use "
            "Copy Result and paste it yourself.");
    }
    std::optional<Window> focusedWindow() const override { return std::nullopt; }
    bool isOpen(Window) const override { return false; }
    bool hasFocus(Window) const override { return false; }
    void activate(Window) override { }
    QStringList windowClass(Window) const override { return {}; }
    bool isRequestorOf(Window, quint64) const override { return false; }
};

// Without a display server we know of, windows are assumed to be composited (as on Wayland)
// and workspaces are left to the desktop.
class NullDesktopWindows : public DesktopWindows
{
public:
    bool isCompositing() const override { return true; }
    void showOnAllWorkspaces(QWindow &) override { }
    void keepOutOfTaskbar(QWindow &) override { }
};

class NullPlatformServices : public PlatformServices
{
public:
    QString backendName() const override { return QStringLiteral("null"); }
    InputAccess &inputAccess() override { return m_trust; }
    DesktopWindows &desktopWindows() override { return m_desktopWindows; }
    EventMonitors &eventMonitors() override { return m_eventMonitors; }
    FrontApplication &frontApplication() override { return m_frontApplication; }
    HotkeyGrabs &hotkeyGrabs() override { return m_hotkeyGrabs; }
    SystemClipboard &systemClipboard() override { return m_systemClipboard; }
    PointerPosition &pointerPosition() override { return m_pointerPosition; }
    ScreenCapture &screenCapture() override { return m_screenCapture; }
    SyntheticKeyboard &syntheticKeyboard() override { return m_keyboard; }
    WindowActivation &windowActivation() override { return m_windowActivation; }

private:
    NullInputAccess m_trust;
    NullDesktopWindows m_desktopWindows;
    NullEventMonitors m_eventMonitors;
    NullFrontApplication m_frontApplication;
    NullHotkeyGrabs m_hotkeyGrabs;
    NullSystemClipboard m_systemClipboard;
    QtPointerPosition m_pointerPosition;
    NullScreenCapture m_screenCapture;
    NullSyntheticKeyboard m_keyboard;
    NullWindowActivation m_windowActivation;
};

} // namespace

std::unique_ptr<PlatformServices> createNullPlatformServices()
{
    return std::make_unique<NullPlatformServices>();
}
