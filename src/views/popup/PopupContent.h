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
    std::optional<QString> error {};

    friend bool operator==(const PopupContent &, const PopupContent &) = default;
};
