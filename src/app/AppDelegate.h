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
class OpenAIAPIService;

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
    };

    explicit AppDelegate(Services services, QObject *parent = nullptr);
    ~AppDelegate() override;

    void applicationDidFinishLaunching();
    void applicationWillTerminate();

    void setupHotkey();
    void triggerAction(const CustomAction &action);
    void triggerActionWithText(const CustomAction &action);
    void showError(const QString &message);

    void checkAccessibilityPermission();
    void showAccessibilityAlert();

    // The run in flight, if any; a run deletes itself once it has finished.
    ActionRun *currentStreamingTask() const { return m_currentStreamingTask; }

private:
    void cancelCurrentRun();
    void askFollowUp(const QString &question);

    Services m_services;
    QPointer<ActionRun> m_currentStreamingTask;
};
