#pragma once

#include <QString>

#include <exception>
#include <optional>

// The text a failed run or follow-up shows: an OCRError's or BrimlarkError's own message, or any
// other error's description. None for a cancellation, which stays silent.
std::optional<QString> failureMessage(std::exception_ptr error);
