#include "app/ActionRun.h"

#include "models/BrimlarkError.h"
#include "models/OpenAIRequest.h"
#include "services/KeychainManager.h"
#include "services/OpenAIAPIService.h"
#include "utilities/FailureMessage.h"
#include "views/popup/ExplanationPopupController.h"

ActionRun::ActionRun(CustomAction action, TextSource source, Services services, QObject *parent)
    : QObject(parent)
    , m_action(std::move(action))
    , m_source(std::move(source))
    , m_services(services)
{ }

QString ActionRun::fillPrompt(const QString &prompt, const QString &text)
{
    return QString(prompt).replace(QStringLiteral("{text}"), text);
}

void ActionRun::start()
{
    m_source(m_cancellation, [this](const QString &text, std::exception_ptr error) {
        if (error)
            fail(error);
        else
            streamAnswer(text);
    });
}

void ActionRun::cancel()
{
    m_cancellation.cancel();
}

void ActionRun::streamAnswer(const QString &capturedText)
{
    if (isCancelled())
        return fail(std::make_exception_ptr(CancelledError()));
    m_capturedText = capturedText;
    m_services.popup.updateContent({ .originalText = m_capturedText, .isLoading = true });
    m_answer.clear();

    const KeychainManager::APIKeyRead stored = m_services.keychain.readAPIKey();
    if (!stored.key)
        return fail(std::make_exception_ptr(stored.missingKeyError()));

    const OpenAIRequest request {
        m_services.chat.model(),
        { { QStringLiteral("user"), fillPrompt(m_action.prompt, m_capturedText) } },
        OpenAIAPIService::maxTokens,
        true,
    };
    m_services.chat.streamRequest(
        request, *stored.key, m_cancellation,
        [this](const QString &answerSoFar) {
            if (isCancelled())
                return;
            m_answer = answerSoFar;
            m_services.popup.updateContent(
                { .originalText = m_capturedText, .explanation = m_answer, .isLoading = true });
        },
        [this](std::exception_ptr error) {
            if (error)
                return fail(error);
            if (!isCancelled())
                m_services.popup.updateContent(
                    { .originalText = m_capturedText, .explanation = m_answer });
            finish();
        });
}

void ActionRun::fail(std::exception_ptr error)
{
    // Whatever a cancelled run fails with (an aborted transfer, a wait cut short), it stays silent.
    if (!isCancelled() && !isCancellation(error))
        m_services.popup.updateContent({ .error = failureMessage(error) });
    finish();
}

void ActionRun::finish()
{
    Q_EMIT finished();
}
