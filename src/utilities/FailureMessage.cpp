#include "utilities/FailureMessage.h"

#include "models/BrimlarkError.h"
#include "models/OCRError.h"
#include "utilities/Cancellation.h"

std::optional<QString> failureMessage(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const CancelledError &) {
        return std::nullopt;
    } catch (const OCRError &ocrError) {
        return ocrError.errorDescription();
    } catch (const BrimlarkError &brimlarkError) {
        return brimlarkError.errorDescription();
    } catch (const std::exception &otherError) {
        return QString::fromUtf8(otherError.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}
