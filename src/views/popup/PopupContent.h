#pragma once

#include <QString>

#include <optional>

// What one update of the popup shows, besides the conversation. Callers name what they set
// with designated initialisers, for example `{ .originalText = text, .isLoading = true }`;
// every field left out keeps its empty default (each field needs one, or the compiler warns
// about the fields a caller leaves out).
struct PopupContent
{
    QString originalText {};
    // The first answer as far as it has arrived; none until its first chunk.
    std::optional<QString> explanation {};
    bool isLoading = false;
    // A thinking model is reasoning and no answer text has come yet.
    bool isThinking = false;
    std::optional<QString> error {};
    // Lines under the error in the secondary colour: the service's own words, a hint.
    QString errorDetails {};
    // A line under the answer on how it ended (cut off, length limit); never part of it.
    std::optional<QString> note {};

    friend bool operator==(const PopupContent &, const PopupContent &) = default;
};
