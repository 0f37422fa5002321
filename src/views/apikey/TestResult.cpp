#include "views/apikey/TestResult.h"

#include "network/ServiceErrorText.h"
#include "utilities/FailureMessage.h"

#include <QStringList>

TestResult TestResult::fromConnectionTest(bool accepted, std::exception_ptr error, NewKeyHint hint)
{
    if (error) {
        QStringList lines { failureMessage(error) };
        for (const QString &line : failureDetails(error).split(QLatin1Char('\n'))) {
            if (!line.isEmpty() && (hint == NewKeyHint::shown || line != newKeyHint()))
                lines << line;
        }
        return failure(lines.join(QLatin1Char('\n')));
    }
    if (!accepted)
        return failure(tr("Connection failed"));
    return success();
}
