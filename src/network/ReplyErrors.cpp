#include "network/ReplyErrors.h"

#include "network/TransportError.h"

#include <QCoreApplication>
#include <QNetworkReply>

#include <algorithm>

std::exception_ptr silenceTimeout(std::chrono::milliseconds limit)
{
    const int seconds = std::max(int(limit.count() / 1000), 1);
    return std::make_exception_ptr(TransportError(
        QNetworkReply::TimeoutError,
        QCoreApplication::translate(
            "ReplyErrors", "The request timed out: the service sent nothing for %n second(s).",
            nullptr, seconds)));
}

std::exception_ptr transportFailure(const QNetworkReply &reply)
{
    const bool answered = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    switch (reply.error()) {
    case QNetworkReply::OperationCanceledError:
        // Only the transfer timeout, a limit on silence, cancels a reply that we did not abort
        // ourselves; Qt's own text for it ("Operation canceled") would mislead the user.
        return silenceTimeout(std::chrono::milliseconds(reply.request().transferTimeout()));
    case QNetworkReply::ContentReSendError:
    case QNetworkReply::RemoteHostClosedError:
        // The request is never sent a second time (see SingleSendBody): say so.
        if (!answered) {
            return std::make_exception_ptr(
                TransportError(QNetworkReply::RemoteHostClosedError,
                               QCoreApplication::translate(
                                   "ReplyErrors",
                                   "The service closed the connection without answering. The "
                                   "request was not sent again, since the service may have "
                                   "received it already.")));
        }
        break;
    default:
        break;
    }
    return std::make_exception_ptr(TransportError(reply.error(), reply.errorString()));
}
