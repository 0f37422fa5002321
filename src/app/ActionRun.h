#pragma once

#include "models/CustomAction.h"
#include "utilities/Cancellation.h"

#include <QObject>
#include <QString>

#include <exception>

class ClipboardManager;
class ExplanationPopupController;
class KeychainManager;
class OpenAIAPIService;

// One run of a text action: capture the selection, fill the prompt, stream the answer into the
// popup. A cancelled run makes no further popup call, not even a final update already on its way.
class ActionRun : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        ClipboardManager &clipboard;
        KeychainManager &keychain;
        OpenAIAPIService &chat;
        ExplanationPopupController &popup;
    };

    ActionRun(CustomAction action, Services services, QObject *parent = nullptr);

    void start();
    void cancel();
    bool isCancelled() const { return m_cancellation.isCancelled(); }

    // Every "{text}" of `prompt` replaced literally by `text`.
    static QString fillPrompt(const QString &prompt, const QString &text);

Q_SIGNALS:
    void finished();

private:
    void streamAnswer(const QString &capturedText);
    void fail(std::exception_ptr error);
    void finish();

    const CustomAction m_action;
    Services m_services;
    CancellationToken m_cancellation;
    QString m_capturedText;
    QString m_answer;
};
