#include "services/keyring/KeychainManager.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include <gtest/gtest.h>

namespace {

// Writes `data` under the manager's item directly, bypassing its encoding checks.
bool writeRawItem(const QByteArray &data)
{
    QKeychain::WritePasswordJob job(QString::fromLatin1(KeychainManager::defaultService));
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.setKey(QString::fromLatin1(KeychainManager::apiKeyAccount));
    job.setBinaryData(data);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    return job.error() == QKeychain::NoError;
}

// The Secret Service items of our application, as the keyring itself lists them.
QStringList storedItemLabels()
{
    QProcess tool;
    tool.start("secret-tool", { "search", "--all", "server", KeychainManager::defaultService });
    tool.waitForFinished(10000);
    QStringList labels;
    const QString output =
        QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
    for (const QString &line : output.split('\n')) {
        if (line.startsWith("label = "))
            labels.append(line.mid(8));
    }
    return labels;
}

} // namespace

class KeychainManagerTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(keychain.deleteAPIKey()); }

    KeychainManager keychain;
};

TEST_F(KeychainManagerTest, ReadingBeforeAnySaveGivesNoneAndDeletingThenSucceeds)
{
    EXPECT_EQ(keychain.getAPIKey(), std::nullopt);
    EXPECT_TRUE(keychain.deleteAPIKey());
}

TEST_F(KeychainManagerTest, KeysComeBackExactlyAsSaved)
{
    const QStringList keys {
        "sk-proj-abc123",
        "",
        "  sk-with-blanks\t\n",
        QString::fromUtf8("clé-ключ-鍵-🔑"),
        QString(QChar(0xFEFF)) + "after-a-byte-order-mark",
        QString(4000, 'x'),
    };
    for (const QString &key : keys) {
        ASSERT_TRUE(keychain.saveAPIKey(key)) << key.toStdString();
        EXPECT_EQ(keychain.getAPIKey(), std::optional<QString>(key));
        // Every call asks the service afresh: a second manager sees the same item.
        EXPECT_EQ(KeychainManager().getAPIKey(), std::optional<QString>(key));
    }
}

// Asked without reading the secret, yet it must agree with a read for every item QtKeychain
// finds: our own (binary) items and a text item another client stored under the same names.
TEST_F(KeychainManagerTest, HavingAKeyFollowsSavesDeletesAndItemsOfOtherClients)
{
    EXPECT_FALSE(keychain.hasAPIKey());
    ASSERT_TRUE(keychain.saveAPIKey(""));
    EXPECT_TRUE(keychain.hasAPIKey());
    ASSERT_TRUE(keychain.deleteAPIKey());
    EXPECT_FALSE(keychain.hasAPIKey());

    QProcess tool;
    tool.start("secret-tool",
               { "store", "--label=Brimlark", "user", KeychainManager::apiKeyAccount, "server",
                 KeychainManager::defaultService, "type", "plaintext" });
    tool.write("sk-from-secret-tool");
    tool.closeWriteChannel();
    ASSERT_TRUE(tool.waitForFinished(10000));
    ASSERT_EQ(tool.exitCode(), 0);
    EXPECT_EQ(keychain.getAPIKey(), std::optional<QString>("sk-from-secret-tool"));
    EXPECT_TRUE(keychain.hasAPIKey());
    // Another application's item is not ours.
    EXPECT_FALSE(KeychainManager("org.example.Other").hasAPIKey());
    ASSERT_TRUE(keychain.deleteAPIKey());
    EXPECT_FALSE(keychain.hasAPIKey());
}

TEST_F(KeychainManagerTest, SavingAgainReplacesTheOneItem)
{
    ASSERT_TRUE(keychain.saveAPIKey("first"));
    ASSERT_TRUE(keychain.saveAPIKey("second"));
    EXPECT_EQ(keychain.getAPIKey(), std::optional<QString>("second"));
    EXPECT_EQ(storedItemLabels().size(), 1) << storedItemLabels().join(", ").toStdString();
    ASSERT_TRUE(keychain.deleteAPIKey());
    EXPECT_EQ(keychain.getAPIKey(), std::nullopt);
    EXPECT_TRUE(storedItemLabels().isEmpty());
}

TEST_F(KeychainManagerTest, ItemIsInTheSecretServiceAndNowhereElse)
{
    const QString key = "sk-never-in-a-file-4b1d";
    ASSERT_TRUE(keychain.saveAPIKey(key));
    EXPECT_EQ(storedItemLabels().size(), 1);
    // No plain-text fallback: nothing under our home or settings folders holds the key.
    QProcess grep;
    grep.start("grep",
               { "-r", "-l", key, QDir::homePath(), qEnvironmentVariable("XDG_CONFIG_HOME"),
                 qEnvironmentVariable("XDG_DATA_HOME") });
    grep.waitForFinished(10000);
    // gnome-keyring keeps its own (encrypted) files under XDG_DATA_HOME; the key is not in
    // them as text either.
    EXPECT_EQ(grep.readAllStandardOutput(), QByteArray());
}

TEST_F(KeychainManagerTest, DataThatIsNotUtf8ReadsAsNone)
{
    const QList<QByteArray> invalid {
        QByteArray("sk-\xff"),
        QByteArray("\xc3"), // cut two-byte sequence
        QByteArray("\xc0\xaf"), // overlong "/"
        QByteArray("\xed\xa0\x80"), // a UTF-16 surrogate
        QByteArray("\xf4\x90\x80\x80"), // beyond U+10FFFF
    };
    for (const QByteArray &data : invalid) {
        ASSERT_TRUE(writeRawItem(data));
        EXPECT_EQ(keychain.getAPIKey(), std::nullopt) << data.toHex().toStdString();
    }
}

TEST_F(KeychainManagerTest, KeyThatHasNoUtf8FormIsNotSaved)
{
    ASSERT_TRUE(keychain.saveAPIKey("kept"));
    const QString loneSurrogate = QString("sk-") + QChar(0xD800);
    EXPECT_FALSE(keychain.saveAPIKey(loneSurrogate));
    // Refused before the store was touched.
    EXPECT_EQ(keychain.getAPIKey(), std::optional<QString>("kept"));
}
