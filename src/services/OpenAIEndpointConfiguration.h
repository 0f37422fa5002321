#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <chrono>

class PreferencesStore;

// Where and how the chat client connects. Filled from the user's settings file:
//   "apiBaseURL"      the server's URL up to and including /v1 (default https://api.openai.com/v1)
//   "caCertificates"  a PEM file whose CA certificates are trusted besides the system's
//   "model"           the model name sent with every request (default gpt-4o-mini)
struct OpenAIEndpointConfiguration
{
    static QUrl defaultChatCompletionsURL();
    static QString defaultModel();

    QUrl chatCompletionsURL = defaultChatCompletionsURL();
    QString model = defaultModel();
    // Trusted in addition to the system's store; never instead of it.
    QList<QSslCertificate> extraCaCertificates;
    // The longest silence of the server before a transfer fails.
    std::chrono::milliseconds idleTimeout = std::chrono::seconds(60);
    // Why the settings cannot be used; when not empty every request fails with this text.
    QString problem;

    bool isUsable() const { return problem.isEmpty(); }

    // Reads the settings; a bad value is reported in `problem` (and in one line on standard
    // output), never silently replaced by the default. So is a store that could not be read at
    // all: then no default applies either.
    static OpenAIEndpointConfiguration fromPreferences(const PreferencesStore &preferences);
};
