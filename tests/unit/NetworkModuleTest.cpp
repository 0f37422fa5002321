// The network module loaded at run time: what its clients report while it is missing, and that
// they load it once it is in place.

#include "support/InMemoryPreferencesStore.h"

#include "models/OpenAIRequest.h"
#include "services/KeychainManager.h"
#include "services/NetworkModule.h"
#include "services/OpenAIAPIService.h"
#include "services/TransportError.h"
#include "services/UpdateManager.h"
#include "utilities/Cancellation.h"
#include "utilities/FailureMessage.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// What one request through `service` ends with.
std::exception_ptr requestError(OpenAIAPIService &service)
{
    const OpenAIRequest request { service.model(),
                                  { { QStringLiteral("user"), QStringLiteral("hi") } },
                                  OpenAIAPIService::maxTokens,
                                  true };
    std::optional<std::exception_ptr> outcome;
    service.streamRequest(
        request, QStringLiteral("sk-test"), CancellationToken(),
        { .onUpdate = [](const QString &) {},
          .onReasoning = {},
          .onFinished = [&](std::exception_ptr error, AnswerEnd) { outcome = error; } });
    EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 10000));
    return outcome.value_or(nullptr);
}

bool isTransportError(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const TransportError &) {
        return true;
    } catch (...) {
        return false;
    }
}

TEST(NetworkModuleTest, AMissingModuleFailsRequestsAndChecksWithItsPathUntilItIsInPlace)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QLatin1String(NetworkModule::fileName));
    NetworkModule module({ path });
    OpenAIEndpointConfiguration configuration;
    // Nothing listens there: a loaded module reports the refused connection.
    configuration.chatCompletionsURL =
        QUrl(QStringLiteral("http://127.0.0.1:9/v1/chat/completions"));
    KeychainManager keychain;
    OpenAIAPIService service(configuration, keychain, module);
    const QString missing =
        QStringLiteral("Network error: the network module %1 could not be loaded: the file does "
                       "not exist.")
            .arg(path);

    service.prepareForRequest(); // leaves the report to the request
    EXPECT_EQ(failureMessage(requestError(service)), missing);

    InMemoryPreferencesStore preferences;
    preferences.setStringValue(UpdateManager::feedURLKey,
                               QStringLiteral("https://127.0.0.1:9/feed.json"));
    UpdateManager updates(preferences, QStringLiteral("0.1.0"), {}, module);
    std::optional<UpdateCheckResult> checked;
    QObject::connect(&updates, &UpdateManager::checkFinished, &updates,
                     [&checked](const UpdateCheckResult &result, bool) { checked = result; });
    updates.checkForUpdates();
    ASSERT_TRUE(QTest::qWaitFor([&] { return checked.has_value(); }, 10000));
    EXPECT_EQ(checked->outcome, UpdateCheckResult::Outcome::failed);
    EXPECT_EQ(checked->error, missing);
    EXPECT_TRUE(updates.canCheckForUpdates());

    ASSERT_TRUE(QFile::link(QStringLiteral(BRIMLARK_NETWORK_MODULE), path));
    const std::exception_ptr refused = requestError(service);
    EXPECT_TRUE(isTransportError(refused)) << failureMessage(refused).toStdString();
}

} // namespace
