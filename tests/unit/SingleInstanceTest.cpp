// Both ends of the running instance's socket against peers that misbehave: each exchange ends
// within its bounds, and nobody holds up the others.

#include "app/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <memory>
#include <ostream>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

// Readable failures: the bytes as text, a request by its line.
void PrintTo(const QByteArray &bytes, std::ostream *out)
{
    *out << '"' << bytes.toStdString() << '"';
}

void PrintTo(const InstanceRequest &request, std::ostream *out)
{
    PrintTo(request.toLine().trimmed(), out);
}

namespace {

using namespace std::chrono_literals;

const InstanceReply unreadableRequest { false, QStringLiteral("The request could not be read.") };

// A later start written by hand, its answer read from the test's event loop.
class RawPeer
{
public:
    explicit RawPeer(const QString &path)
        : m_socket(LocalSocket::connectTo(path, QDeadlineTimer(2s)))
    { }

    bool isConnected() const { return m_socket.isValid(); }
    void send(const QByteArray &bytes) const
    {
        EXPECT_TRUE(m_socket.sendWithin(bytes, QDeadlineTimer(2s)));
    }
    void closeSendingEnd() const { ::shutdown(m_socket.descriptor(), SHUT_WR); }

    // What the instance sent until it closed the connection; none when it is still open
    // after `limit`.
    std::optional<QByteArray> answerUntilClosed(std::chrono::milliseconds limit)
    {
        const QDeadlineTimer deadline(limit);
        while (!deadline.hasExpired()) {
            char chunk[4096];
            const ssize_t received = ::recv(m_socket.descriptor(), chunk, sizeof chunk, 0);
            if (received > 0) {
                m_answer.append(chunk, received);
                continue;
            }
            // An instance that closes with part of our bytes unread resets the connection.
            if (received == 0 || errno == ECONNRESET)
                return m_answer;
            QTest::qWait(10);
        }
        return std::nullopt;
    }

private:
    LocalSocket m_socket;
    QByteArray m_answer;
};

class RunningInstanceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_directory.isValid());
        ASSERT_EQ(m_instance.claim({}).outcome, SingleInstance::Claim::Outcome::primary);
        QString error;
        ASSERT_TRUE(m_instance.listen(
            [this](const InstanceRequest &request) {
                m_handled.append(request);
                return InstanceReply {};
            },
            &error))
            << qPrintable(error);
    }

    QTemporaryDir m_directory;
    SingleInstance m_instance { m_directory.path() };
    QList<InstanceRequest> m_handled;
};

TEST_F(RunningInstanceTest, PeersThatMisbehaveAreClosedWithoutHoldingUpTheOthers)
{
    struct Case
    {
        const char *peer;
        QByteArrayList pieces; // sent one event loop turn apart
        bool closesItsEnd;
        QByteArray answer;
    };
    const QByteArray quit = InstanceRequest { InstanceRequest::Kind::quit, {} }.toLine();
    const Case cases[] = {
        { "connects and closes", {}, true, {} },
        { "sends nothing", {}, false, {} },
        { "closes half way through its request", { quit.left(5) }, true, {} },
        { "sends a line longer than the bound",
          { QByteArray(maximumInstanceLineBytes + 1, ' ') + quit },
          false,
          {} },
        { "sends a line that is no request",
          { "{\"request\":\"dance\"}\n" },
          false,
          unreadableRequest.toLine() },
        { "sends its request in pieces",
          { quit.left(5), quit.mid(5) },
          false,
          InstanceReply {}.toLine() },
    };
    std::vector<std::unique_ptr<RawPeer>> peers;
    for (const Case &row : cases) {
        peers.push_back(std::make_unique<RawPeer>(m_instance.socketPath()));
        ASSERT_TRUE(peers.back()->isConnected()) << row.peer;
    }
    for (qsizetype piece = 0; piece < 2; ++piece) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            if (piece < cases[i].pieces.size())
                peers[i]->send(cases[i].pieces[piece]);
        }
        QTest::qWait(100);
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        if (cases[i].closesItsEnd)
            peers[i]->closeSendingEnd();
    }

    // While the silent one still waits for its request, a proper one is answered.
    RawPeer proper(m_instance.socketPath());
    proper.send(InstanceRequest { InstanceRequest::Kind::runAction, QStringLiteral("x") }.toLine());
    EXPECT_EQ(proper.answerUntilClosed(2s), InstanceReply {}.toLine());

    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::optional<QByteArray> answer =
            peers[i]->answerUntilClosed(InstanceConnection::stepTimeout + 3s);
        ASSERT_TRUE(answer) << cases[i].peer << ": still open";
        EXPECT_EQ(*answer, cases[i].answer) << cases[i].peer;
    }
    EXPECT_EQ(m_handled,
              (QList<InstanceRequest> {
                  { InstanceRequest::Kind::quit, {} },
                  { InstanceRequest::Kind::runAction, QStringLiteral("x") },
              }));
}

// Takes every descriptor this process has left, under a soft limit lowered to a few above the
// highest one in use, for a scope.
class DescriptorExhaustion
{
public:
    DescriptorExhaustion()
    {
        getrlimit(RLIMIT_NOFILE, &m_old);
        int highest = 0;
        for (const QString &name : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files))
            highest = std::max(highest, name.toInt());
        rlimit lowered = m_old;
        lowered.rlim_cur = rlim_t(highest + 16);
        setrlimit(RLIMIT_NOFILE, &lowered);
        for (int taken = ::dup(0); taken >= 0; taken = ::dup(0))
            m_taken.push_back(taken);
        m_isExhausted = errno == EMFILE;
    }
    ~DescriptorExhaustion()
    {
        for (const int taken : m_taken)
            ::close(taken);
        setrlimit(RLIMIT_NOFILE, &m_old);
    }

    bool isExhausted() const { return m_isExhausted; }

private:
    rlimit m_old {};
    std::vector<int> m_taken;
    bool m_isExhausted = false;
};

// User and system time of this process.
std::chrono::microseconds cpuTime()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto microseconds = [](const timeval &time) {
        return std::chrono::seconds(time.tv_sec) + std::chrono::microseconds(time.tv_usec);
    };
    return microseconds(usage.ru_utime) + microseconds(usage.ru_stime);
}

InstanceRequest runAction(const QString &name)
{
    return { InstanceRequest::Kind::runAction, name };
}

TEST_F(RunningInstanceTest, WithoutDescriptorsTheListenerWaitsInsteadOfSpinning)
{
    // Connections a client holds open, each costing the instance a descriptor.
    std::vector<std::unique_ptr<RawPeer>> held;
    for (int i = 0; i < 3; ++i)
        held.push_back(std::make_unique<RawPeer>(m_instance.socketPath()));
    QTest::qWait(100);
    // Queued before the instance has a descriptor to take it with.
    RawPeer waiting(m_instance.socketPath());
    waiting.send(runAction(QStringLiteral("waiting")).toLine());
    {
        const DescriptorExhaustion exhaustion;
        ASSERT_TRUE(exhaustion.isExhausted());
        // A listener that spins on accept() uses about a second of it.
        const std::chrono::microseconds before = cpuTime();
        QTest::qWait(1000);
        EXPECT_LT(cpuTime() - before, 300ms);
    }
    held.clear();
    EXPECT_EQ(waiting.answerUntilClosed(3s), InstanceReply {}.toLine());

    RawPeer later(m_instance.socketPath());
    later.send(runAction(QStringLiteral("later")).toLine());
    EXPECT_EQ(later.answerUntilClosed(3s), InstanceReply {}.toLine());
    EXPECT_EQ(m_handled,
              (QList<InstanceRequest> { runAction(QStringLiteral("waiting")),
                                        runAction(QStringLiteral("later")) }));
}

TEST_F(RunningInstanceTest, AConnectionBeyondTheCapHearsAtOnceThatTheInstanceIsBusy)
{
    std::vector<std::unique_ptr<RawPeer>> held;
    for (int i = 0; i < SingleInstance::maximumConnections; ++i)
        held.push_back(std::make_unique<RawPeer>(m_instance.socketPath()));
    QTest::qWait(100);

    RawPeer refused(m_instance.socketPath());
    refused.send(runAction(QStringLiteral("refused")).toLine());
    EXPECT_EQ(refused.answerUntilClosed(1s),
              (InstanceReply { false,
                               QStringLiteral("The running Brimlark is busy with other requests; "
                                              "try again in a moment.") }
                   .toLine()));

    // A held one that closes makes room.
    held.pop_back();
    const QDeadlineTimer deadline(3s);
    std::optional<QByteArray> answer;
    while (!deadline.hasExpired() && answer != InstanceReply {}.toLine()) {
        RawPeer next(m_instance.socketPath());
        next.send(runAction(QStringLiteral("next")).toLine());
        answer = next.answerUntilClosed(1s);
    }
    EXPECT_EQ(answer, InstanceReply {}.toLine());
    EXPECT_EQ(m_handled, QList<InstanceRequest> { runAction(QStringLiteral("next")) });
}

// A listener in a child process, as another program (or user) at the instance's socket path:
// takes one connection, reads its request line, sends `pieces` a moment apart, then closes the
// connection unless `keepsOpen`.
class FakeInstance
{
public:
    FakeInstance(const QString &path, const QByteArrayList &pieces, bool keepsOpen, uid_t user)
    {
        const QByteArray name = QFile::encodeName(path);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::copy(name.begin(), name.end(), address.sun_path);
        const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int ready[2];
        if (listener < 0 || ::pipe(ready) != 0
            || ::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
            ADD_FAILURE() << "cannot make the fake instance's socket";
            return;
        }
        m_process = ::fork();
        if (m_process == 0) {
            // Only system calls from here: the test process has other threads.
            // The peer credentials a connecting end sees are those of listen().
            if ((user != ::geteuid() && ::setuid(user) != 0) || ::listen(listener, 4) != 0)
                ::_exit(1);
            [[maybe_unused]] const ssize_t said = ::write(ready[1], "", 1);
            const int connection = ::accept(listener, nullptr, nullptr);
            for (char byte = 0; ::read(connection, &byte, 1) == 1 && byte != '\n';) { }
            for (const QByteArray &piece : pieces) {
                [[maybe_unused]] const ssize_t sent =
                    ::send(connection, piece.constData(), size_t(piece.size()), MSG_NOSIGNAL);
                ::usleep(50'000);
            }
            if (keepsOpen)
                ::pause();
            ::_exit(0);
        }
        ::close(listener);
        ::close(ready[1]);
        char byte = 0;
        EXPECT_EQ(::read(ready[0], &byte, 1), 1) << "the fake instance did not listen";
        ::close(ready[0]);
    }
    ~FakeInstance()
    {
        if (m_process > 0) {
            ::kill(m_process, SIGKILL);
            ::waitpid(m_process, nullptr, 0);
        }
    }

private:
    pid_t m_process = -1;
};

TEST(SingleInstanceTest, ALaterStartGivesUpOnAnInstanceThatDoesNotAnswerProperly)
{
    struct Case
    {
        const char *instance;
        QByteArrayList pieces;
        bool keepsOpen;
        uid_t user;
        QString error; // empty: handed over with `reply`
        InstanceReply reply;
        std::chrono::milliseconds within;
    };
    const QString noAnswer = QStringLiteral("the running Brimlark did not answer");
    const uid_t me = ::geteuid();
    const uid_t nobody = 65534;
    const Case cases[] = {
        { "never answers", {}, true, me, noAnswer, {}, SingleInstance::exchangeTimeout + 2s },
        { "closes without an answer", {}, false, me, noAnswer, {}, 3s },
        // Refused on its size, not after the deadline.
        { "answers more than the bound",
          { QByteArray(maximumInstanceLineBytes + 1, ' ') },
          true,
          me,
          noAnswer,
          {},
          3s },
        { "answers what is no reply",
          { "ok\n" },
          false,
          me,
          QStringLiteral("the running Brimlark gave an answer that cannot be read"),
          {},
          3s },
        { "answers in pieces",
          { "{\"ok\":false,", "\"error\":\"No.\"}\n" },
          true,
          me,
          {},
          InstanceReply { false, QStringLiteral("No.") },
          3s },
        { "runs as another user",
          { InstanceReply {}.toLine() },
          true,
          nobody,
          QStringLiteral("the program listening on %1 runs as another user"),
          {},
          3s },
    };
    for (const Case &row : cases) {
        // Only root can start a listener of another user.
        if (row.user != me && me != 0)
            continue;
        QTemporaryDir directory;
        SingleInstance later(directory.path());
        const FakeInstance fake(later.socketPath(), row.pieces, row.keepsOpen, row.user);
        QElapsedTimer elapsed;
        elapsed.start();
        const SingleInstance::Claim claim = later.claim({});
        const QString expected =
            row.error.contains(QLatin1String("%1")) ? row.error.arg(later.socketPath()) : row.error;
        EXPECT_EQ(claim.error, expected) << row.instance;
        EXPECT_EQ(claim.outcome,
                  expected.isEmpty() ? SingleInstance::Claim::Outcome::handedOver
                                     : SingleInstance::Claim::Outcome::failed)
            << row.instance;
        EXPECT_EQ(claim.reply, row.reply) << row.instance;
        EXPECT_LT(elapsed.elapsed(), row.within.count()) << row.instance;
    }
}

TEST(SingleInstanceTest, ASocketPathTooLongForAnAddressIsSaidAtOnce)
{
    QTemporaryDir base;
    const QString directory = base.filePath(QString(110, QLatin1Char('d')));
    SingleInstance first(directory);
    ASSERT_EQ(first.claim({}).outcome, SingleInstance::Claim::Outcome::primary);
    QString error;
    EXPECT_FALSE(first.listen([](const InstanceRequest &) { return InstanceReply {}; }, &error));
    EXPECT_TRUE(error.contains(QLatin1String("is longer than the 107 bytes a local socket allows")))
        << qPrintable(error);

    // The lock is taken, and waiting would not make the first one reachable.
    QElapsedTimer elapsed;
    elapsed.start();
    const SingleInstance::Claim later = SingleInstance(directory).claim({});
    EXPECT_EQ(later.outcome, SingleInstance::Claim::Outcome::failed);
    EXPECT_EQ(later.error, error);
    EXPECT_LT(elapsed.elapsed(), 1000);
}

} // namespace
