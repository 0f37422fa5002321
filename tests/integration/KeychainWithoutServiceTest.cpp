#include "services/keyring/KeychainManager.h"
#include "support/QtPrinters.h"
#include "support/SyncKeychain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// The warnings of the keyring's logging category, as a user would read them on standard error.
QStringList keyringWarnings;

void recordKeyringWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg && context.category == QLatin1String("brimlark.keyring"))
        keyringWarnings.append(text);
}

} // namespace

// A session bus without any Secret Service on it.
TEST(KeychainWithoutSecretService, EveryCallFailsPromptlyAndSaysWhatIsMissingOnce)
{
    ASSERT_FALSE(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS").isEmpty());

    const QtMessageHandler previousHandler = qInstallMessageHandler(recordKeyringWarnings);
    KeychainManager keychain;
    QElapsedTimer elapsed;
    elapsed.start();
    const std::optional<QString> read = SyncKeychain::key(keychain);
    const bool saved = SyncKeychain::save("sk-nowhere-to-go", keychain);
    const bool deleted = SyncKeychain::remove(keychain);
    const bool has = SyncKeychain::has(keychain);
    const std::optional<QString> readAgain = SyncKeychain::key();
    const qint64 milliseconds = elapsed.elapsed();
    qInstallMessageHandler(previousHandler);

    EXPECT_EQ(read, std::nullopt);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(deleted);
    EXPECT_FALSE(has);
    EXPECT_EQ(readAgain, std::nullopt);
    // Five calls, each bounded by the manager's own timeout: never the 25 s D-Bus default.
    EXPECT_LT(milliseconds, 5 * qint64(KeychainManager::defaultTimeout.count()) + 2000);

    ASSERT_EQ(keyringWarnings.size(), 1) << keyringWarnings.join('\n').toStdString();
    const QString warning = keyringWarnings.front();
    EXPECT_TRUE(warning.startsWith("Cannot use the system keyring (")) << warning.toStdString();
    EXPECT_TRUE(warning.contains("A Secret Service such as gnome-keyring must be running"))
        << warning.toStdString();
    EXPECT_FALSE(warning.contains("sk-nowhere-to-go"));

    // No plain-text fallback took the key instead.
    QProcess grep;
    grep.start("grep",
               { "-r", "-l", "sk-nowhere-to-go", QDir::homePath(),
                 qEnvironmentVariable("XDG_CONFIG_HOME"), qEnvironmentVariable("XDG_DATA_HOME") });
    grep.waitForFinished(10000);
    EXPECT_EQ(grep.readAllStandardOutput(), QByteArray());
    std::printf("%s\n", qPrintable(warning)); // what a user would read
}

TEST(KeychainWithoutSecretService, ReadingSaysNoSecretServiceIsRunning)
{
    const KeychainManager::APIKeyRead read = SyncKeychain::read();
    EXPECT_EQ(read.key, std::nullopt);
    EXPECT_TRUE(read.problem.startsWith("No Secret Service is running"))
        << read.problem.toStdString();
    EXPECT_TRUE(read.problem.contains("gnome-keyring or KWallet"));
}
