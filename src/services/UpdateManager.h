#pragma once

#include "network/FeedDownloader.h"
#include "services/UpdateCheckResult.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

class PreferencesStore;
class QTimer;

// Looks for a newer release in the update feed named by the setting "updateFeedURL" (https
// only; TLS verified as for the chat service, with its extra CAs,).
// Nothing is downloaded or run: a newer version is only offered with its download page. While a
// feed is configured, a scheduled check runs at most once a day (the time of the last check is
// kept in the setting "lastUpdateCheck").
class UpdateManager : public QObject
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    static inline const QString feedURLKey = QStringLiteral("updateFeedURL");
    static inline const QString lastCheckKey = QStringLiteral("lastUpdateCheck");
    static constexpr std::chrono::milliseconds checkInterval = std::chrono::hours(24);
    // A scheduled check that is due waits this long after the start.
    static constexpr std::chrono::milliseconds startDelay = std::chrono::minutes(1);
    static constexpr std::chrono::milliseconds timeout = std::chrono::seconds(30);

    // `extraCaCertificates`: PEM certificates trusted besides the system's CAs.
    UpdateManager(PreferencesStore &preferences, const QString &currentVersion,
                  const QByteArray &extraCaCertificates, Clock clock = {},
                  QObject *parent = nullptr);
    ~UpdateManager() override;

    // Arms the scheduled check (when a feed is configured).
    void start();
    // Whether a check can start now: a usable feed is configured and no check is running.
    bool canCheckForUpdates() const;
    // Why no check can start, for the menu entry's tooltip; empty when one can.
    QString unavailableReason() const;
    // A check the user asked for; its result is always reported.
    void checkForUpdates();

    // How long until the scheduled check, from the stored time of the last one.
    std::chrono::milliseconds timeUntilScheduledCheck() const;

Q_SIGNALS:
    // `userInitiated` false: a scheduled check, reported only when a newer version exists.
    void checkFinished(const UpdateCheckResult &result, bool userInitiated);

private:
    void runCheck(bool userInitiated);
    bool isChecking() const;
    void report(const FeedDownloader::Result &download, bool userInitiated);
    void scheduleNextCheck();

    PreferencesStore &m_preferences;
    QString m_currentVersion;
    QByteArray m_extraCaCertificates;
    Clock m_clock;
    QUrl m_feedURL;
    QString m_problem;
    QTimer *m_scheduledCheck;
    std::unique_ptr<FeedDownloader> m_downloader; // made for the first check
};
