#pragma once

#include <chrono>
#include <exception>

class QNetworkReply;

// A transfer ended because the service sent nothing for `limit`.
std::exception_ptr silenceTimeout(std::chrono::milliseconds limit);

// The error of a reply that ended with a network failure, as the caller sees it. An idle
// timeout reports the same code as an abort, so call this only for transfers we did not abort.
std::exception_ptr transportFailure(const QNetworkReply &reply);
