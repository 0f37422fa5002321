#include "services/KeychainManager.h"

#include <QEventLoop>
#include <QStringDecoder>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include <cstdio>
#include <memory>

namespace {

// Printed once per process: every later call would fail for the same reason.
void reportUnreachableService(const QString &reason)
{
    static bool reported = false;
    if (reported)
        return;
    reported = true;
    std::printf("Cannot use the system keyring (%s). A Secret Service such as gnome-keyring "
                "must be running to store the API key.\n",
                reason.toUtf8().constData());
    std::fflush(stdout);
}

KeychainManager::Problem problemOf(const QKeychain::Job &job)
{
    switch (job.error()) {
    case QKeychain::NoBackendAvailable:
        return KeychainManager::Problem::noSecretService;
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        return KeychainManager::Problem::keyringLocked;
    default:
        break;
    }
    // Through libsecret, a bus without any Secret Service shows only in the D-Bus error text.
    const QString text = job.errorString();
    if (text.contains(QLatin1String("org.freedesktop.secrets"))
        || text.contains(QLatin1String("ServiceUnknown"))
        || text.contains(QLatin1String("not provided by any .service"))) {
        return KeychainManager::Problem::noSecretService;
    }
    if (text.contains(QLatin1String("locked"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("dismissed"), Qt::CaseInsensitive)) {
        return KeychainManager::Problem::keyringLocked;
    }
    return KeychainManager::Problem::failed;
}

std::optional<QString> decodeStrictUtf8(const QByteArray &data)
{
    // Keep a leading byte-order mark: the key is returned exactly as it was stored. Stateless:
    // a sequence cut at the end is an error, not something to wait for.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::ConvertInitialBom
                               | QStringConverter::Flag::Stateless);
    QString text = decoder.decode(data);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

KeychainManager::KeychainManager(const QString &service, std::chrono::milliseconds timeout)
    : m_service(service)
    , m_timeout(timeout)
{ }

KeychainManager::JobResult KeychainManager::run(QKeychain::Job *job) const
{
    // The job may outlive this call when the service does not answer in time; it deletes
    // itself once it finishes, and the result then goes nowhere.
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(QString::fromLatin1(apiKeyAccount));

    auto result = std::make_shared<JobResult>();
    auto finished = std::make_shared<bool>(false);
    QEventLoop loop;
    auto problem = std::make_shared<Problem>(Problem::none);
    QObject::connect(job, &QKeychain::Job::finished, &loop,
                     [&loop, result, finished, problem](QKeychain::Job *done) {
                         *finished = true;
                         if (done->error() == QKeychain::NoError) {
                             result->outcome = Outcome::success;
                             if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(done))
                                 result->data = read->binaryData();
                         } else if (done->error() == QKeychain::EntryNotFound) {
                             result->outcome = Outcome::notFound;
                         } else {
                             result->outcome = Outcome::failed;
                             *problem = problemOf(*done);
                             reportUnreachableService(done->errorString());
                         }
                         loop.quit();
                     });
    QTimer::singleShot(m_timeout, &loop, &QEventLoop::quit);
    job->start();
    // The job may finish inside start() on some back ends.
    if (!*finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!*finished) {
        reportUnreachableService(QStringLiteral("no answer within %1 seconds")
                                     .arg(std::chrono::duration<double>(m_timeout).count()));
        m_lastProblem = Problem::noAnswer;
        return { Outcome::noAnswer, {} };
    }
    m_lastProblem = *problem;
    return *result;
}

std::optional<QString> KeychainManager::getAPIKey() const
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    const JobResult result = run(job);
    if (result.outcome != Outcome::success)
        return std::nullopt;
    return decodeStrictUtf8(result.data);
}

bool KeychainManager::saveAPIKey(const QString &key) const
{
    // A QString can hold a lone surrogate, which has no UTF-8 form.
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QByteArray data = encoder.encode(key);
    if (encoder.hasError())
        return false;
    // The old item goes first: writing binary data over an item of another type would leave
    // two. A service that did not answer the delete will not answer the write either.
    if (run(new QKeychain::DeletePasswordJob(m_service)).outcome == Outcome::noAnswer)
        return false;
    auto *job = new QKeychain::WritePasswordJob(m_service);
    // Always binary: a text entry under the same key would become a second item.
    job->setBinaryData(data);
    return run(job).outcome == Outcome::success;
}

bool KeychainManager::deleteAPIKey() const
{
    const Outcome outcome = run(new QKeychain::DeletePasswordJob(m_service)).outcome;
    return outcome == Outcome::success || outcome == Outcome::notFound;
}
