#include "app/AppDelegate.h"

#include "app/ActionLookup.h"
#include "app/ActionRun.h"
#include "app/FollowUpChatClient.h"
#include "app/FollowUpRun.h"
#include "app/RunTextSources.h"
#include "network/OpenAIAPIService.h"
#include "platform/InputAccess.h"
#include "platform/PlatformServices.h"
#include "platform/PointerPosition.h"
#include "platform/SystemClipboard.h"
#include "services/ClipboardManager.h"
#include "services/CustomActionManager.h"
#include "services/HotkeyManager.h"
#include "services/UpdateManager.h"
#include "services/keyring/KeychainManager.h"
#include "views/about/AboutWindowController.h"
#include "views/apikey/APIKeyInputView.h"
#include "views/apikey/FirstLaunchWindow.h"
#include "views/capture/ScreenCaptureManager.h"
#include "views/popup/ExplanationPopupController.h"
#include "views/tray/TrayController.h"
#include "views/tray/TrayMenuPopup.h"
#include "views/update/UpdateCheckDialog.h"
#include "views/widgets/WindowPlacement.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QTimer>

using namespace std::chrono_literals;

namespace {
// Long enough for a closed popup's deferred deletions, its transfer's end and the panel built
// for the next popup.
constexpr auto heapReleaseDelay = 1000ms;
// A popup opened again soon after the last one closed reuses its connection and TLS set-up; after
// this long without one, the memory they hold (a megabyte and more) counts for more.
constexpr auto connectionIdleRelease = 30s;
} // namespace

AppDelegate::AppDelegate(Services services, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_heapRelease(heapReleaseDelay)
    , m_replacer(services.clipboard, services.windowActivation, services.popup)
{
    connect(&m_services.popup, &ExplanationPopupController::followUpAsked, this,
            &AppDelegate::askFollowUp);
    // Nobody reads an answer whose popup is gone: stop its download at once.
    connect(&m_services.popup, &ExplanationPopupController::dismissed, this, [this] {
        cancelCurrentRun();
        m_services.chat.releaseConnectionsWhenIdle(connectionIdleRelease);
        m_heapRelease.schedule();
    });
    connect(&m_services.chat, &OpenAIAPIService::connectionsReleased, &m_heapRelease,
            &HeapRelease::schedule);
    connect(&m_services.screenCapture, &ScreenCaptureManager::captureFailed, this,
            &AppDelegate::showError);
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::finishLaunching()
{
    // The hotkeys first: a press soon after login should already reach us, and the tray
    // icon, its menu and the update check need a moment to build.
    setupHotkey();
    m_services.hotkeys.startMonitoring();
    setupTrayIcon();
    checkFirstLaunch();
    checkAccessibilityPermission();
}

void AppDelegate::setupTrayIcon()
{
    buildTrayMenu();
    connect(&m_services.updates, &UpdateManager::checkFinished, this,
            [](const UpdateCheckResult &result) { UpdateCheckDialog::present(result); });
    m_services.updates.start();
}

void AppDelegate::buildTrayMenu()
{
    const QPointer<AppDelegate> delegate(this);
    TrayMenuCallbacks callbacks;
    callbacks.onAction = [delegate](const CustomAction &action) {
        if (!delegate)
            return;
        delegate->m_popover->performClose();
        delegate->triggerAction(action);
    };
    if (m_showActionsSettings) {
        callbacks.onManageActions = [delegate] {
            if (delegate)
                delegate->openWindowAfterClosingPopover(delegate->m_showActionsSettings);
        };
    }
    callbacks.onSetAPIKey = [delegate] {
        if (delegate)
            delegate->showAPIKeyInput();
    };
    callbacks.onAbout = [delegate] {
        if (delegate)
            delegate->openWindowAfterClosingPopover(
                [&about = delegate->m_services.about] { about.showWindow(); });
    };
    callbacks.onQuit = [] { QCoreApplication::quit(); };

    const TrayMenu::Services menuServices {
        m_services.actions,  m_services.launchAtLogin,   m_services.updates,
        m_services.keychain, m_services.selectionSource, m_services.systemClipboard,
    };
    m_popover.reset();
    m_trayController = std::make_unique<TrayController>(menuServices, callbacks);
    m_popover =
        std::make_unique<TrayMenuPopup>(m_trayController->menu(), m_services.pointerPosition);
    connect(m_trayController.get(), &TrayController::activated, this, &AppDelegate::togglePopover);
}

void AppDelegate::setActionsSettingsOpener(std::function<void()> opener)
{
    m_showActionsSettings = std::move(opener);
    if (m_trayController)
        buildTrayMenu();
}

void AppDelegate::togglePopover()
{
    m_popover->toggle(m_trayController->iconGeometry());
}

void AppDelegate::showPopover()
{
    if (!m_popover->isShown())
        m_popover->showRelativeTo(m_trayController->iconGeometry());
}

void AppDelegate::openWindowAfterClosingPopover(std::function<void()> open)
{
    m_popover->performClose();
    QTimer::singleShot(windowOpeningDelayMilliseconds, this, std::move(open));
}

void AppDelegate::showAPIKeyInput()
{
    // The menu closed when its entry was chosen: a window of its own, centred on the screen the
    // user is on.
    auto *sheet = new APIKeyInputView(m_services.keychain, m_services.chat);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->adjustSize();
    WindowPlacement::centreOnScreen(
        *sheet, WindowPlacement::screenAt(m_services.pointerPosition.position()));
    sheet->show();
    sheet->raise();
    sheet->activateWindow();
}

InstanceReply AppDelegate::handleInstanceRequest(const InstanceRequest &request)
{
    switch (request.kind) {
    case InstanceRequest::Kind::showMenu:
        showPopover();
        return {};
    case InstanceRequest::Kind::runAction: {
        const std::optional<CustomAction> action =
            actionMatching(m_services.actions.actions(), request.action);
        if (!action)
            return { false,
                     QStringLiteral("There is no action named \"%1\".").arg(request.action) };
        // After the answer has gone out.
        QTimer::singleShot(0, this, [this, action = *action] { triggerAction(action); });
        return {};
    }
    case InstanceRequest::Kind::quit:
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return {};
    }
    return {};
}

void AppDelegate::prepareToQuit()
{
    m_services.hotkeys.stopMonitoring();
}

void AppDelegate::setupHotkey()
{
    QPointer<AppDelegate> delegate(this);
    m_services.hotkeys.onActionHotkeyPressed = [delegate](const QUuid &id) {
        if (!delegate)
            return;
        if (const std::optional<CustomAction> action = delegate->m_services.actions.getAction(id))
            delegate->triggerAction(*action);
    };
}

void AppDelegate::triggerAction(const CustomAction &action)
{
    // The run reads the key itself, once, while its popup shows (or, for a screen action, before
    // the region picker opens): nothing waits for the keyring here.
    switch (action.inputType) {
    case CustomAction::InputType::textSelection:
        triggerActionWithText(action);
        break;
    case CustomAction::InputType::screenCapture:
        if (m_services.screenCapture.canCaptureScreen())
            triggerActionWithOCR(action);
        else
            showScreenRecordingAlert();
        break;
    }
}

void AppDelegate::triggerActionWithText(const CustomAction &action)
{
    if (!m_services.accessibility.isProcessTrusted()
        && m_services.clipboard.selectionSource() != SelectionSourceSetting::Source::primary) {
        showAccessibilityAlert();
        return;
    }
    cancelCurrentRun();
    m_replacer.beginRun(action);
    m_services.popup.show({ .originalText = tr("Getting text..."), .isLoading = true });
    startRun(action, m_replacer.trackingWindow(RunTextSources::selectedText(m_services.clipboard)));
}

void AppDelegate::triggerActionWithOCR(const CustomAction &action)
{
    // The old run stops before the user starts drawing; the new one lets the user draw once it
    // has the key, and shows its popup once a region is drawn.
    cancelCurrentRun();
    m_replacer.beginRun(action);
    const QPointer<AppDelegate> delegate(this);
    startRun(action,
             [delegate](const CancellationToken &token,
                        std::function<void(const QString &, std::exception_ptr)> done) {
                 if (!delegate || token.isCancelled())
                     return done({}, std::make_exception_ptr(CancelledError()));
                 delegate->m_services.screenCapture.captureRegion(
                     [delegate, token, done](std::optional<QImage> image) {
                         // No region (the picker was cancelled or failed): a silent end.
                         if (!delegate || !image || token.isCancelled())
                             return done({}, std::make_exception_ptr(CancelledError()));
                         Services &services = delegate->m_services;
                         services.popup.show({ .originalText = tr("Extracting text from image..."),
                                               .isLoading = true });
                         RunTextSources::recognizedText(services.ocr, services.systemClipboard,
                                                        std::move(*image))(token, done);
                     });
             });
}

void AppDelegate::startRun(const CustomAction &action, ActionRun::TextSource source)
{
    auto *run = new ActionRun(action, std::move(source),
                              { m_services.keychain, m_services.chat, m_services.popup }, this);
    connect(run, &ActionRun::finished, run, &QObject::deleteLater);
    connect(run, &ActionRun::answered, &m_replacer, &SelectionReplacer::onAnswerEnded);
    m_currentStreamingTask = run;
    run->start();
    // The request follows once the key and the text are in (a copied selection, a recognised
    // region): its TLS set-up gets ready meanwhile, after the popup went out to the display.
    QTimer::singleShot(0, &m_services.chat, &OpenAIAPIService::prepareForRequest);
}

void AppDelegate::cancelCurrentRun()
{
    if (m_currentStreamingTask)
        m_currentStreamingTask->cancel();
    m_currentStreamingTask.clear();
}

void AppDelegate::askFollowUp(const QString &question)
{
    auto *run =
        new FollowUpRun(FollowUpChatClient::fromServices(m_services.chat, m_services.keychain),
                        m_services.popup.popupState(), this);
    connect(run, &FollowUpRun::finished, run, &QObject::deleteLater);
    run->start(question);
}

void AppDelegate::showError(const QString &message)
{
    m_services.popup.show({ .error = message });
}

void AppDelegate::checkFirstLaunch()
{
    // Asked without waiting: the launch goes on while the keyring answers.
    m_services.keychain.hasAPIKey(this, [this](const KeychainManager::KeyPresence &presence) {
        if (!presence.hasKey)
            QTimer::singleShot(m_launchDelays.firstLaunchWindow, this,
                               &AppDelegate::showFirstLaunchWindow);
    });
}

void AppDelegate::showFirstLaunchWindow()
{
    // The window keeps itself until it is closed.
    auto *window =
        new FirstLaunchWindow({ m_services.keychain, m_services.chat, m_services.launchAtLogin });
    window->present();
}

void AppDelegate::setHotkeyBindingHelp(std::function<void()> show)
{
    m_showHotkeyBindingHelp = std::move(show);
}

void AppDelegate::checkAccessibilityPermission()
{
    if (m_services.accessibility.isProcessTrusted())
        return;
    // In a Wayland session no permission would help: the compositor hands the selection out or
    // not, and a text action says so when it cannot read it. Only the hotkeys need the desktop's
    // help: the user binds each action's command instead.
    if (PlatformServices::isWaylandSession()) {
        if (m_showHotkeyBindingHelp)
            QTimer::singleShot(m_launchDelays.sessionHelp, this, m_showHotkeyBindingHelp);
        return;
    }
    QTimer::singleShot(m_launchDelays.sessionHelp, this, &AppDelegate::showAccessibilityAlert);
}

void AppDelegate::showAccessibilityAlert()
{
    // Copying the selection and seeing hotkeys needs an X11 display, or a Wayland compositor
    // that lets us read the selection; there is no permission to grant on Linux, so the alert
    // says what kind of session is needed. In a Wayland session it is about the selection only.
    if (PlatformServices::isWaylandSession()) {
        showAlert(m_accessibilityAlert, tr("Selected Text Not Available"),
                  tr("This desktop's compositor does not let other programs read the "
                     "selected text, so Brimlark cannot see it here. Please log in to "
                     "an X11 session (for example \"GNOME on Xorg\" on the login "
                     "screen) and start Brimlark again."));
        return;
    }
    showAlert(m_accessibilityAlert, tr("Accessibility Permission Required"),
              tr("Brimlark needs an X11 session to copy selected text and to see its "
                 "hotkeys. Please log in to an X11 session (for example \"GNOME on "
                 "Xorg\" on the login screen) and start Brimlark again."));
}

void AppDelegate::showScreenRecordingAlert()
{
    // An X11 display can always be read; a Wayland session lets other programs read the screen
    // only through its desktop portal.
    const QString text = PlatformServices::isWaylandSession()
        ? tr("This desktop offers no screenshots to other programs, so Brimlark "
             "cannot capture screen regions for OCR here. Please install the "
             "desktop's screenshot portal (xdg-desktop-portal with the backend for "
             "this desktop) and try again.")
        : tr("Brimlark needs an X11 session to capture screen regions for OCR. "
             "Please log in to an X11 session (for example \"GNOME on Xorg\" on the "
             "login screen) and start Brimlark again.");
    showAlert(m_screenRecordingAlert, tr("Screen Recording Permission Required"), text);
}

void AppDelegate::showAlert(QPointer<QMessageBox> &alert, const QString &title, const QString &text)
{
    // One of each at a time, and never a nested event loop: another press raises the open one.
    if (!alert) {
        alert = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok);
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->setAttribute(Qt::WA_QuitOnClose, false);
    }
    alert->show();
    alert->raise();
    alert->activateWindow();
}
