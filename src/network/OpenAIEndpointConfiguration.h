#pragma once

#include <QByteArray>
#include <QMap>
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
    // The keys of the settings that the program's own form changes.
    static inline const QString baseURLKey = QStringLiteral("apiBaseURL");
    static inline const QString modelKey = QStringLiteral("model");

    static QUrl defaultChatCompletionsURL();
    static QString defaultModel();

    QUrl chatCompletionsURL = defaultChatCompletionsURL();
    // The server's list of models, {apiBaseURL}/models: beside the chat endpoint.
    QUrl modelsURL() const;
    QString model = defaultModel();
    // The PEM certificates of CAs trusted in addition to the system's store, never instead of
    // it; read from the file when the settings were, and checked to hold at least one.
    QByteArray extraCaCertificates;
    // The longest silence of the server before a transfer fails.
    std::chrono::milliseconds idleTimeout = std::chrono::seconds(60);
    // Why the settings cannot be used; when not empty every request fails with this text.
    QString problem;

    bool isUsable() const { return problem.isEmpty(); }

    // Reads the settings; a bad value is reported in `problem` (and in one line on standard
    // output), never silently replaced by the default. So is a store that could not be read at
    // all: then no default applies either.
    // `overrides` replace stored values, as they would be once saved.
    static OpenAIEndpointConfiguration
    fromPreferences(const PreferencesStore &preferences,
                    const QMap<QString, QString> &overrides = {});

    // Why `value` cannot be the setting `key`, in the words used when a stored value is bad;
    // empty when it can. A blank value stands for the default and is always fine.
    static QString problemWith(const QString &key, const QString &value);
};
