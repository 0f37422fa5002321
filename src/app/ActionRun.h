#pragma once

#include "models/CustomAction.h"
#include "utilities/Cancellation.h"

#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

class ExplanationPopupController;
class KeychainManager;
class OpenAIAPIService;

// One run of an action: read the API key (once, asynchronously), obtain the text (the selection,
// or the text read from a screen region), fill the prompt, stream the answer into the popup. A
// cancelled run makes no further popup call, not even a final update already on its way nor
// the answer of a key read still under way.
class ActionRun : public QObject
{
    Q_OBJECT
public:
    // Delivers the run's text, or a failure, once and on the main thread; it stops early when
    // the token is cancelled.
    using TextSource = std::function<void(
        const CancellationToken &, std::function<void(const QString &, std::exception_ptr)>)>;

    struct Services
    {
        KeychainManager &keychain;
        OpenAIAPIService &chat;
        ExplanationPopupController &popup;
    };

    // What the popup says when the store answered that no key is stored.
    static QString noAPIKeyMessage();

    ActionRun(CustomAction action, TextSource source, Services services, QObject *parent = nullptr);

    // Main thread only. Without a key (none stored, or the keyring could not tell) the popup
    // shows why, and the text is never obtained.
    void start();
    // A run still waiting for the key finishes at once.
    void cancel();
    bool isCancelled() const { return m_cancellation.isCancelled(); }
    bool isReadingKey() const { return m_isReadingKey; }

    // Every "{text}" of `prompt` replaced literally by `text`.
    static QString fillPrompt(const QString &prompt, const QString &text);

Q_SIGNALS:
    // The answer has ended without failing (complete, or cut off as its note says), before
    // finished; the popup gets it through an update already posted.
    void answered();
    void finished();

private:
    void useKey(const std::optional<QString> &key, const QString &problem);
    void streamAnswer(const QString &capturedText);
    void schedulePublish();
    void publish();
    void fail(std::exception_ptr error);
    void finish();

    const CustomAction m_action;
    TextSource m_source;
    Services m_services;
    CancellationToken m_cancellation;
    QString m_apiKey;
    QString m_capturedText;
    QString m_answer;
    bool m_isReadingKey = false;
    bool m_isThinking = false;
    bool m_isPublishPending = false;
    bool m_isDone = false; // the final update or the failure has been sent
};
