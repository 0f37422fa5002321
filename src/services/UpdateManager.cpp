#include "services/UpdateManager.h"

#include "services/ExtraCaTrust.h"
#include "services/PreferencesStore.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace std::chrono_literals;

namespace {

enum class ReplyEnd { none, tooLarge, timedOut };

QString readFeedURL(const PreferencesStore &preferences, QUrl &url)
{
    const QString value =
        preferences.stringValue(UpdateManager::feedURLKey).value_or(QString()).trimmed();
    if (value.isEmpty()) {
        return QStringLiteral("No update feed is configured: set %1 in the settings file to "
                              "check for updates.")
            .arg(UpdateManager::feedURLKey);
    }
    const QUrl candidate(value, QUrl::StrictMode);
    if (!candidate.isValid() || candidate.scheme().toLower() != QLatin1String("https")
        || candidate.host().isEmpty() || !candidate.userInfo().isEmpty()) {
        const QString problem = QStringLiteral("The setting %1 is not usable: it must be an "
                                               "https:// address without a user name.")
                                    .arg(UpdateManager::feedURLKey);
        std::printf("%s\n", problem.toUtf8().constData());
        std::fflush(stdout);
        return problem;
    }
    url = candidate;
    return {};
}

} // namespace

UpdateManager::UpdateManager(PreferencesStore &preferences, const QString &currentVersion,
                             const QList<QSslCertificate> &extraCaCertificates, Clock clock,
                             QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_currentVersion(currentVersion)
    , m_extraCaCertificates(extraCaCertificates)
    , m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTimeUtc(); }))
    , m_network(new QNetworkAccessManager(this))
    , m_scheduledCheck(new QTimer(this))
{
    m_problem = readFeedURL(preferences, m_feedURL);
    m_scheduledCheck->setSingleShot(true);
    connect(m_scheduledCheck, &QTimer::timeout, this, [this] { runCheck(false); });
}

UpdateManager::~UpdateManager()
{
    if (m_reply)
        m_reply->abort();
}

void UpdateManager::start()
{
    if (m_problem.isEmpty())
        scheduleNextCheck();
}

bool UpdateManager::canCheckForUpdates() const
{
    return m_problem.isEmpty() && !m_reply;
}

QString UpdateManager::unavailableReason() const
{
    if (!m_problem.isEmpty())
        return m_problem;
    return m_reply ? QStringLiteral("A check for updates is running.") : QString();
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
    if (!m_problem.isEmpty() || m_reply)
        return;
    // Counted when it starts: a feed that keeps failing is still asked only once a day.
    m_preferences.setData(lastCheckKey, m_clock().toUTC().toString(Qt::ISODate).toUtf8());

    QNetworkRequest request(m_feedURL);
    // Redirects may move between https addresses, never to plain http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setTransferTimeout(int(timeout.count()));
    request.setRawHeader("Accept", "application/json");
    if (!m_extraCaCertificates.isEmpty())
        request.setSslConfiguration(tlsConfigurationTrusting(m_extraCaCertificates));
    QNetworkReply *reply = m_network->get(request);
    m_reply = reply;
    auto end = std::make_shared<ReplyEnd>(ReplyEnd::none);
    connect(reply, &QNetworkReply::readyRead, this, [reply, end] {
        if (reply->bytesAvailable() > ReleaseFeed::maximumBytes && *end == ReplyEnd::none) {
            *end = ReplyEnd::tooLarge;
            reply->abort();
        }
    });
    // The transfer timeout covers silence; this covers a feed that trickles forever.
    QTimer::singleShot(timeout, reply, [reply, end] {
        if (reply->isRunning() && *end == ReplyEnd::none) {
            *end = ReplyEnd::timedOut;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, end, userInitiated] {
        reply->deleteLater();
        m_reply.clear();
        UpdateCheckResult result;
        result.currentVersion = m_currentVersion;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (*end == ReplyEnd::tooLarge) {
            result.error = QStringLiteral("The update feed is larger than %1 KiB.")
                               .arg(ReleaseFeed::maximumBytes / 1024);
        } else if (*end == ReplyEnd::timedOut
                   || reply->error() == QNetworkReply::OperationCanceledError) {
            result.error = QStringLiteral("The update feed did not answer in time.");
        } else if (reply->error() != QNetworkReply::NoError && status == 0) {
            result.error = QStringLiteral("The update feed could not be reached: %1")
                               .arg(reply->errorString());
        } else if (status != 200) {
            result.error = QStringLiteral("The update feed answered HTTP %1.").arg(status);
        } else {
            QString error;
            result.release = ReleaseFeed::parse(reply->readAll(), &error);
            const std::optional<VersionNumber> current = VersionNumber::parse(m_currentVersion);
            if (!result.release) {
                result.error = error;
            } else if (current && result.release->version > *current) {
                result.outcome = UpdateCheckResult::Outcome::updateAvailable;
            } else {
                result.outcome = UpdateCheckResult::Outcome::upToDate;
            }
        }
        scheduleNextCheck();
        if (userInitiated || result.outcome == UpdateCheckResult::Outcome::updateAvailable)
            Q_EMIT checkFinished(result, userInitiated);
    });
}
