#include "services/ReleaseFeed.h"
#include "services/UpdateManager.h"
#include "services/VersionNumber.h"
#include "support/InMemoryPreferencesStore.h"
#include "support/LoggedMessages.h"

#include <gtest/gtest.h>

#include <ostream>

void PrintTo(const VersionNumber &version, std::ostream *stream)
{
    *stream << version.toString().toStdString();
}

namespace {

using namespace std::chrono_literals;

TEST(UpdateFeedTest, VersionsCompareAsReleasesDo)
{
    struct Case
    {
        const char *older;
        const char *newer;
    };
    const QList<Case> ordered {
        { "0.1.0", "0.2.0" },
        { "0.9", "0.10" },
        { "1.9.9", "2" },
        { "1.0.0-rc.1", "1.0.0" },
        { "1.0.0-alpha", "1.0.0-alpha.1" },
        { "1.0.0-alpha.1", "1.0.0-alpha.beta" },
        { "1.0.0-beta.2", "1.0.0-beta.11" },
        { "1.0.0-beta", "1.0.0-rc.1" },
        { "v1.2.3", "1.2.4" },
        { "4294967", "4294968" },
    };
    for (const Case &c : ordered) {
        const auto older = VersionNumber::parse(QString::fromLatin1(c.older));
        const auto newer = VersionNumber::parse(QString::fromLatin1(c.newer));
        ASSERT_TRUE(older && newer) << c.older << " " << c.newer;
        EXPECT_LT(*older, *newer) << c.older << " < " << c.newer;
        EXPECT_GT(*newer, *older) << c.newer << " > " << c.older;
    }
    const QList<Case> equal { { "1.4", "1.4.0" }, { "1.4.0+build.7", "1.4" }, { "v2", "2.0.0.0" } };
    for (const Case &c : equal)
        EXPECT_EQ(*VersionNumber::parse(QString::fromLatin1(c.older)),
                  *VersionNumber::parse(QString::fromLatin1(c.newer)))
            << c.older << " == " << c.newer;

    for (const char *bad : { "", "1.", ".1", "1..2", "1.2.3.4.5", "one", "1.0-", "1.0-beta..1",
                             "1234567890", "1.0 ", "-1" })
        EXPECT_FALSE(VersionNumber::parse(QString::fromLatin1(bad)).has_value()) << bad;
}

TEST(UpdateFeedTest, TheFeedNamesAVersionAndAWebPage)
{
    QString error;
    const auto feed = ReleaseFeed::parse(
        R"({"version":"0.3.1","downloadPage":"https://example.org/brimlark/0.3.1","notes":"Faster.","extra":1})",
        &error);
    ASSERT_TRUE(feed.has_value()) << qPrintable(error);
    EXPECT_EQ(feed->version.toString(), QStringLiteral("0.3.1"));
    EXPECT_EQ(feed->downloadPage, QUrl(QStringLiteral("https://example.org/brimlark/0.3.1")));
    EXPECT_EQ(feed->notes, QStringLiteral("Faster."));

    struct Case
    {
        QByteArray feed;
        const char *errorPart;
    };
    const QList<Case> bad {
        { "", "not a JSON object" },
        { "[]", "not a JSON object" },
        { R"({"downloadPage":"https://example.org"})", "no valid version" },
        { R"({"version":3,"downloadPage":"https://example.org"})", "no valid version" },
        { R"({"version":"3.x","downloadPage":"https://example.org"})", "no valid version" },
        { R"({"version":"3"})", "download page" },
        { R"({"version":"3","downloadPage":"file:///etc/passwd"})", "download page" },
        { R"j({"version":"3","downloadPage":"javascript:alert(1)"})j", "download page" },
        { R"({"version":"3","downloadPage":"https://user:pw@example.org/"})", "download page" },
        { R"({"version":"3","downloadPage":"https:///nohost"})", "download page" },
        { R"({"version":"3","downloadPage":"https://example.org","notes":[1]})", "notes" },
        { QByteArray(ReleaseFeed::maximumBytes + 1, ' '), "larger than" },
    };
    for (const Case &c : bad) {
        QString message;
        EXPECT_FALSE(ReleaseFeed::parse(c.feed, &message).has_value()) << c.feed.left(60).data();
        EXPECT_TRUE(message.contains(QLatin1String(c.errorPart))) << qPrintable(message);
    }
    const auto longNotes =
        ReleaseFeed::parse(R"({"version":"3","downloadPage":"http://example.org","notes":")"
                           + QByteArray(10000, 'n') + "\"}");
    ASSERT_TRUE(longNotes.has_value());
    EXPECT_EQ(longNotes->notes.size(), ReleaseFeed::maximumNotesLength);
}

TEST(UpdateFeedTest, WithoutAnHttpsFeedNoCheckCanStartAndTheReasonIsGiven)
{
    struct Case
    {
        std::optional<QString> url;
        const char *reasonPart;
    };
    const QList<Case> cases {
        { std::nullopt, "No update feed is configured" },
        { QStringLiteral("   "), "No update feed is configured" },
        { QStringLiteral("http://example.org/feed.json"), "https://" },
        { QStringLiteral("ftp://example.org/feed.json"), "https://" },
        { QStringLiteral("https://me:secret@example.org/feed.json"), "https://" },
    };
    for (const Case &c : cases) {
        InMemoryPreferencesStore preferences;
        if (c.url)
            preferences.setStringValue(UpdateManager::feedURLKey, *c.url);
        const LoggedMessages logged;
        const UpdateManager manager(preferences, QStringLiteral("0.1.0"), {});
        EXPECT_FALSE(manager.canCheckForUpdates()) << qPrintable(c.url.value_or("unset"));
        EXPECT_TRUE(manager.unavailableReason().contains(QLatin1String(c.reasonPart)))
            << qPrintable(manager.unavailableReason());
        // A feed left unset is the usual case, not worth a line; a wrong one is.
        EXPECT_EQ(logged.texts("brimlark.updates"),
                  c.reasonPart == QLatin1String("https://")
                      ? QStringList { manager.unavailableReason() }
                      : QStringList())
            << qPrintable(c.url.value_or("unset"));
    }
    InMemoryPreferencesStore preferences;
    preferences.setStringValue(UpdateManager::feedURLKey,
                               QStringLiteral("https://example.org/feed.json"));
    const UpdateManager manager(preferences, QStringLiteral("0.1.0"), {});
    EXPECT_TRUE(manager.canCheckForUpdates());
    EXPECT_EQ(manager.unavailableReason(), QString());
}

TEST(UpdateFeedTest, TheScheduledCheckComesAtMostOnceADay)
{
    const QDateTime now =
        QDateTime::fromString(QStringLiteral("2026-03-10T12:00:00Z"), Qt::ISODate);
    struct Case
    {
        std::optional<QString> lastCheck;
        std::chrono::milliseconds expected;
    };
    const QList<Case> cases {
        { std::nullopt, UpdateManager::startDelay },
        { QStringLiteral("2026-03-10T10:00:00Z"), 22h },
        { QStringLiteral("2026-03-09T12:00:00Z"), UpdateManager::startDelay },
        { QStringLiteral("2026-01-01T00:00:00Z"), UpdateManager::startDelay },
        // The clock was set back: counted as a check just now.
        { QStringLiteral("2026-03-11T12:00:00Z"), 24h },
        { QStringLiteral("garbage"), UpdateManager::startDelay },
    };
    for (const Case &c : cases) {
        InMemoryPreferencesStore preferences;
        if (c.lastCheck)
            preferences.setStringValue(UpdateManager::lastCheckKey, *c.lastCheck);
        const UpdateManager manager(preferences, QStringLiteral("0.1.0"), {},
                                    [now] { return now; });
        EXPECT_EQ(manager.timeUntilScheduledCheck().count(), c.expected.count())
            << qPrintable(c.lastCheck.value_or("never"));
    }
}

} // namespace
