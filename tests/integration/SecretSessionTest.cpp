#include "services/KeychainManager.h"
#include "services/NetworkProcess.h"
#include "services/OpenSslSecretSessionCipher.h"
#include "services/SecretServiceBus.h"
#include "support/QtPrinters.h"
#include "support/SecretServiceControl.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTimer>

#include <signal.h>

#include <openssl/bn.h>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

const SecretServiceBus::Attributes testItem {
    { QStringLiteral("user"), QStringLiteral("session-test") },
    { QStringLiteral("server"), QStringLiteral("org.example.SecretSessionTest") }
};

// Stores `secret` under `testItem` as another client of the keyring does.
bool storeWithSecretTool(const QByteArray &secret)
{
    QStringList arguments { QStringLiteral("store"), QStringLiteral("--label=Session test") };
    for (auto it = testItem.cbegin(); it != testItem.cend(); ++it)
        arguments << it.key() << it.value();
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"), arguments);
    tool.write(secret);
    tool.closeWriteChannel();
    return tool.waitForFinished(10000) && tool.exitCode() == 0;
}

QDBusObjectPath storedItem()
{
    const SecretServiceBus::ItemSearch search = SecretServiceBus::searchItems(testItem, 5s);
    return search.unlocked.value(0);
}

// Hands the service's answer to the real cipher with the last byte of its IV flipped. For a
// secret of one block that turns the last padding byte into one that PKCS #7 never has.
class TamperingCipher final : public SecretSessionCipher
{
public:
    QByteArray publicKey() const override { return m_cipher.publicKey(); }
    bool agree(const QByteArray &servicePublicKey) override
    {
        return m_cipher.agree(servicePublicKey);
    }
    std::optional<QByteArray> decrypt(const QByteArray &iv,
                                      const QByteArray &cipherText) const override
    {
        QByteArray tampered = iv;
        if (!tampered.isEmpty())
            tampered.back() = char(tampered.back() ^ 0x80);
        return m_cipher.decrypt(tampered, cipherText);
    }

private:
    OpenSslSecretSessionCipher m_cipher;
};

QByteArray bigEndian(const BIGNUM *number)
{
    QByteArray bytes(BN_num_bytes(number), '\0');
    BN_bn2bin(number, reinterpret_cast<unsigned char *>(bytes.data()));
    return bytes;
}

} // namespace

// The service encrypts with the key both sides derived; every length comes back byte for byte,
// among them one that fills whole blocks, so that the padding is a block of its own.
TEST(SecretSession, ReadsWhatAnotherClientStoredExactly)
{
    const QList<QByteArray> secrets {
        "sk-proj-abc123",
        "0123456789abcdef",
        QString::fromUtf8("clé-ключ-鍵-🔑").toUtf8(),
        QByteArray(4000, 'x'),
    };
    for (const QByteArray &secret : secrets) {
        ASSERT_TRUE(storeWithSecretTool(secret));
        const QDBusObjectPath item = storedItem();
        ASSERT_FALSE(item.path().isEmpty());
        const std::unique_ptr<SecretSessionCipher> cipher =
            NetworkProcess::shared().createSecretSessionCipher(QDeadlineTimer(5s));
        ASSERT_NE(cipher, nullptr);
        const SecretServiceBus::SecretRead read =
            SecretServiceBus::readSecret(item, *cipher, QDeadlineTimer(5s));
        EXPECT_EQ(read.outcome, SecretServiceBus::SecretRead::Outcome::read);
        EXPECT_EQ(read.secret, secret);
    }
}

TEST(SecretSession, FailsWithoutTheSecretWhereItCannotReadIt)
{
    ASSERT_TRUE(storeWithSecretTool("sk-private")); // one block
    const QDBusObjectPath item = storedItem();
    ASSERT_FALSE(item.path().isEmpty());
    using Outcome = SecretServiceBus::SecretRead::Outcome;

    TamperingCipher tampering;
    const SecretServiceBus::SecretRead tampered =
        SecretServiceBus::readSecret(item, tampering, QDeadlineTimer(5s));
    EXPECT_EQ(tampered.outcome, Outcome::failed);
    EXPECT_EQ(tampered.secret, QByteArray());

    OpenSslSecretSessionCipher cipher;
    EXPECT_EQ(SecretServiceBus::readSecret(QDBusObjectPath("/org/freedesktop/secrets/no/such/item"),
                                           cipher, QDeadlineTimer(5s))
                  .outcome,
              Outcome::failed);
    EXPECT_EQ(SecretServiceBus::readSecret(item, cipher, QDeadlineTimer(0ms)).outcome,
              Outcome::noAnswer);

    ASSERT_TRUE(SecretServiceControl::lockDefaultCollection());
    const SecretServiceBus::ItemSearch behindLock = SecretServiceBus::searchItems(testItem, 5s);
    EXPECT_TRUE(behindLock.unlocked.isEmpty());
    ASSERT_EQ(behindLock.locked.size(), 1);
    EXPECT_EQ(
        SecretServiceBus::readSecret(behindLock.locked.front(), cipher, QDeadlineTimer(5s)).outcome,
        Outcome::failed);
    ASSERT_TRUE(SecretServiceControl::unlockDefaultCollection());
}

// A public value outside 2 … p − 2 would let anyone on the bus compute the session key.
TEST(SecretSession, RefusesPublicValuesThatGiveAwayTheKey)
{
    BIGNUM *prime = BN_get_rfc2409_prime_1024(nullptr);
    BIGNUM *primeMinusOne = BN_dup(prime);
    BN_sub_word(primeMinusOne, 1);
    const QList<QByteArray> values {
        {},
        QByteArray(1, '\0'),
        QByteArray(1, '\1'),
        bigEndian(primeMinusOne),
        bigEndian(prime),
        QByteArray(129, '\x7f'),
    };
    for (const QByteArray &value : values) {
        OpenSslSecretSessionCipher cipher;
        EXPECT_FALSE(cipher.agree(value)) << value.toHex().toStdString();
        // Nothing decrypts without an agreed key.
        EXPECT_EQ(cipher.decrypt(QByteArray(16, '\0'), QByteArray(16, '\0')), std::nullopt);
    }
    BN_free(primeMinusOne);
    BN_free(prime);

    // Each cipher has a key pair of its own, and two of them agree on one key.
    OpenSslSecretSessionCipher first;
    OpenSslSecretSessionCipher second;
    EXPECT_NE(first.publicKey(), second.publicKey());
    EXPECT_TRUE(first.agree(second.publicKey()));
    EXPECT_TRUE(second.agree(first.publicKey()));
}

// A keyring that holds its name on the bus but answers nothing, as a hung daemon does.
TEST(SecretSession, AHungKeyringCostsItsTimeoutWhileThePopupGoesOnPainting)
{
    const auto owner = QDBusConnection::sessionBus().interface()->servicePid(
        QStringLiteral("org.freedesktop.secrets"));
    ASSERT_TRUE(owner.isValid());
    const pid_t keyring = pid_t(owner.value());
    ASSERT_EQ(::kill(keyring, SIGSTOP), 0);
    const auto resume = qScopeGuard([keyring] { ::kill(keyring, SIGCONT); });

    // Ticks of a timer stand for the repaints of a popup waiting for the key.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(50);
    QElapsedTimer elapsed;
    elapsed.start();
    const KeychainManager keychain(QStringLiteral("org.example.SecretSessionTest"), 1s);
    const KeychainManager::APIKeyRead read = keychain.readAPIKey();
    EXPECT_EQ(read.key, std::nullopt);
    EXPECT_EQ(keychain.lastProblem(), KeychainManager::Problem::noAnswer);
    EXPECT_TRUE(read.problem.startsWith("The system keyring did not answer within 1 seconds"))
        << qPrintable(read.problem);
    // The read's own wait, then the check whether a locked keyring is waiting for the user.
    EXPECT_LT(elapsed.elapsed(), 2 * 1000 + 1000);
    EXPECT_GE(ticks, 10);
}

bool isMapped(const char *library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

// What a monitor of the session bus sees while the key store reads a key: not the key. And
// the read needs no libsecret, which this process loads only at the end of this test.
TEST(SecretSession, TheKeyStoreReadsTheKeyWithoutShowingItOnTheBus)
{
    const QString service = QStringLiteral("org.example.SecretSessionTest");
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"),
               { QStringLiteral("store"), QStringLiteral("--label=Session test"),
                 QStringLiteral("user"), QString::fromLatin1(KeychainManager::apiKeyAccount),
                 QStringLiteral("server"), service, QStringLiteral("type"),
                 QStringLiteral("plaintext") });
    tool.write("sk-watched-on-the-bus");
    tool.closeWriteChannel();
    ASSERT_TRUE(tool.waitForFinished(10000));
    ASSERT_EQ(tool.exitCode(), 0);

    QProcess monitor;
    monitor.start(QStringLiteral("dbus-monitor"), { QStringLiteral("--session") });
    ASSERT_TRUE(monitor.waitForStarted());
    // It is attached once it has printed the signal of its own arrival on the bus.
    ASSERT_TRUE(monitor.waitForReadyRead(5000));
    QByteArray watched = monitor.readAll();

    EXPECT_EQ(KeychainManager(service).getAPIKey(),
              std::optional<QString>(QStringLiteral("sk-watched-on-the-bus")));
    EXPECT_FALSE(isMapped("libsecret"));

    QCoreApplication::processEvents();
    monitor.waitForReadyRead(1000);
    monitor.terminate();
    monitor.waitForFinished(5000);
    watched += monitor.readAll();
    EXPECT_TRUE(watched.contains("GetSecret")) << "the monitor saw no read";
    EXPECT_FALSE(watched.contains("sk-watched-on-the-bus"));
    // Bytes that are not all printable are shown in hexadecimal.
    EXPECT_FALSE(watched.contains("73 6b 2d 77 61 74 63 68"));

    // In a KDE session the key is left to QtKeychain, which may keep it in KWallet; with no
    // KWallet running here it reads the same item through libsecret.
    qputenv("XDG_CURRENT_DESKTOP", "KDE");
    EXPECT_EQ(KeychainManager(service).getAPIKey(),
              std::optional<QString>(QStringLiteral("sk-watched-on-the-bus")));
    EXPECT_TRUE(isMapped("libsecret"));
    qunsetenv("XDG_CURRENT_DESKTOP");
}
