#include "services/keyring/KeychainManager.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

// A session bus without any Secret Service on it.
TEST(KeychainWithoutSecretService, EveryCallFailsPromptlyAndSaysWhatIsMissingOnce)
{
    ASSERT_FALSE(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS").isEmpty());

    // Capture standard output, where the program reports the missing service.
    std::fflush(stdout);
    char path[] = "/tmp/brimlark-keychain-stdout-XXXXXX";
    const int capture = mkstemp(path);
    ASSERT_GE(capture, 0);
    const int savedStdout = dup(STDOUT_FILENO);
    dup2(capture, STDOUT_FILENO);

    KeychainManager keychain;
    QElapsedTimer elapsed;
    elapsed.start();
    const std::optional<QString> read = keychain.getAPIKey();
    const bool saved = keychain.saveAPIKey("sk-nowhere-to-go");
    const bool deleted = keychain.deleteAPIKey();
    const bool has = keychain.hasAPIKey();
    const std::optional<QString> readAgain = KeychainManager().getAPIKey();
    const qint64 milliseconds = elapsed.elapsed();

    std::fflush(stdout);
    dup2(savedStdout, STDOUT_FILENO);
    close(savedStdout);
    QFile captured(path);
    ASSERT_TRUE(captured.open(QIODevice::ReadOnly));
    const QString output = QString::fromUtf8(captured.readAll());
    close(capture);
    unlink(path);

    EXPECT_EQ(read, std::nullopt);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(deleted);
    EXPECT_FALSE(has);
    EXPECT_EQ(readAgain, std::nullopt);
    // Five calls, each bounded by the manager's own timeout: never the 25 s D-Bus default.
    EXPECT_LT(milliseconds, 5 * qint64(KeychainManager::defaultTimeout.count()) + 2000);

    const QStringList lines = output.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << output.toStdString();
    EXPECT_TRUE(lines.front().contains("A Secret Service such as gnome-keyring must be running"))
        << output.toStdString();
    EXPECT_FALSE(output.contains("sk-nowhere-to-go"));

    // No plain-text fallback took the key instead.
    QProcess grep;
    grep.start("grep",
               { "-r", "-l", "sk-nowhere-to-go", QDir::homePath(),
                 qEnvironmentVariable("XDG_CONFIG_HOME"), qEnvironmentVariable("XDG_DATA_HOME") });
    grep.waitForFinished(10000);
    EXPECT_EQ(grep.readAllStandardOutput(), QByteArray());
    std::printf("%s\n", qPrintable(output.trimmed())); // what a user would read
}

TEST(KeychainWithoutSecretService, ReadingSaysNoSecretServiceIsRunning)
{
    const KeychainManager::APIKeyRead read = KeychainManager().readAPIKey();
    EXPECT_EQ(read.key, std::nullopt);
    EXPECT_TRUE(read.problem.startsWith("No Secret Service is running"))
        << read.problem.toStdString();
    EXPECT_TRUE(read.problem.contains("gnome-keyring or KWallet"));
}
