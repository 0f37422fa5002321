#include "services/keyring/KeychainManager.h"

#include "services/keyring/SecretServiceBus.h"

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

QString noAnswerReason(std::chrono::milliseconds timeout)
{
    return QStringLiteral("no answer within %1 seconds")
        .arg(std::chrono::duration<double>(timeout).count());
}

// The attributes QtKeychain gives the item it keeps for `service`, whatever its data type.
SecretServiceBus::Attributes itemAttributes(const QString &service)
{
    SecretServiceBus::Attributes attributes {
        { QStringLiteral("user"), QString::fromLatin1(KeychainManager::apiKeyAccount) },
        { QStringLiteral("server"), service }
    };
    return attributes;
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
    QObject::connect(job, &QKeychain::Job::finished, &loop,
                     [&loop, result, finished](QKeychain::Job *done) {
                         *finished = true;
                         if (done->error() == QKeychain::NoError) {
                             result->outcome = Outcome::success;
                             if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(done))
                                 result->data = read->binaryData();
                         } else if (done->error() == QKeychain::EntryNotFound) {
                             result->outcome = Outcome::notFound;
                         } else {
                             result->outcome = Outcome::failed;
                             result->errorText = done->errorString();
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
        reportUnreachableService(noAnswerReason(m_timeout));
        const JobResult unanswered { Outcome::noAnswer, {}, {} };
        m_lastProblem = diagnose(unanswered);
        return unanswered;
    }
    m_lastProblem = diagnose(*result);
    return *result;
}

KeychainManager::JobResult KeychainManager::readKey() const
{
    return run(new QKeychain::ReadPasswordJob(m_service));
}

std::optional<QString> KeychainManager::getAPIKey() const
{
    const JobResult result = readKey();
    if (result.outcome != Outcome::success)
        return std::nullopt;
    return decodeStrictUtf8(result.data);
}

bool KeychainManager::hasAPIKey() const
{
    using SecretServiceBus::ItemSearch;
    // Of any of QtKeychain's types.
    const ItemSearch search = SecretServiceBus::searchItems(itemAttributes(m_service), m_timeout);
    switch (search.outcome) {
    case ItemSearch::Outcome::answered:
        if (!search.unlocked.isEmpty() || search.locked.isEmpty()) {
            m_lastProblem = Problem::none;
            return !search.unlocked.isEmpty();
        }
        break; // only behind a lock: the read's prompt may unlock it
    case ItemSearch::Outcome::noAnswer:
        reportUnreachableService(noAnswerReason(m_timeout));
        m_lastProblem = Problem::noAnswer;
        return false;
    case ItemSearch::Outcome::failed:
        break; // the read tells why
    }
    return getAPIKey().has_value();
}

BrimlarkError KeychainManager::APIKeyRead::missingKeyError() const
{
    return problem.isEmpty() ? BrimlarkError::noAPIKey() : BrimlarkError::keyUnavailable(problem);
}

KeychainManager::APIKeyRead KeychainManager::readAPIKey() const
{
    const JobResult result = readKey();
    if (result.outcome == Outcome::success)
        return { decodeStrictUtf8(result.data), {} };
    switch (m_lastProblem) {
    case Problem::none:
        return {};
    case Problem::keyringLocked:
        return { std::nullopt,
                 QStringLiteral("The system keyring is locked, so Brimlark cannot read your API "
                                "key. Unlock it (in the keyring's unlock prompt, in Passwords and "
                                "Keys or in KWalletManager) and try again.") };
    case Problem::noAnswer:
        return { std::nullopt,
                 QStringLiteral("The system keyring did not answer within %1 seconds. Try again; "
                                "if it keeps happening, restart gnome-keyring or KWallet.")
                     .arg(std::chrono::duration<double>(m_timeout).count()) };
    case Problem::noSecretService:
        return { std::nullopt,
                 QStringLiteral("No Secret Service is running, so Brimlark cannot read your API "
                                "key. Install and start gnome-keyring or KWallet (most desktops "
                                "start one at login), then try again.") };
    case Problem::failed:
        break;
    }
    return { std::nullopt,
             QStringLiteral("The system keyring could not be read (%1). Try again; if it keeps "
                            "happening, restart gnome-keyring or KWallet.")
                 .arg(result.errorText) };
}

KeychainManager::Problem KeychainManager::diagnose(const JobResult &result) const
{
    switch (result.outcome) {
    case Outcome::success:
        return Problem::none;
    case Outcome::notFound:
        return SecretServiceBus::isDefaultCollectionLocked(m_timeout) ? Problem::keyringLocked
                                                                      : Problem::none;
    case Outcome::noAnswer:
        // A locked keyring may be waiting for the user in its own unlock prompt.
        return SecretServiceBus::isDefaultCollectionLocked(m_timeout) ? Problem::keyringLocked
                                                                      : Problem::noAnswer;
    case Outcome::failed:
        break;
    }
    if (!SecretServiceBus::isRunning(m_timeout))
        return Problem::noSecretService;
    return SecretServiceBus::isDefaultCollectionLocked(m_timeout) ? Problem::keyringLocked
                                                                  : Problem::failed;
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
