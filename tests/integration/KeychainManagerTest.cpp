#include "services/keyring/KeychainManager.h"
#include "support/QtPrinters.h"
#include "support/SyncKeychain.h"

#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <QtTest/QTest>
#include <qt6keychain/keychain.h>

#include <gtest/gtest.h>

namespace {

// Writes `data` under the manager's item directly as binary data, bypassing its encoding
// checks: as earlier versions stored every key.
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

// What secret-tool prints for `arguments` (`channels`: which of its outputs), with its exit
// code.
QByteArray secretTool(const QStringList &arguments,
                      QProcess::ProcessChannelMode channels = QProcess::SeparateChannels,
                      int *exitCode = nullptr)
{
    QProcess tool;
    tool.setProcessChannelMode(channels);
    tool.start("secret-tool", arguments);
    tool.waitForFinished(10000);
    if (exitCode)
        *exitCode = tool.exitCode();
    return tool.readAllStandardOutput();
}

// Our application's items as the keyring itself lists them, each with its attributes.
QString storedItems()
{
    return QString::fromUtf8(
        secretTool({ "search", "--all", "server", KeychainManager::defaultService },
                   QProcess::MergedChannels));
}

// The Secret Service items of our application, as the keyring itself lists them.
QStringList storedItemLabels()
{
    QStringList labels;
    for (const QString &line : storedItems().split('\n')) {
        if (line.startsWith("label = "))
            labels.append(line.mid(8));
    }
    return labels;
}

const QStringList lookupArguments { "lookup", "server", KeychainManager::defaultService, "user",
                                    KeychainManager::apiKeyAccount };

} // namespace

class KeychainManagerTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(SyncKeychain::remove(keychain)); }

    KeychainManager keychain;
};

TEST_F(KeychainManagerTest, ReadingBeforeAnySaveGivesNoneAndDeletingThenSucceeds)
{
    EXPECT_EQ(SyncKeychain::key(keychain), std::nullopt);
    EXPECT_TRUE(SyncKeychain::remove(keychain));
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
        ASSERT_TRUE(SyncKeychain::save(key, keychain)) << key.toStdString();
        EXPECT_EQ(SyncKeychain::key(keychain), std::optional<QString>(key));
        // Every call asks the service afresh: a second manager sees the same item.
        EXPECT_EQ(SyncKeychain::key(), std::optional<QString>(key));
    }
}

// Asked without reading the secret, yet it must agree with a read for every item QtKeychain
// finds: our own items and a text item another client stored under the same names.
TEST_F(KeychainManagerTest, HavingAKeyFollowsSavesDeletesAndItemsOfOtherClients)
{
    EXPECT_FALSE(SyncKeychain::has(keychain));
    ASSERT_TRUE(SyncKeychain::save("", keychain));
    EXPECT_TRUE(SyncKeychain::has(keychain));
    ASSERT_TRUE(SyncKeychain::remove(keychain));
    EXPECT_FALSE(SyncKeychain::has(keychain));

    QProcess tool;
    tool.start("secret-tool",
               { "store", "--label=Brimlark", "user", KeychainManager::apiKeyAccount, "server",
                 KeychainManager::defaultService, "type", "plaintext" });
    tool.write("sk-from-secret-tool");
    tool.closeWriteChannel();
    ASSERT_TRUE(tool.waitForFinished(10000));
    ASSERT_EQ(tool.exitCode(), 0);
    EXPECT_EQ(SyncKeychain::key(keychain), std::optional<QString>("sk-from-secret-tool"));
    EXPECT_TRUE(SyncKeychain::has(keychain));
    // Another application's item is not ours.
    EXPECT_FALSE(SyncKeychain::has(KeychainManager("org.example.Other")));
    ASSERT_TRUE(SyncKeychain::remove(keychain));
    EXPECT_FALSE(SyncKeychain::has(keychain));
}

TEST_F(KeychainManagerTest, SavingAgainReplacesTheOneItem)
{
    ASSERT_TRUE(SyncKeychain::save("first", keychain));
    ASSERT_TRUE(SyncKeychain::save("second", keychain));
    EXPECT_EQ(SyncKeychain::key(keychain), std::optional<QString>("second"));
    EXPECT_EQ(storedItemLabels().size(), 1) << storedItemLabels().join(", ").toStdString();
    ASSERT_TRUE(SyncKeychain::remove(keychain));
    EXPECT_EQ(SyncKeychain::key(keychain), std::nullopt);
    EXPECT_TRUE(storedItemLabels().isEmpty());
}

// The manual page promises that secret-tool prints the key; a binary item of an earlier
// version is still read (and prints as base64, as the page says) until the key is saved again.
TEST_F(KeychainManagerTest, SecretToolPrintsTheStoredKeyAndEarlierBinaryItemsStillWork)
{
    const QString key = QString::fromUtf8("sk-proj-Ab3_x-clé");
    ASSERT_TRUE(SyncKeychain::save(key, keychain));
    int exitCode = -1;
    EXPECT_EQ(QString::fromUtf8(secretTool(lookupArguments, QProcess::SeparateChannels, &exitCode)),
              key);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(storedItems().contains("attribute.type = plaintext")) << qPrintable(storedItems());

    ASSERT_TRUE(SyncKeychain::remove(keychain));
    ASSERT_TRUE(writeRawItem("sk-stored-by-an-earlier-version"));
    EXPECT_EQ(SyncKeychain::key(keychain),
              std::optional<QString>("sk-stored-by-an-earlier-version"));
    EXPECT_TRUE(SyncKeychain::has(keychain));
    EXPECT_EQ(QByteArray::fromBase64(secretTool(lookupArguments)),
              "sk-stored-by-an-earlier-version");

    // Saving replaces the binary item with one text item.
    ASSERT_TRUE(SyncKeychain::save("sk-saved-again", keychain));
    EXPECT_EQ(storedItemLabels().size(), 1) << storedItemLabels().join(", ").toStdString();
    EXPECT_EQ(secretTool(lookupArguments), "sk-saved-again");
    EXPECT_EQ(SyncKeychain::key(keychain), std::optional<QString>("sk-saved-again"));
}

TEST_F(KeychainManagerTest, ItemIsInTheSecretServiceAndNowhereElse)
{
    const QString key = "sk-never-in-a-file-4b1d";
    ASSERT_TRUE(SyncKeychain::save(key, keychain));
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
        const KeychainManager::APIKeyRead read = SyncKeychain::read(keychain);
        EXPECT_EQ(read.key, std::nullopt) << data.toHex().toStdString();
        // An item is there, so the user is not told to set up a key as if none were.
        EXPECT_FALSE(read.problem.isEmpty()) << data.toHex().toStdString();
    }
}

TEST_F(KeychainManagerTest, KeysWithoutAUtf8FormOrOverTheSizeLimitAreNotSaved)
{
    const QString limit(KeychainManager::maximumKeyBytes, 'x');
    ASSERT_TRUE(SyncKeychain::save(limit, keychain));
    EXPECT_EQ(SyncKeychain::key(keychain), std::optional<QString>(limit));
    ASSERT_TRUE(SyncKeychain::save("kept", keychain));
    const QStringList refused {
        QString("sk-") + QChar(0xD800), // a lone surrogate
        QString("sk-") + QChar(0) + "rest", // the keyring's text ends at a NUL
        limit + "x",
        // 2,049 characters, but 4,098 bytes of UTF-8.
        QString(KeychainManager::maximumKeyBytes / 2 + 1, QChar(0xE9)),
    };
    for (const QString &key : refused) {
        const KeychainManager::StoreResult saved = SyncKeychain::saveResult(key, keychain);
        EXPECT_FALSE(saved.succeeded) << key.size();
        EXPECT_EQ(saved.problem, KeychainManager::Problem::unstorableKey) << key.size();
    }
    // Refused before the store was touched.
    EXPECT_EQ(SyncKeychain::key(keychain), std::optional<QString>("kept"));
}

// Every answer comes later, on the event loop, never inside the call; an answer whose context
// is gone goes nowhere.
TEST_F(KeychainManagerTest, AnswersArriveQueuedAndOnlyToLiveContexts)
{
    QObject context;
    int answers = 0;
    keychain.saveAPIKey("sk-queued", &context,
                        [&](const KeychainManager::StoreResult &) { ++answers; });
    keychain.saveAPIKey(QString(KeychainManager::maximumKeyBytes + 1, 'x'), &context,
                        [&](const KeychainManager::StoreResult &) { ++answers; });
    keychain.readAPIKey(&context, [&](const KeychainManager::APIKeyRead &) { ++answers; });
    keychain.hasAPIKey(&context, [&](const KeychainManager::KeyPresence &) { ++answers; });
    EXPECT_EQ(answers, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return answers == 4; }, 20000));

    bool answeredGoneContext = false;
    auto *gone = new QObject;
    keychain.readAPIKey(gone,
                        [&](const KeychainManager::APIKeyRead &) { answeredGoneContext = true; });
    delete gone;
    EXPECT_EQ(SyncKeychain::key(keychain), std::optional<QString>("sk-queued"));
    QTest::qWait(100);
    EXPECT_FALSE(answeredGoneContext);
}
