// One start of the program's settings layer, as a process of its own: opens the settings file
// given as the argument, builds the action store on it and, with --request, sends one chat
// request through the configured endpoint. Prints what it saw, one "probe ..." line each, so
// tests can run it as another user, in parallel, or kill it part way.
#include "models/OpenAIRequest.h"
#include "network/OpenAIAPIService.h"
#include "network/OpenAIEndpointConfiguration.h"
#include "services/CustomActionManager.h"
#include "services/keyring/KeychainManager.h"
#include "services/settings/SettingsFile.h"
#include "utilities/Cancellation.h"
#include "utilities/FailureMessage.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>

namespace {

void print(const QString &line)
{
    std::printf("probe %s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QString requestOutcome(const OpenAIEndpointConfiguration &configuration)
{
    KeychainManager keychain;
    OpenAIAPIService service(configuration, keychain);
    const OpenAIRequest request { service.model(),
                                  { { QStringLiteral("user"), QStringLiteral("private text") } },
                                  OpenAIAPIService::maxTokens,
                                  true };
    QString outcome = QStringLiteral("no answer within 10 s");
    QEventLoop loop;
    service.streamRequest(request, QStringLiteral("sk-probe"), CancellationToken(),
                          { .onUpdate = [](const QString &) {},
                            .onReasoning = {},
                            .onFinished =
                                [&](std::exception_ptr error, AnswerEnd) {
                                    outcome =
                                        error ? failureMessage(error) : QStringLiteral("sent");
                                    loop.quit();
                                } });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    return outcome;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: settings_probe SETTINGS-FILE [--request]\n");
        return 2;
    }
    SettingsFile settings(arguments.at(1));
    const CustomActionManager manager(settings);
    QStringList ids;
    for (const CustomAction &action : manager.actions())
        ids.append(action.id.toString(QUuid::WithoutBraces));
    print(QStringLiteral("actions: ") + ids.join(QLatin1Char(' ')));
    if (arguments.contains(QStringLiteral("--request")))
        print(QStringLiteral("request: ")
              + requestOutcome(OpenAIEndpointConfiguration::fromPreferences(settings)));
    return 0;
}
