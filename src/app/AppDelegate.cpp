#include "app/AppDelegate.h"

#include "app/ActionRun.h"
#include "app/FollowUpChatClient.h"
#include "app/FollowUpRun.h"
#include "app/RunTextSources.h"
#include "platform/AccessibilityTrust.h"
#include "platform/Pasteboard.h"
#include "services/CustomActionManager.h"
#include "services/HotkeyManager.h"
#include "services/KeychainManager.h"
#include "services/ScreenCaptureManager.h"
#include "views/popup/ExplanationPopupController.h"

#include <QMessageBox>
#include <QTimer>

using namespace std::chrono_literals;

namespace {
constexpr auto accessibilityAlertDelay = 1000ms;
}

AppDelegate::AppDelegate(Services services, QObject *parent)
    : QObject(parent)
    , m_services(services)
{
    connect(&m_services.popup, &ExplanationPopupController::followUpAsked, this,
            &AppDelegate::askFollowUp);
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching()
{
    setupHotkey();
    m_services.hotkeys.startMonitoring();
    checkAccessibilityPermission();
}

void AppDelegate::applicationWillTerminate()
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
    if (!m_services.keychain.getAPIKey()) {
        showError(QStringLiteral(
            "API key not configured. Click the menu bar icon to set up your API key."));
        return;
    }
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
        && !m_services.pasteboard.readsSelectedTextFromPrimary()) {
        showAccessibilityAlert();
        return;
    }
    cancelCurrentRun();
    m_services.popup.show({ .originalText = QStringLiteral("Getting text..."), .isLoading = true });
    startRun(action, RunTextSources::selectedText(m_services.clipboard));
}

void AppDelegate::triggerActionWithOCR(const CustomAction &action)
{
    // The old run stops before the user starts drawing; the new one starts once a region is drawn.
    cancelCurrentRun();
    QPointer<AppDelegate> delegate(this);
    m_services.screenCapture.captureRegion([delegate, action](std::optional<QImage> image) {
        if (!delegate || !image)
            return;
        delegate->m_services.popup.show(
            { .originalText = QStringLiteral("Extracting text from image..."), .isLoading = true });
        delegate->startRun(action,
                           RunTextSources::recognizedText(delegate->m_services.ocr,
                                                          delegate->m_services.pasteboard,
                                                          std::move(*image)));
    });
}

void AppDelegate::startRun(const CustomAction &action, ActionRun::TextSource source)
{
    auto *run = new ActionRun(action, std::move(source),
                              { m_services.keychain, m_services.chat, m_services.popup }, this);
    connect(run, &ActionRun::finished, run, &QObject::deleteLater);
    m_currentStreamingTask = run;
    run->start();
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

void AppDelegate::checkAccessibilityPermission()
{
    if (m_services.accessibility.isProcessTrusted())
        return;
    QTimer::singleShot(accessibilityAlertDelay, this, &AppDelegate::showAccessibilityAlert);
}

void AppDelegate::showAccessibilityAlert()
{
    // Copying the selection and seeing hotkeys needs an X11 display; there is no permission
    // to grant on Linux, so the alert says what kind of session is needed.
    QMessageBox alert(QMessageBox::Warning, QStringLiteral("Accessibility Permission Required"),
                      QStringLiteral("Brimlark needs an X11 session to copy selected text and to "
                                     "see its hotkeys. Please log in to an X11 session (for "
                                     "example \"GNOME on Xorg\" on the login screen) and start "
                                     "Brimlark again."),
                      QMessageBox::Ok);
    alert.exec();
}

void AppDelegate::showScreenRecordingAlert()
{
    // Reading the screen needs an X11 display; a Wayland session keeps it from other programs.
    QMessageBox alert(QMessageBox::Warning, QStringLiteral("Screen Recording Permission Required"),
                      QStringLiteral("Brimlark needs an X11 session to capture screen regions for "
                                     "OCR. Please log in to an X11 session (for example \"GNOME "
                                     "on Xorg\" on the login screen) and start Brimlark again."),
                      QMessageBox::Ok);
    alert.exec();
}
