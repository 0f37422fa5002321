#include "services/ReplyErrors.h"

#include "services/TransportError.h"

#include <QNetworkReply>

std::exception_ptr transportFailure(const QNetworkReply &reply)
{
    if (reply.error() == QNetworkReply::OperationCanceledError) {
        // Only the transfer timeout cancels a reply that we did not abort ourselves; Qt's own
        // text for it ("Operation canceled") would mislead the user.
        return std::make_exception_ptr(
            TransportError(QNetworkReply::TimeoutError, QStringLiteral("The request timed out.")));
    }
    return std::make_exception_ptr(TransportError(reply.error(), reply.errorString()));
}
