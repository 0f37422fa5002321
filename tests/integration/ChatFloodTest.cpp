// Floods from the service: answers far longer than any real one, lines without end. The
// client must stay within a bounded amount of memory and stop reading in time; each test
// watches its own memory and gives up long before the machine would.

#include "integration/ChatClientFixture.h"

#include "network/StreamLineSplitter.h"
#include "support/SyncKeychain.h"

#include <QFile>
#include <QNetworkReply>
#include <QTimer>
#include <QtTest/QTest>

#include <cstdlib>

using namespace StandInScript;
using namespace std::chrono_literals;

namespace {

qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return 0;
}

// Samples the process's resident memory while the event loop runs and keeps the peak; far
// beyond any sane figure it ends the test run rather than let it exhaust the machine.
class MemoryWatch
{
public:
    static constexpr qint64 hardLimit = qint64(2) << 30;

    MemoryWatch()
        : m_baseline(residentBytes())
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_peak = std::max(m_peak, residentBytes());
            if (m_peak - m_baseline > hardLimit)
                std::abort();
        });
        m_timer.start(5);
    }

    qint64 growthMiB() const { return (std::max(m_peak, residentBytes()) - m_baseline) >> 20; }

private:
    qint64 m_baseline;
    qint64 m_peak = 0;
    QTimer m_timer;
};

QJsonObject repeated(const QString &text, int times)
{
    return { { "send", text }, { "repeat", times } };
}

// What a flood leaves: the test keeps no copy of each answer so far (that alone would be
// quadratic), only the count and the final answer.
struct FloodOutcome
{
    int updates = 0;
    QString error;
    AnswerEnd end = AnswerEnd::complete;
    bool finished = false;
};

// `answer` gets the last answer reported, appended piece by piece as a real handler would.
FloodOutcome runFlood(OpenAIAPIService &service, const OpenAIRequest &request, QString *answer)
{
    auto outcome = std::make_shared<FloodOutcome>();
    service.streamRequest(request, QStringLiteral("sk-test"), CancellationToken(),
                          { .onUpdate =
                                [outcome, answer](const QString &answerSoFar) {
                                    ++outcome->updates;
                                    answer->append(QStringView(answerSoFar).sliced(answer->size()));
                                },
                            .onReasoning = {},
                            .onFinished =
                                [outcome](std::exception_ptr error, AnswerEnd end) {
                                    outcome->finished = true;
                                    outcome->error = describe(error);
                                    outcome->end = end;
                                } });
    EXPECT_TRUE(QTest::qWaitFor([&] { return outcome->finished; }, 30000));
    return *outcome;
}

int lastRequest(ChatStandIn &server)
{
    return int(server.requests().size()) - 1;
}

} // namespace

TEST_F(ChatClientTest, AnAnswerFloodIsCutAtItsLimitInBoundedMemory)
{
    // 1 MiB of answer in 12-byte pieces, all in one burst.
    const QString piece = QStringLiteral("flood words ");
    const int events = (1 << 20) / int(piece.size());
    server().enqueue(stream({ repeated(contentEvent(piece), events), send(doneEvent()) }));
    MemoryWatch memory;
    QString answer;
    const FloodOutcome outcome = runFlood(*m_service, request(), &answer);
    EXPECT_EQ(outcome.error, "none");
    EXPECT_EQ(outcome.end, AnswerEnd::tooLong);
    EXPECT_EQ(outcome.updates, (256 * 1024 + piece.size() - 1) / piece.size() + 1);
    EXPECT_EQ(answer.size(), 256 * 1024);
    EXPECT_TRUE(answer.startsWith(piece));
    EXPECT_LT(memory.growthMiB(), 64) << "MiB";
    EXPECT_TRUE(server().waitForClientClose(lastRequest(server()), 10s));
}

TEST_F(ChatClientTest, TheAnswerLimitNeverCutsACharacterInTwo)
{
    // 3-byte characters do not divide the 256 KiB limit: the cut falls before the character
    // that would cross it.
    server().enqueue(stream({ repeated(contentEvent(QString(100, QChar(0x20AC))), 1000) }));
    QString answer;
    const FloodOutcome outcome = runFlood(*m_service, request(), &answer);
    EXPECT_EQ(outcome.end, AnswerEnd::tooLong);
    EXPECT_EQ(answer, QString(256 * 1024 / 3, QChar(0x20AC)));
}

TEST_F(ChatClientTest, ALineLongerThanOneMebibyteFailsTheRunInBoundedMemory)
{
    // 50 MB without a line feed, behind a first good chunk.
    server().enqueue(stream(
        { send(contentEvent("A")), send("data: "), repeated(QString(1024, 'x'), 50 * 1024) }));
    MemoryWatch memory;
    QString answer;
    const FloodOutcome outcome = runFlood(*m_service, request(), &answer);
    EXPECT_EQ(outcome.updates, 1);
    EXPECT_EQ(answer, "A");
    EXPECT_EQ(outcome.error,
              QStringLiteral("TransportError %1: The service sent a line longer than 1 MiB, so "
                             "the answer was stopped.")
                  .arg(int(QNetworkReply::ProtocolFailure)));
    EXPECT_LT(memory.growthMiB(), 64) << "MiB";
    EXPECT_TRUE(server().waitForClientClose(lastRequest(server()), 10s));
    static_assert(StreamLineSplitter::maxLineLength == 1 << 20);
}

TEST_F(ChatClientTest, TheConnectionTestReadsNoneOfAFloodedBody)
{
    ASSERT_TRUE(SyncKeychain::save("sk-flood", *m_keychain));
    server().enqueue(stream({ repeated(QString(1024, 'x'), 50 * 1024) }, "length"));
    MemoryWatch memory;
    bool finished = false;
    bool accepted = false;
    m_service->testConnection(CancellationToken(), [&](bool ok, std::exception_ptr error) {
        finished = true;
        accepted = ok && !error;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 30000));
    EXPECT_TRUE(accepted);
    EXPECT_TRUE(server().waitForClientClose(lastRequest(server()), 10s));
    EXPECT_LT(memory.growthMiB(), 64) << "MiB";
}
