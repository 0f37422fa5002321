#pragma once

#include <QString>

#include <memory>

class AboutWindowController;
class ActionsSettingsWindowController;
class AppDelegate;
class ClipboardManager;
class CustomActionManager;
class ExplanationPopupController;
class HotkeyManager;
class KeychainManager;
class LaunchAtLoginManager;
class LoginItemService;
class OCRManager;
class ScreenCaptureManager;
class SelectionSourceSetting;
class OpenAIAPIService;
class PlatformServices;
class SettingsFile;
class UpdateManager;

// The program's composition root: builds every service once, in dependency order, wires them
// together and hands them to whoever needs them. Needs a QApplication, which must outlive it.
class BrimlarkApp
{
public:
    // `settingsFilePath` empty: the user's settings file.
    explicit BrimlarkApp(const QString &settingsFilePath = {});
    ~BrimlarkApp();

    // Runs the launch sequence: tray icon, hotkeys on, first-launch and permission checks, and
    // says so when the saved actions could not be read.
    void launch();
    // Stops the hotkeys; a run in flight is not cancelled.
    void terminate();

    PlatformServices &platform() { return m_platform; }
    LaunchAtLoginManager &launchAtLoginManager() { return *m_launchAtLoginManager; }
    AboutWindowController &aboutWindowController() { return *m_aboutWindowController; }
    CustomActionManager &customActionManager() { return *m_customActionManager; }
    HotkeyManager &hotkeyManager() { return *m_hotkeyManager; }
    ExplanationPopupController &explanationPopupController() { return *m_popupController; }
    ActionsSettingsWindowController &actionsSettingsWindowController()
    {
        return *m_actionsSettingsWindowController;
    }
    ScreenCaptureManager &screenCaptureManager() { return *m_screenCaptureManager; }
    AppDelegate &delegate() { return *m_delegate; }

private:
    std::unique_ptr<SettingsFile> m_settings;
    std::unique_ptr<PlatformServices> m_platformServices;
    PlatformServices &m_platform;
    // Created in the order the tray menu first uses them: launch at login (which registers the
    // program on its first run), the actions, the updates.
    std::unique_ptr<LoginItemService> m_loginItem;
    std::unique_ptr<LaunchAtLoginManager> m_launchAtLoginManager;
    std::unique_ptr<CustomActionManager> m_customActionManager;
    std::unique_ptr<KeychainManager> m_keychainManager;
    std::unique_ptr<OpenAIAPIService> m_openAIAPIService;
    std::unique_ptr<UpdateManager> m_updateManager;
    std::unique_ptr<AboutWindowController> m_aboutWindowController;
    std::unique_ptr<SelectionSourceSetting> m_selectionSourceSetting;
    std::unique_ptr<ClipboardManager> m_clipboardManager;
    std::unique_ptr<HotkeyManager> m_hotkeyManager;
    std::unique_ptr<ExplanationPopupController> m_popupController;
    std::unique_ptr<ActionsSettingsWindowController> m_actionsSettingsWindowController;
    std::unique_ptr<ScreenCaptureManager> m_screenCaptureManager;
    std::unique_ptr<OCRManager> m_ocrManager;
    std::unique_ptr<AppDelegate> m_delegate;
};
