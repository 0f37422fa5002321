#pragma once

#include "app/ActionRun.h"
#include "app/HeapRelease.h"
#include "app/InstanceRequest.h"
#include "models/CustomAction.h"

#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>

class AboutWindowController;
class AccessibilityTrust;
class ClipboardManager;
class CustomActionManager;
class EventMonitors;
class ExplanationPopupController;
class HotkeyManager;
class KeychainManager;
class LaunchAtLoginManager;
class MenuBarPopover;
class OCRManager;
class OpenAIAPIService;
class Pasteboard;
class PointerPosition;
class ScreenCaptureManager;
class StatusItem;
class UpdateManager;

// Wires the services together at launch and turns a hotkey press into an action run.
class AppDelegate : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        CustomActionManager &actions;
        HotkeyManager &hotkeys;
        KeychainManager &keychain;
        ClipboardManager &clipboard;
        OpenAIAPIService &chat;
        ExplanationPopupController &popup;
        AccessibilityTrust &accessibility;
        LaunchAtLoginManager &launchAtLogin;
        UpdateManager &updates;
        AboutWindowController &about;
        EventMonitors &eventMonitors;
        PointerPosition &pointerPosition;
        ScreenCaptureManager &screenCapture;
        OCRManager &ocr;
        Pasteboard &pasteboard;
    };

    // Windows open this long after the popover closed for them.
    static constexpr int windowOpeningDelayMilliseconds = 100;

    explicit AppDelegate(Services services, QObject *parent = nullptr);
    ~AppDelegate() override;

    void applicationDidFinishLaunching();
    void applicationWillTerminate();

    // The tray icon, its popover and its context menu.
    void setupMenuBar();
    // Opens the popover under the tray icon, or beside the pointer where the tray tells no
    // position; closes it when it is open.
    void togglePopover();
    // Opens the popover (a later start of the program asks for this); keeps it open if it is.
    void showPopover();
    StatusItem *statusItem() const { return m_statusItem.get(); }
    MenuBarPopover *popover() const { return m_popover.get(); }

    // Where "Manage Actions..." leads; without one the entry is greyed out.
    void setActionsSettingsOpener(std::function<void()> opener);

    // Serves a request of a later start of the program.
    InstanceReply handleInstanceRequest(const InstanceRequest &request);

    void setupHotkey();
    void triggerAction(const CustomAction &action);
    void triggerActionWithText(const CustomAction &action);
    void triggerActionWithOCR(const CustomAction &action);
    void showError(const QString &message);

    void checkFirstLaunch();
    void showFirstLaunchWindow();
    void showAPIKeyInput();
    // What to show at launch instead of the accessibility alert where the selection can be read
    // but no hotkeys grabbed.
    void setHotkeyBindingHelp(std::function<void()> show);
    void checkAccessibilityPermission();
    void showAccessibilityAlert();
    void showScreenRecordingAlert();

    // The run in flight, if any; a run deletes itself once it has finished.
    ActionRun *currentStreamingTask() const { return m_currentStreamingTask; }

private:
    void cancelCurrentRun();
    void openWindowAfterClosingPopover(std::function<void()> open);
    void buildMenuBar();
    void startRun(const CustomAction &action, ActionRun::TextSource source);
    void askFollowUp(const QString &question);

    Services m_services;
    std::unique_ptr<StatusItem> m_statusItem;
    std::unique_ptr<MenuBarPopover> m_popover;
    std::function<void()> m_showActionsSettings;
    std::function<void()> m_showHotkeyBindingHelp;
    QPointer<ActionRun> m_currentStreamingTask;
    HeapRelease m_heapRelease;
};
