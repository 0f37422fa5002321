#include "app/ActionRun.h"

#include "models/BrimlarkError.h"
#include "models/OpenAIRequest.h"
#include "network/OpenAIAPIService.h"
#include "services/keyring/KeychainManager.h"
#include "utilities/FailureMessage.h"
#include "views/popup/ExplanationPopupController.h"

#include <QLoggingCategory>

#include <chrono>

namespace {

// Each step of a run with the monotonic milliseconds it happened at, for a benchmark to set
// beside its own clock: QT_LOGGING_RULES="brimlark.timing.debug=true".
Q_LOGGING_CATEGORY(lcTiming, "brimlark.timing", QtWarningMsg)

void logStep(const char *step)
{
    if (!lcTiming().isDebugEnabled())
        return;
    const std::chrono::duration<double, std::milli> now =
        std::chrono::steady_clock::now().time_since_epoch();
    qCDebug(lcTiming, "%s %.3f", step, now.count());
}

} // namespace

ActionRun::ActionRun(CustomAction action, TextSource source, Services services, QObject *parent)
    : QObject(parent)
    , m_action(std::move(action))
    , m_source(std::move(source))
    , m_services(services)
{ }

QString ActionRun::noAPIKeyMessage()
{
    return tr("API key not configured. Click the Brimlark icon in the system tray to set up your "
              "API key.");
}

QString ActionRun::fillPrompt(const QString &prompt, const QString &text)
{
    return QString(prompt).replace(QStringLiteral("{text}"), text);
}

void ActionRun::start()
{
    logStep("started");
    m_isReadingKey = true;
    m_services.keychain.readAPIKey(this, [this](const KeychainManager::APIKeyRead &stored) {
        useKey(stored.key, stored.problem);
    });
}

void ActionRun::cancel()
{
    m_cancellation.cancel();
    // Nothing of the run is under way but the read, whose answer now goes nowhere.
    if (m_isReadingKey) {
        m_isReadingKey = false;
        m_isDone = true;
        finish();
    }
}

void ActionRun::useKey(const std::optional<QString> &key, const QString &problem)
{
    if (!m_isReadingKey)
        return; // cancelled meanwhile
    m_isReadingKey = false;
    if (!key) {
        // A keyring that could not tell is named as the cause: the user may well have a key.
        // Shown, not updated: a screen action has no popup on screen yet.
        m_isDone = true;
        m_services.popup.show({ .error = problem.isEmpty()
                                    ? noAPIKeyMessage()
                                    : BrimlarkError::keyUnavailable(problem).errorDescription() });
        return finish();
    }
    m_apiKey = *key;
    logStep("key");
    m_source(m_cancellation, [this](const QString &text, std::exception_ptr error) {
        if (error)
            fail(error);
        else
            streamAnswer(text);
    });
}

void ActionRun::streamAnswer(const QString &capturedText)
{
    if (isCancelled())
        return fail(std::make_exception_ptr(CancelledError()));
    m_capturedText = capturedText;
    logStep("text");
    m_services.popup.updateContent({ .originalText = m_capturedText, .isLoading = true });
    m_answer.clear();

    const OpenAIRequest request {
        m_services.chat.model(),
        { { QStringLiteral("user"), fillPrompt(m_action.prompt, m_capturedText) } },
        OpenAIAPIService::maxTokens,
        true,
    };
    m_services.chat.streamRequest(
        request, m_apiKey, m_cancellation,
        { .onUpdate =
              [this](const QString &answerSoFar) {
                  if (m_answer.isEmpty())
                      logStep("first-chunk");
                  // Only what is new is appended: a copy of the stream's text would make the
                  // stream copy the whole answer on its next chunk.
                  m_answer.append(QStringView(answerSoFar).sliced(m_answer.size()));
                  schedulePublish();
              },
          .onReasoning =
              [this] {
                  m_isThinking = true;
                  schedulePublish();
              },
          .onFinished =
              [this](std::exception_ptr error, AnswerEnd end) {
                  if (error)
                      return fail(error);
                  m_isDone = true;
                  if (!isCancelled()) {
                      m_services.popup.updateContent({ .originalText = m_capturedText,
                                                       .explanation = m_answer,
                                                       .note = answerEndNote(end) });
                      Q_EMIT answered();
                  }
                  finish();
              } });
    logStep("request");
}

void ActionRun::schedulePublish()
{
    // A burst of chunks becomes one popup update with the latest answer, once the event loop
    // gets round to it, instead of one update (and one copy of the answer) per chunk.
    if (m_isPublishPending || isCancelled())
        return;
    m_isPublishPending = true;
    QMetaObject::invokeMethod(this, &ActionRun::publish, Qt::QueuedConnection);
}

void ActionRun::publish()
{
    m_isPublishPending = false;
    if (m_isDone || isCancelled())
        return; // the final update has been sent, or the run is silent
    // The loading row stays until the answer has text; a thinking model says so meanwhile.
    const bool hasText = !m_answer.isEmpty();
    m_services.popup.updateContent(
        { .originalText = m_capturedText,
          .explanation = hasText ? std::optional(m_answer) : std::nullopt,
          .isLoading = true,
          .isThinking = m_isThinking && !hasText });
}

void ActionRun::fail(std::exception_ptr error)
{
    // Whatever a cancelled run fails with (an aborted transfer, a wait cut short), it stays silent.
    if (!isCancelled() && !isCancellation(error)) {
        // The partial answer reaches the conversation first and stays above the error.
        if (m_isPublishPending)
            publish();
        // The header keeps the captured text: a follow-up after the error asks about it.
        m_services.popup.updateContent(
            { .originalText = m_capturedText,
              .explanation = m_answer.isEmpty() ? std::nullopt : std::optional(m_answer),
              .error = failureMessage(error),
              .errorDetails = failureDetails(error) });
    }
    m_isDone = true;
    finish();
}

void ActionRun::finish()
{
    Q_EMIT finished();
}
