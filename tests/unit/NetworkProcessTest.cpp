// The network process as the program's clients see it: while it is missing, when it dies in the
// middle of a request, and that it ends by itself once nothing needs it.

#include "support/InMemoryPreferencesStore.h"

#include "models/OpenAIRequest.h"
#include "services/ChatTransport.h"
#include "services/KeychainManager.h"
#include "services/NetworkProcess.h"
#include "services/NetworkProcessProtocol.h"
#include "services/OpenAIAPIService.h"
#include "services/SecretSessionCipher.h"
#include "services/TransportError.h"
#include "services/UpdateManager.h"
#include "utilities/Cancellation.h"
#include "utilities/FailureMessage.h"

#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

#include <signal.h>

namespace {

const QString apiKey = QStringLiteral("sk-never-on-a-command-line");

OpenAIRequest hello(const OpenAIAPIService &service)
{
    return { service.model(),
             { { QStringLiteral("user"), QStringLiteral("hi") } },
             OpenAIAPIService::maxTokens,
             true };
}

// Starts one request through `service`; `outcome` gets its end.
void startRequest(OpenAIAPIService &service, std::optional<std::exception_ptr> &outcome,
                  const CancellationToken &token = CancellationToken())
{
    service.streamRequest(
        hello(service), apiKey, token,
        { .onUpdate = [](const QString &) {},
          .onReasoning = {},
          .onFinished = [&outcome](std::exception_ptr error, AnswerEnd) { outcome = error; } });
}

std::exception_ptr requestError(OpenAIAPIService &service)
{
    std::optional<std::exception_ptr> outcome;
    startRequest(service, outcome);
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

bool isGone(qint64 processId)
{
    return ::kill(pid_t(processId), 0) != 0;
}

OpenAIEndpointConfiguration endpointAt(const QString &url)
{
    OpenAIEndpointConfiguration configuration;
    configuration.chatCompletionsURL = QUrl(url);
    return configuration;
}

TEST(NetworkProcessTest, AMissingProcessFailsRequestsAndChecksWithItsPathUntilItIsInPlace)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QLatin1String(NetworkProcess::fileName));
    NetworkProcess network({ path });
    KeychainManager keychain;
    // Nothing listens there: a running process reports the refused connection.
    OpenAIAPIService service(endpointAt(QStringLiteral("http://127.0.0.1:9/v1/chat/completions")),
                             keychain, network);
    const QString missing =
        QStringLiteral("Network error: the network process %1 could not be started: the file "
                       "does not exist.")
            .arg(path);

    service.prepareForRequest(); // leaves the report to the request
    EXPECT_EQ(failureMessage(requestError(service)), missing);
    try {
        network.certificateCount("-----BEGIN CERTIFICATE-----");
        ADD_FAILURE() << "a check without the process passed";
    } catch (const BrimlarkError &error) {
        EXPECT_EQ(error.errorDescription(), missing);
    }

    InMemoryPreferencesStore preferences;
    preferences.setStringValue(UpdateManager::feedURLKey,
                               QStringLiteral("https://127.0.0.1:9/feed.json"));
    UpdateManager updates(preferences, QStringLiteral("0.1.0"), {}, network);
    std::optional<UpdateCheckResult> checked;
    QObject::connect(&updates, &UpdateManager::checkFinished, &updates,
                     [&checked](const UpdateCheckResult &result, bool) { checked = result; });
    updates.checkForUpdates();
    ASSERT_TRUE(QTest::qWaitFor([&] { return checked.has_value(); }, 10000));
    EXPECT_EQ(checked->outcome, UpdateCheckResult::Outcome::failed);
    EXPECT_EQ(checked->error, missing);
    EXPECT_TRUE(updates.canCheckForUpdates());

    ASSERT_TRUE(QFile::link(QStringLiteral(BRIMLARK_NETWORK_PROCESS), path));
    const std::exception_ptr refused = requestError(service);
    EXPECT_TRUE(isTransportError(refused)) << failureMessage(refused).toStdString();
}

TEST(NetworkProcessTest, AProcessThatDiesFailsTheRequestUnderWayAndTheNextOneStartsAnother)
{
    // A server that takes the request and never answers keeps it under way.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    NetworkProcess network({ QStringLiteral(BRIMLARK_NETWORK_PROCESS) });
    KeychainManager keychain;
    OpenAIAPIService service(
        endpointAt(
            QStringLiteral("http://127.0.0.1:%1/v1/chat/completions").arg(silent.serverPort())),
        keychain, network);

    std::optional<std::exception_ptr> outcome;
    startRequest(service, outcome);
    ASSERT_TRUE(QTest::qWaitFor([&] { return silent.hasPendingConnections(); }, 10000));
    const qint64 first = network.processId();
    ASSERT_NE(first, 0);
    // The key travels over the process's input, never where other users can read it.
    QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(first));
    ASSERT_TRUE(commandLine.open(QIODevice::ReadOnly));
    EXPECT_FALSE(commandLine.readAll().contains(apiKey.toUtf8()));

    ::kill(pid_t(first), SIGKILL);
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 10000));
    EXPECT_EQ(failureMessage(*outcome),
              QStringLiteral("Network error: the network process ended unexpectedly."));

    outcome.reset();
    startRequest(service, outcome);
    ASSERT_TRUE(QTest::qWaitFor([&] { return network.processId() != 0; }, 10000));
    EXPECT_NE(network.processId(), first);
    EXPECT_FALSE(outcome.has_value());
}

TEST(NetworkProcessTest, TheProcessEndsOnceNothingNeedsItAndCancellingEndsTheRequestAtOnce)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    NetworkProcess network({ QStringLiteral(BRIMLARK_NETWORK_PROCESS) });

    // A check of certificates needs the process for its answer only.
    EXPECT_EQ(network.certificateCount("no certificate here"), 0);
    const qint64 checker = network.processId();
    ASSERT_NE(checker, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return isGone(checker); }, 10000));
    EXPECT_EQ(network.processId(), 0);

    KeychainManager keychain;
    OpenAIAPIService service(
        endpointAt(
            QStringLiteral("http://127.0.0.1:%1/v1/chat/completions").arg(silent.serverPort())),
        keychain, network);
    bool released = false;
    QObject::connect(&service, &OpenAIAPIService::connectionsReleased, &service,
                     [&released] { released = true; });
    const CancellationToken token;
    std::optional<std::exception_ptr> outcome;
    startRequest(service, outcome, token);
    ASSERT_TRUE(QTest::qWaitFor([&] { return silent.hasPendingConnections(); }, 10000));
    const qint64 requester = network.processId();
    token.cancel();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(failureMessage(*outcome).toStdString(), CancelledError().what());

    // Its connections are kept until released; then the process goes.
    QTest::qWait(200);
    EXPECT_FALSE(isGone(requester));
    service.releaseConnectionsWhenIdle(std::chrono::milliseconds(0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return released && isGone(requester); }, 10000));
    EXPECT_EQ(network.processId(), 0);

    // A connection test needs it until its answer only.
    const std::unique_ptr<ChatTransport> tester = network.createChatTransport([] {});
    tester->setEndpoint({ QUrl(QStringLiteral("http://127.0.0.1:9/v1/chat/completions")),
                          std::chrono::seconds(5),
                          {} });
    std::optional<bool> accepted;
    tester->testConnection(
        hello(service), apiKey, CancellationToken(),
        [&accepted](bool isAccepted, std::exception_ptr) { accepted = isAccepted; });
    const qint64 testing = network.processId();
    ASSERT_TRUE(QTest::qWaitFor([&] { return accepted.has_value(); }, 10000));
    EXPECT_FALSE(*accepted); // nothing listens there
    EXPECT_TRUE(QTest::qWaitFor([&] { return isGone(testing); }, 10000));

    // A keyring cipher keeps it while it exists; one whose process died ends without another.
    std::unique_ptr<SecretSessionCipher> cipher =
        network.createSecretSessionCipher(QDeadlineTimer(10000));
    ASSERT_NE(cipher, nullptr);
    const qint64 holder = network.processId();
    QTest::qWait(200);
    EXPECT_FALSE(isGone(holder));
    ::kill(pid_t(holder), SIGKILL);
    EXPECT_TRUE(QTest::qWaitFor([&] { return network.processId() == 0; }, 10000));
    cipher.reset();
    EXPECT_EQ(network.processId(), 0);
}

// A process of another build would misread the messages; it refuses to start instead.
TEST(NetworkProcessTest, AProcessStartedForAnotherVersionOfTheMessagesRefusesToRun)
{
    for (const QStringList &arguments : { QStringList(), QStringList { QStringLiteral("0") } }) {
        QProcess process;
        process.start(QStringLiteral(BRIMLARK_NETWORK_PROCESS), arguments);
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), 2);
        EXPECT_TRUE(process.readAllStandardError().contains("another version of Brimlark"));
    }
}

TEST(NetworkProcessTest, FramesAreReadWholeHoweverTheyArriveAndAnOversizedOneBreaksTheReader)
{
    using namespace NetworkProcessProtocol;
    const QByteArray frames = frame(Message::update, quint64(7), QStringLiteral("héllo"))
        + frame(Message::reasoning, quint64(8));
    for (const qsizetype piece : { qsizetype(1), qsizetype(3), frames.size() }) {
        FrameReader reader;
        QList<QByteArray> read;
        for (qsizetype at = 0; at < frames.size(); at += piece) {
            reader.append(QByteArrayView(frames).sliced(at, std::min(piece, frames.size() - at)));
            while (const std::optional<QByteArray> payload = reader.next())
                read.append(*payload);
        }
        ASSERT_EQ(read.size(), 2) << "pieces of " << piece;
        QDataStream fields(read.first());
        fields.setVersion(streamVersion);
        quint8 type = 0;
        quint64 id = 0;
        QString text;
        fields >> type >> id >> text;
        EXPECT_EQ(Message(type), Message::update);
        EXPECT_EQ(id, 7u);
        EXPECT_EQ(text, QStringLiteral("héllo"));
    }

    FrameReader reader;
    reader.append(QByteArray::fromHex("7fffffff") + QByteArray(16, 'x'));
    EXPECT_FALSE(reader.next().has_value());
    EXPECT_TRUE(reader.isBroken());
}

} // namespace
