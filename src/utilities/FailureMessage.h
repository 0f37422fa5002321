#pragma once

#include <QString>

#include <exception>

// The text a failed run or follow-up shows: an OCRError's or BrimlarkError's own message, or
// any other error's description.
QString failureMessage(std::exception_ptr error);

// The lines shown under that message in the secondary colour (the service's own words, a
// hint); empty for most errors.
QString failureDetails(std::exception_ptr error);

// Whether `error` is the cancellation a cancelled run ends with (which stays silent).
bool isCancellation(std::exception_ptr error);
