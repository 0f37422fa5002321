#pragma once

#include "app/ActionRun.h"
#include "models/CustomAction.h"

#include <QObject>
#include <QPointer>

class AccessibilityTrust;
class ClipboardManager;
class CustomActionManager;
class ExplanationPopupController;
class HotkeyManager;
class KeychainManager;
class OCRManager;
class OpenAIAPIService;
class Pasteboard;
class ScreenCaptureManager;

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
        ScreenCaptureManager &screenCapture;
        OCRManager &ocr;
        Pasteboard &pasteboard;
    };

    explicit AppDelegate(Services services, QObject *parent = nullptr);
    ~AppDelegate() override;

    void applicationDidFinishLaunching();
    void applicationWillTerminate();

    void setupHotkey();
    void triggerAction(const CustomAction &action);
    void triggerActionWithText(const CustomAction &action);
    void triggerActionWithOCR(const CustomAction &action);
    void showError(const QString &message);

    void checkAccessibilityPermission();
    void showAccessibilityAlert();
    void showScreenRecordingAlert();

    // The run in flight, if any; a run deletes itself once it has finished.
    ActionRun *currentStreamingTask() const { return m_currentStreamingTask; }

private:
    void cancelCurrentRun();
    void startRun(const CustomAction &action, ActionRun::TextSource source);
    void askFollowUp(const QString &question);

    Services m_services;
    QPointer<ActionRun> m_currentStreamingTask;
};
