#pragma once

#include "platform/EventMonitors.h"
#include "platform/HotkeyGrabs.h"
#include "views/popup/ConversationView.h"
#include "views/popup/PopupContent.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class ExplanationPopupView;
class PopupPanel;
class PointerPosition;
class PopupState;
class DesktopWindows;

// Owns the floating answer popup: opens it beside the pointer, feeds content into the shared
// PopupState, closes it on Escape, an outside click or its close button, and reports the
// follow-up questions the user sends. show, updateContent and dismiss may be called from any
// thread; each posts its work to the main thread, where the work runs in the order it was posted.
class ExplanationPopupController : public QObject
{
    Q_OBJECT
public:
    ExplanationPopupController(EventMonitors &eventMonitors, PointerPosition &pointerPosition,
                               QObject *parent = nullptr);
    ~ExplanationPopupController() override;

    // The one popup state; main thread only.
    PopupState &popupState() const { return *m_popupState; }
    // The panel on screen, or null.
    PopupPanel *panel() const;
    ExplanationPopupView *hostingView() const;

    // Starts a new popup showing (and clears the conversation); a popup already on screen
    // keeps its place, its size and its typed follow-up text.
    void show(const PopupContent &content);
    // Replaces what the popup shows; never opens a popup.
    void updateContent(const PopupContent &content);
    void dismiss();
    // Moves the keyboard focus into the popup on screen (its follow-up field, or the answer
    // while it streams); the popup opens without it so that the user's application keeps it.
    void focusPopup();

    // The desktop's window services for the panels built from now on: whether translucent
    // windows are composited (then the card casts its shadow; without them it is assumed to)
    // and keeping the panel on every workspace.
    void setDesktopWindows(DesktopWindows *desktopWindows) { m_desktopWindows = desktopWindows; }
    // Where the platform has key grabs, Escape is grabbed while a popup is shown, so that it
    // closes the popup and reaches no other application, and so is focusKey, which moves the
    // keyboard into the popup.
    void setHotkeyGrabs(HotkeyGrabs *hotkeyGrabs) { m_hotkeyGrabs = hotkeyGrabs; }
    // Keeps a hidden panel built ahead of the next showing (its widgets, styles, fonts and
    // layout), so that a hotkey press maps a popup without building one first: the first one
    // `firstAfter` from now, once the launch has settled, then one after each close. Building
    // the first popup on the press would make the user wait two to three times as long for it
    // as for the later ones (the font database and text shaping are loaded then); built ahead,
    // it holds some 4.5 MiB from the launch on.
    void preparePanelsAhead(std::chrono::milliseconds firstAfter = std::chrono::seconds(1));
    // Outside clicks count only this long after a panel appeared; tests shorten it.
    void setOutsideClickDelay(std::chrono::milliseconds delay) { m_outsideClickDelay = delay; }

    // Panel sizes of the card (without the shadow border).
    static constexpr QSize initialSize { 400, 300 };
    static constexpr QSize minimumSize { 300, 200 };
    static constexpr QSize maximumSize { 800, 600 };
    // Alt+Shift+Return (Return is key code 36).
    static constexpr HotkeyCombo focusKey { 36, ModifierFlag::option | ModifierFlag::shift };

Q_SIGNALS:
    // The user sent `question` from the popup's follow-up field; reported on the main thread
    // after the field has handled the key or click.
    void followUpAsked(const QString &question);
    // The user pressed "Replace Selection"; reported on the main thread after the click.
    void replaceSelectionRequested();
    // The popup on screen is being closed (Escape, its close button, an outside click, the
    // window manager); whatever still streams into it has no reader left. Emitted inside
    // dismiss(), which must then be called on the main thread.
    void dismissed();

private:
    struct BuiltPanel
    {
        QPointer<PopupPanel> panel;
        QPointer<ExplanationPopupView> view;
        bool isComposited = true;
    };

    void createAndShowPanel(const PopupContent &content);
    BuiltPanel buildPanel(bool composited, ConversationView::Refresh refresh);
    // The prepared panel when it suits the desktop as it is now, else a new one.
    BuiltPanel takePanel();
    void schedulePanelPreparation();
    void applyContent(const PopupContent &content);
    QPoint panelCardTopLeft(QSize cardSize) const;
    bool panelContains(QPoint pointer) const;
    void setupDismissalMonitoring();
    void removeMonitor(std::optional<MonitorToken> &token);

    EventMonitors &m_eventMonitors;
    PointerPosition &m_pointerPosition;
    DesktopWindows *m_desktopWindows = nullptr;
    HotkeyGrabs *m_hotkeyGrabs = nullptr;
    std::unique_ptr<HotkeyGrabs::ScopedGrab> m_escapeGrab;
    std::unique_ptr<HotkeyGrabs::ScopedGrab> m_focusGrab;
    std::unique_ptr<PopupState> m_popupState;
    QPointer<PopupPanel> m_panel;
    QPointer<ExplanationPopupView> m_hostingView;
    bool m_preparesPanelsAhead = false;
    std::chrono::milliseconds m_outsideClickDelay { 500 };
    BuiltPanel m_preparedPanel;
    std::optional<MonitorToken> m_eventMonitor;
    std::optional<MonitorToken> m_localEventMonitor;
    std::optional<MonitorToken> m_globalKeyMonitor;
};
