#include "utilities/FailureMessage.h"

#include "models/BrimlarkError.h"
#include "models/OCRError.h"
#include "utilities/Cancellation.h"

#include <QCoreApplication>

QString failureMessage(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const OCRError &ocrError) {
        return ocrError.errorDescription();
    } catch (const BrimlarkError &brimlarkError) {
        return brimlarkError.errorDescription();
    } catch (const std::exception &otherError) {
        return QString::fromUtf8(otherError.what());
    } catch (...) {
        return QCoreApplication::translate("FailureMessage",
                                           "The operation couldn't be completed.");
    }
}

QString failureDetails(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const BrimlarkError &brimlarkError) {
        return brimlarkError.details();
    } catch (...) {
        return QString();
    }
}

bool isCancellation(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const CancelledError &) {
        return true;
    } catch (...) {
        return false;
    }
}
