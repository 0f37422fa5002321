#include "services/UpdateManager.h"
#include "support/InMemoryPreferencesStore.h"
#include "support/StandInTest.h"
#include "views/update/UpdateCheckDialog.h"

#include <QAbstractButton>
#include <QFile>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

using namespace StandInScript;
using Outcome = UpdateCheckResult::Outcome;

// The update check against the HTTPS stand-in, which serves the feed.
class UpdateCheckTest : public StandInTest
{
protected:
    void SetUp() override
    {
        StandInTest::SetUp();
        if (HasFatalFailure())
            return;
        m_preferences.setStringValue(
            UpdateManager::feedURLKey,
            QStringLiteral("https://127.0.0.1:%1/brimlark/feed.json").arg(s_server->port()));
    }

    static QByteArray standInCA()
    {
        QFile file(s_server->caCertificatesPath());
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    // Runs a user-initiated check with the stand-in's CA trusted and waits for its result.
    UpdateCheckResult check(const QString &currentVersion = QStringLiteral("0.2.0"),
                            const QByteArray &extraCAs = standInCA())
    {
        UpdateManager manager(m_preferences, currentVersion, extraCAs);
        std::optional<UpdateCheckResult> finished;
        QObject::connect(&manager, &UpdateManager::checkFinished, &manager,
                         [&finished](const UpdateCheckResult &result, bool userInitiated) {
                             EXPECT_TRUE(userInitiated);
                             finished = result;
                         });
        manager.checkForUpdates();
        EXPECT_FALSE(manager.canCheckForUpdates()) << "no second check while one runs";
        EXPECT_TRUE(QTest::qWaitFor([&] { return finished.has_value(); }, 15000));
        EXPECT_TRUE(manager.canCheckForUpdates());
        return finished.value_or(UpdateCheckResult {});
    }

    InMemoryPreferencesStore m_preferences;
};

TEST_F(UpdateCheckTest, ANewerReleaseIsOfferedWithItsDownloadPage)
{
    s_server->enqueue(json(200, R"({"version":"0.3.0","downloadPage":"https://example.org/dl"})"));
    const UpdateCheckResult result = check();
    ASSERT_EQ(result.outcome, Outcome::updateAvailable) << qPrintable(result.error);
    EXPECT_EQ(result.release->version.toString(), QStringLiteral("0.3.0"));
    const QJsonArray requests = s_server->requests();
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_EQ(requests.last()["method"], "GET");
    EXPECT_EQ(requests.last()["path"], "/brimlark/feed.json");
    EXPECT_TRUE(m_preferences.stringValue(UpdateManager::lastCheckKey).has_value());

    const UpdateCheckDialog dialog(result);
    ASSERT_NE(dialog.downloadButton(), nullptr);
    EXPECT_EQ(dialog.downloadButton()->text(), QStringLiteral("Open Download Page"));
    EXPECT_TRUE(dialog.informativeText().contains(QLatin1String("0.3.0")));
}

TEST_F(UpdateCheckTest, TheSameOrAnOlderReleaseMeansUpToDate)
{
    for (const char *feedVersion : { "0.2.0", "0.2", "0.1.9", "0.2.0-rc.1" }) {
        s_server->enqueue(json(200,
                               QByteArray(R"({"version":")") + feedVersion
                                   + R"(","downloadPage":"https://example.org/dl"})"));
        const UpdateCheckResult result = check();
        EXPECT_EQ(result.outcome, Outcome::upToDate) << feedVersion;
        EXPECT_EQ(UpdateCheckDialog(result).downloadButton(), nullptr);
    }
}

TEST_F(UpdateCheckTest, FailuresSayWhatWentWrong)
{
    struct Case
    {
        QJsonObject script;
        const char *errorPart;
    };
    const QList<Case> cases {
        { json(500, "{}"), "HTTP 500" },
        { json(200, "<html>not a feed</html>"), "not a JSON object" },
        { json(200, R"({"version":"9","downloadPage":"ftp://example.org/x"})"), "download page" },
        { json(200, QByteArray(ReleaseFeed::maximumBytes + 4096, ' ')), "larger than" },
        { { { "status", 200 }, { "framing", "close" }, { "steps", QJsonArray { disconnect() } } },
          "not a JSON object" },
    };
    for (const Case &c : cases) {
        s_server->enqueue(c.script);
        const UpdateCheckResult result = check();
        EXPECT_EQ(result.outcome, Outcome::failed) << c.errorPart;
        EXPECT_TRUE(result.error.contains(QLatin1String(c.errorPart))) << qPrintable(result.error);
    }
}

TEST_F(UpdateCheckTest, AnUntrustedCertificateFailsTheCheck)
{
    s_server->enqueue(json(200, R"({"version":"9.0","downloadPage":"https://example.org/dl"})"));
    const UpdateCheckResult result = check(QStringLiteral("0.2.0"), {});
    EXPECT_EQ(result.outcome, Outcome::failed);
    EXPECT_TRUE(result.error.contains(QLatin1String("could not be reached")))
        << qPrintable(result.error);
    s_server->clearScripts();
}

} // namespace
