#include "views/apikey/TestResult.h"

#include "utilities/FailureMessage.h"

TestResult TestResult::fromConnectionTest(bool accepted, std::exception_ptr error)
{
    if (error)
        return failure(failureMessage(error));
    if (!accepted)
        return failure(QStringLiteral("Connection failed"));
    return success();
}
