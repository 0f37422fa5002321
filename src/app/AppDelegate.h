#pragma once

#include "app/ActionRun.h"
#include "app/HeapRelease.h"
#include "app/InstanceRequest.h"
#include "app/SelectionReplacer.h"
#include "models/CustomAction.h"

#include <QObject>
#include <QPointer>

#include <QRect>
#include <chrono>

#include <functional>
#include <memory>
#include <optional>

class QMessageBox;
class AboutWindowController;
class InputAccess;
class ClipboardManager;
class CustomActionManager;
class ExplanationPopupController;
class HotkeyManager;
class KeychainManager;
class LaunchAtLoginManager;
class TrayMenuPopup;
class OCRManager;
class OpenAIAPIService;
class SystemClipboard;
class PointerPosition;
class ScreenCaptureManager;
class SelectionSourceSetting;
class TrayController;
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
        InputAccess &accessibility;
        LaunchAtLoginManager &launchAtLogin;
        UpdateManager &updates;
        AboutWindowController &about;
        PointerPosition &pointerPosition;
        ScreenCaptureManager &screenCapture;
        OCRManager &ocr;
        SystemClipboard &systemClipboard;
        SelectionSourceSetting &selectionSource;
        WindowActivation &windowActivation;
    };

    // Windows open this long after the popover closed for them.
    static constexpr int windowOpeningDelayMilliseconds = 100;

    // How long after the launch its windows wait, so that they do not open over the start.
    struct LaunchDelays
    {
        std::chrono::milliseconds firstLaunchWindow = std::chrono::milliseconds(500);
        // The session alert, or the commands to bind where the desktop binds no hotkeys.
        std::chrono::milliseconds sessionHelp = std::chrono::seconds(1);
    };

    explicit AppDelegate(Services services, QObject *parent = nullptr);
    ~AppDelegate() override;

    // Before finishLaunching(); tests shorten them.
    void setLaunchDelays(LaunchDelays delays) { m_launchDelays = delays; }

    void finishLaunching();
    void prepareToQuit();

    // The tray icon, its popover and its context menu.
    void setupTrayIcon();
    // Opens the popover under the tray icon, or beside the pointer where the tray tells no
    // position; closes it when it is open.
    void togglePopover();
    // Opens the popover (a later start of the program asks for this); keeps it open if it is.
    void showPopover();
    TrayController *trayController() const { return m_trayController.get(); }
    TrayMenuPopup *popover() const { return m_popover.get(); }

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
    void showAlert(QPointer<QMessageBox> &alert, const QString &title, const QString &text);

    // The run in flight, if any; a run deletes itself once it has finished.
    ActionRun *currentStreamingTask() const { return m_currentStreamingTask; }

private:
    void cancelCurrentRun();
    void openWindowAfterClosingPopover(std::function<void()> open);
    void buildTrayMenu();
    void startRun(const CustomAction &action, ActionRun::TextSource source);
    void askFollowUp(const QString &question);

    Services m_services;
    std::unique_ptr<TrayController> m_trayController;
    std::unique_ptr<TrayMenuPopup> m_popover;
    std::function<void()> m_showActionsSettings;
    std::function<void()> m_showHotkeyBindingHelp;
    QPointer<ActionRun> m_currentStreamingTask;
    QPointer<QMessageBox> m_accessibilityAlert;
    QPointer<QMessageBox> m_screenRecordingAlert;
    HeapRelease m_heapRelease;
    SelectionReplacer m_replacer;
    LaunchDelays m_launchDelays;
};
