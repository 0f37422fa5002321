#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <optional>

// The service's own words about a failure, and the hints shown with them.

// The message of an OpenAI-style error body ({"error": {"message": ...}}, or "error" as a plain
// text): its message, else its type, else its code. None when `body` is no such JSON.
std::optional<QString> serviceErrorMessage(QByteArrayView body);

// `text` trimmed and shortened to a few lines' worth, so a service cannot fill the popup.
QString boundedServiceText(const QString &text);

// The hint under a 401: where a new key is set.
QString newKeyHint();

// The lines shown under "API error: HTTP n": the service's message when the body is
// OpenAI-style JSON (and arrived whole), then a hint for the common statuses.
QString serviceErrorDetails(int status, std::optional<QByteArrayView> wholeBody,
                            const QByteArray &retryAfter, bool isCustomServer,
                            const QDateTime &now);
