#include "services/UpdateManager.h"

#include "services/settings/PreferencesStore.h"
#include "utilities/Logging.h"

#include <QTimer>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

QString readFeedURL(const PreferencesStore &preferences, QUrl &url)
{
    const QString value =
        preferences.stringValue(UpdateManager::feedURLKey).value_or(QString()).trimmed();
    if (value.isEmpty()) {
        return UpdateManager::tr("No update feed is configured: set %1 in the settings file to "
                                 "check for updates.")
            .arg(UpdateManager::feedURLKey);
    }
    const QUrl candidate(value, QUrl::StrictMode);
    if (!candidate.isValid() || candidate.scheme().toLower() != QLatin1String("https")
        || candidate.host().isEmpty() || !candidate.userInfo().isEmpty()) {
        const QString problem = UpdateManager::tr("The setting %1 is not usable: it must be an "
                                                  "https:// address without a user name.")
                                    .arg(UpdateManager::feedURLKey);
        qCWarning(lcUpdates, "%ls", qUtf16Printable(problem));
        return problem;
    }
    url = candidate;
    return {};
}

} // namespace

UpdateManager::UpdateManager(PreferencesStore &preferences, const QString &currentVersion,
                             const QByteArray &extraCaCertificates, Clock clock, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_currentVersion(currentVersion)
    , m_extraCaCertificates(extraCaCertificates)
    , m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTimeUtc(); }))
    , m_scheduledCheck(new QTimer(this))
{
    m_problem = readFeedURL(preferences, m_feedURL);
    m_scheduledCheck->setSingleShot(true);
    connect(m_scheduledCheck, &QTimer::timeout, this, [this] { runCheck(false); });
}

UpdateManager::~UpdateManager() = default;

bool UpdateManager::isChecking() const
{
    return m_downloader && m_downloader->isRunning();
}

void UpdateManager::start()
{
    if (m_problem.isEmpty())
        scheduleNextCheck();
}

bool UpdateManager::canCheckForUpdates() const
{
    return m_problem.isEmpty() && !isChecking();
}

QString UpdateManager::unavailableReason() const
{
    if (!m_problem.isEmpty())
        return m_problem;
    return isChecking() ? UpdateManager::tr("A check for updates is running.") : QString();
}

void UpdateManager::checkForUpdates()
{
    if (canCheckForUpdates())
        runCheck(true);
}

std::chrono::milliseconds UpdateManager::timeUntilScheduledCheck() const
{
    const QDateTime now = m_clock();
    const QDateTime last = QDateTime::fromString(
        m_preferences.stringValue(lastCheckKey).value_or(QString()), Qt::ISODate);
    std::chrono::milliseconds wait = startDelay;
    // A last check "in the future" means the clock was set back: count it as just now.
    if (last.isValid())
        wait = std::max(wait,
                        checkInterval
                            - std::chrono::milliseconds(std::max<qint64>(0, last.msecsTo(now))));
    return std::min<std::chrono::milliseconds>(wait, checkInterval);
}

void UpdateManager::scheduleNextCheck()
{
    m_scheduledCheck->start(timeUntilScheduledCheck());
}

void UpdateManager::runCheck(bool userInitiated)
{
    if (!m_problem.isEmpty() || isChecking())
        return;
    // Counted when it starts: a feed that keeps failing is still asked only once a day.
    m_preferences.setData(lastCheckKey, m_clock().toUTC().toString(Qt::ISODate).toUtf8());
    qCDebug(lcUpdates, "Reading the update feed %ls", qUtf16Printable(m_feedURL.toDisplayString()));
    if (!m_downloader)
        m_downloader = std::make_unique<FeedDownloader>();
    m_downloader->download({ m_feedURL, m_extraCaCertificates, ReleaseFeed::maximumBytes, timeout },
                           [this, userInitiated](const FeedDownloader::Result &download) {
                               report(download, userInitiated);
                           });
}

void UpdateManager::report(const FeedDownloader::Result &download, bool userInitiated)
{
    UpdateCheckResult result;
    result.currentVersion = m_currentVersion;
    if (!download.error.isEmpty()) {
        result.error = download.error;
    } else {
        QString error;
        result.release = ReleaseFeed::parse(download.body, &error);
        const std::optional<VersionNumber> current = VersionNumber::parse(m_currentVersion);
        if (!result.release) {
            result.error = error;
        } else if (current && result.release->version > *current) {
            result.outcome = UpdateCheckResult::Outcome::updateAvailable;
        } else {
            result.outcome = UpdateCheckResult::Outcome::upToDate;
        }
    }
    qCDebug(lcUpdates, "The update check ended: %ls",
            qUtf16Printable(result.release ? QStringLiteral("The feed's newest version is %1.")
                                                 .arg(result.release->version.toString())
                                           : result.error));
    scheduleNextCheck();
    if (userInitiated || result.outcome == UpdateCheckResult::Outcome::updateAvailable)
        Q_EMIT checkFinished(result, userInitiated);
}
