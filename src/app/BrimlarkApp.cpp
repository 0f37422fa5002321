#include "app/BrimlarkApp.h"

#include "app/AppDelegate.h"
#include "network/OpenAIAPIService.h"
#include "network/OpenAIEndpointConfiguration.h"
#include "platform/PlatformServices.h"
#include "platform/ScreenCapture.h"
#include "services/ClipboardManager.h"
#include "services/CustomActionManager.h"
#include "services/HotkeyManager.h"
#include "services/LaunchAtLoginManager.h"
#include "services/OCRManager.h"
#include "services/SelectionSourceSetting.h"
#include "services/UpdateManager.h"
#include "services/XdgAutostartLoginItem.h"
#include "services/keyring/KeychainManager.h"
#include "services/settings/SettingsFile.h"
#include "views/about/AboutWindowController.h"
#include "views/capture/ScreenCaptureManager.h"
#include "views/commands/ActionCommandsWindow.h"
#include "views/popup/ExplanationPopupController.h"
#include "views/settings/ActionsSettingsWindowController.h"
#include "views/settings/UnreadableActionsAlert.h"
#include "views/tray/BrimlarkIcon.h"
#include "views/widgets/WindowAccessible.h"

#include <QCoreApplication>
#include <QGuiApplication>

BrimlarkApp::BrimlarkApp(const QString &settingsFilePath)
    : m_settings(std::make_unique<SettingsFile>(
        settingsFilePath.isEmpty() ? SettingsFile::defaultFilePath() : settingsFilePath))
    , m_platformServices(PlatformServices::create())
    , m_platform(*m_platformServices)
    , m_loginItem(std::make_unique<XdgAutostartLoginItem>(QCoreApplication::applicationFilePath()))
    , m_launchAtLoginManager(std::make_unique<LaunchAtLoginManager>(*m_loginItem, *m_settings))
    , m_customActionManager(std::make_unique<CustomActionManager>(*m_settings))
    , m_keychainManager(std::make_unique<KeychainManager>())
    , m_openAIAPIService(std::make_unique<OpenAIAPIService>(
          OpenAIEndpointConfiguration::fromPreferences(*m_settings), *m_keychainManager))
    , m_updateManager(std::make_unique<UpdateManager>(*m_settings,
                                                      QCoreApplication::applicationVersion(),
                                                      m_openAIAPIService->extraCaCertificates()))
    , m_aboutWindowController(std::make_unique<AboutWindowController>())
    , m_selectionSourceSetting(std::make_unique<SelectionSourceSetting>(*m_settings))
    , m_clipboardManager(std::make_unique<ClipboardManager>(
          m_platform.inputAccess(), m_platform.systemClipboard(), m_platform.syntheticKeyboard(),
          m_platform.frontApplication()))
    , m_hotkeyManager(std::make_unique<HotkeyManager>(
          *m_customActionManager, m_platform.eventMonitors(), m_platform.hotkeyGrabs()))
    , m_popupController(std::make_unique<ExplanationPopupController>(m_platform.eventMonitors(),
                                                                     m_platform.pointerPosition()))
    , m_actionsSettingsWindowController(std::make_unique<ActionsSettingsWindowController>(
          ActionsSettingsWindowController::Services { *m_customActionManager,
                                                      m_platform.eventMonitors(), *m_hotkeyManager,
                                                      m_platform.pointerPosition() }))
    , m_screenCaptureManager(std::make_unique<ScreenCaptureManager>(m_platform.screenCapture()))
    , m_ocrManager(std::make_unique<OCRManager>(*m_settings))
    , m_delegate(std::make_unique<AppDelegate>(AppDelegate::Services {
          *m_customActionManager, *m_hotkeyManager, *m_keychainManager, *m_clipboardManager,
          *m_openAIAPIService, *m_popupController, m_platform.inputAccess(),
          *m_launchAtLoginManager, *m_updateManager, *m_aboutWindowController,
          m_platform.pointerPosition(), *m_screenCaptureManager, *m_ocrManager,
          m_platform.systemClipboard(), *m_selectionSourceSetting,
          m_platform.windowActivation() }))
{
    // A change in the menu holds from the next capture on.
    m_clipboardManager->setSelectionSource(m_selectionSourceSetting->source());
    QObject::connect(m_selectionSourceSetting.get(), &SelectionSourceSetting::sourceChanged,
                     m_clipboardManager.get(), &ClipboardManager::setSelectionSource);
    m_popupController->setDesktopWindows(&m_platform.desktopWindows());
    m_popupController->setHotkeyGrabs(&m_platform.hotkeyGrabs());
    m_popupController->preparePanelsAhead();
    m_actionsSettingsWindowController->setServiceSettings(
        { *m_settings, *m_openAIAPIService, *m_keychainManager });
    m_delegate->setActionsSettingsOpener(
        [this] { m_actionsSettingsWindowController->showWindow(); });
    const auto presentActionCommands = [this](ActionCommandsWindow::Reason reason) {
        ActionCommandsWindow::presentOnce(*m_settings, m_customActionManager->actions(),
                                          m_platform.systemClipboard(), reason);
    };
    m_delegate->setHotkeyBindingHelp([this, presentActionCommands] {
        // Where the desktop binds our shortcuts itself, no command needs binding by hand...
        if (!m_platform.hotkeyGrabs().isAvailable())
            presentActionCommands(ActionCommandsWindow::Reason::noDesktopHotkeys);
    });
    // ...unless it leaves some of them unbound.
    m_hotkeyManager->onHotkeysUnbound = [presentActionCommands] {
        presentActionCommands(ActionCommandsWindow::Reason::hotkeysLeftUnbound);
    };
}

BrimlarkApp::~BrimlarkApp() = default;

void BrimlarkApp::launch()
{
    // The actions window and the other windows that are plain widgets read as windows.
    WindowAccessible::install();
    m_delegate->finishLaunching();
    // Rendered from SVG once the hotkeys and the tray icon are up: no window shows before.
    QGuiApplication::setWindowIcon(BrimlarkIcon::applicationIcon());
    showUnreadableActionsAlert(*m_customActionManager, m_settings->filePath());
}

void BrimlarkApp::terminate()
{
    m_delegate->prepareToQuit();
}
