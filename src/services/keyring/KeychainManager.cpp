#include "services/keyring/KeychainManager.h"

#include "services/keyring/SecretServiceBus.h"
#include "utilities/Logging.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include <memory>

namespace {

using Problem = KeychainManager::Problem;

// Said once per process: every later call would fail for the same reason.
void reportUnreachableService(const QString &reason)
{
    static bool reported = false;
    if (reported)
        return;
    reported = true;
    qCWarning(lcKeyring).noquote()
        << QStringLiteral("Cannot use the system keyring (%1). A Secret Service such as "
                          "gnome-keyring must be running to store the API key.")
               .arg(reason);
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

// The key as the store keeps it: UTF-8 text. A QString can hold a lone surrogate, which has
// no UTF-8 form; the Secret Service client takes the text up to its first NUL.
std::optional<QByteArray> storableText(const QString &text)
{
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QByteArray data = encoder.encode(text);
    if (encoder.hasError() || data.contains('\0'))
        return std::nullopt;
    return data;
}

double seconds(std::chrono::milliseconds timeout)
{
    return std::chrono::duration<double>(timeout).count();
}

QString noAnswerReason(std::chrono::milliseconds timeout)
{
    return QStringLiteral("no answer within %1 seconds").arg(seconds(timeout));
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

enum class Outcome { success, notFound, failed, noAnswer };
struct JobResult
{
    Outcome outcome = Outcome::failed;
    QByteArray data;
    QString errorText;
};

JobResult resultOf(QKeychain::Job *job)
{
    if (job->error() == QKeychain::NoError) {
        const auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(job);
        return { Outcome::success, read ? read->binaryData() : QByteArray(), {} };
    }
    if (job->error() == QKeychain::EntryNotFound)
        return { Outcome::notFound, {}, {} };
    reportUnreachableService(job->errorString());
    return { Outcome::failed, {}, job->errorString() };
}

// What a read tells the user, from its job's result and the diagnosis of it.
KeychainManager::APIKeyRead readOf(const JobResult &result, Problem problem,
                                   std::chrono::milliseconds timeout)
{
    if (result.outcome == Outcome::success) {
        if (std::optional<QString> key = decodeStrictUtf8(result.data))
            return { std::move(key), {}, Problem::none };
        return { std::nullopt,
                 QCoreApplication::translate(
                     "KeychainManager",
                     "The API key stored in the system keyring is not valid text, so "
                     "Brimlark cannot use it. Set your API key again."),
                 Problem::failed };
    }
    switch (problem) {
    case Problem::none:
    case Problem::unstorableKey:
        return {};
    case Problem::keyringLocked:
        return { std::nullopt,
                 QCoreApplication::translate(
                     "KeychainManager",
                     "The system keyring is locked, so Brimlark cannot read your API "
                     "key. Unlock it (in the keyring's unlock prompt, in Passwords and "
                     "Keys or in KWalletManager) and try again."),
                 problem };
    case Problem::noAnswer:
        return { std::nullopt,
                 QCoreApplication::translate(
                     "KeychainManager",
                     "The system keyring did not answer within %1 seconds. Try again; "
                     "if it keeps happening, restart gnome-keyring or KWallet.")
                     .arg(seconds(timeout)),
                 problem };
    case Problem::noSecretService:
        return { std::nullopt,
                 QCoreApplication::translate(
                     "KeychainManager",
                     "No Secret Service is running, so Brimlark cannot read your API "
                     "key. Install and start gnome-keyring or KWallet (most desktops "
                     "start one at login), then try again."),
                 problem };
    case Problem::failed:
        break;
    }
    return { std::nullopt,
             QCoreApplication::translate(
                 "KeychainManager",
                 "The system keyring could not be read (%1). Try again; if it keeps "
                 "happening, restart gnome-keyring or KWallet.")
                 .arg(result.errorText),
             Problem::failed };
}

// Hands `result` to `done` on the next turn of the event loop, unless `context` is gone by then.
template<typename Result>
void deliverLater(const QPointer<QObject> &context, bool hasContext,
                  const std::function<void(const Result &)> &done, const Result &result)
{
    if (!done || (hasContext && !context))
        return;
    QObject *receiver = hasContext ? context.data() : QCoreApplication::instance();
    QMetaObject::invokeMethod(
        receiver, [done, result] { done(result); }, Qt::QueuedConnection);
}

// One call of the manager, from its first job to its answer: the jobs it runs, each with its
// timer, and the diagnosis after them. It deletes itself once it has answered.
class KeyringCall : public QObject
{
public:
    // Owned by the application, which deletes what is still under way when it ends.
    KeyringCall(const QString &service, std::chrono::milliseconds timeout, QObject *context)
        : QObject(QCoreApplication::instance())
        , m_service(service)
        , m_timeout(timeout)
        , m_context(context)
        , m_hasContext(context != nullptr)
    { }

    QString service() const { return m_service; }
    std::chrono::milliseconds timeout() const { return m_timeout; }

    // Starts `job`; `next` gets its result, or noAnswer once the timeout has passed, whichever
    // comes first, and only that one.
    void run(QKeychain::Job *job, std::function<void(const JobResult &)> next)
    {
        // The job outlives this call when the service does not answer in time; it deletes
        // itself once it finishes, and its result then goes nowhere.
        job->setAutoDelete(true);
        job->setInsecureFallback(false);
        job->setKey(QString::fromLatin1(KeychainManager::apiKeyAccount));
        auto *timer = new QTimer(this);
        timer->setSingleShot(true);
        auto answer = std::make_shared<QMetaObject::Connection>();
        *answer = connect(job, &QKeychain::Job::finished, this,
                          [timer, answer, next](QKeychain::Job *done) {
                              QObject::disconnect(*answer);
                              timer->stop();
                              timer->deleteLater();
                              next(resultOf(done));
                          });
        connect(timer, &QTimer::timeout, this, [this, timer, answer, next] {
            QObject::disconnect(*answer);
            timer->deleteLater();
            reportUnreachableService(noAnswerReason(m_timeout));
            next({ Outcome::noAnswer, {}, {} });
        });
        timer->start(m_timeout);
        // Some back ends finish inside start(): the timer is stopped again then.
        job->start();
    }

    // Asks the Secret Service itself, since QtKeychain reports a locked keyring as a missing
    // item and a missing service only in its error text.
    void diagnose(Outcome outcome, std::function<void(Problem)> next)
    {
        const auto lockedOr = [next](Problem otherwise) {
            return [next, otherwise](bool locked) {
                next(locked ? Problem::keyringLocked : otherwise);
            };
        };
        switch (outcome) {
        case Outcome::success:
            return next(Problem::none);
        case Outcome::notFound:
            return SecretServiceBus::isDefaultCollectionLocked(m_timeout, this,
                                                               lockedOr(Problem::none));
        case Outcome::noAnswer:
            // A locked keyring may be waiting for the user in its own unlock prompt.
            return SecretServiceBus::isDefaultCollectionLocked(m_timeout, this,
                                                               lockedOr(Problem::noAnswer));
        case Outcome::failed:
            break;
        }
        SecretServiceBus::isRunning(m_timeout, this, [this, next, lockedOr](bool running) {
            if (!running)
                return next(Problem::noSecretService);
            SecretServiceBus::isDefaultCollectionLocked(m_timeout, this, lockedOr(Problem::failed));
        });
    }

    // Runs `job`, diagnoses its outcome and hands both to `next`.
    void runAndDiagnose(QKeychain::Job *job, std::function<void(const JobResult &, Problem)> next)
    {
        run(job, [this, next](const JobResult &result) {
            diagnose(result.outcome, [result, next](Problem problem) { next(result, problem); });
        });
    }

    template<typename Result>
    void answer(const std::function<void(const Result &)> &done, const Result &result)
    {
        deliverLater(m_context, m_hasContext, done, result);
        deleteLater();
    }

private:
    QString m_service;
    std::chrono::milliseconds m_timeout;
    QPointer<QObject> m_context;
    bool m_hasContext;
};

} // namespace

KeychainManager::KeychainManager(const QString &service, std::chrono::milliseconds timeout)
    : m_service(service)
    , m_timeout(timeout)
{ }

BrimlarkError KeychainManager::APIKeyRead::missingKeyError() const
{
    return problem.isEmpty() ? BrimlarkError::noAPIKey() : BrimlarkError::keyUnavailable(problem);
}

std::optional<qsizetype> KeychainManager::storedSize(const QString &key)
{
    if (const std::optional<QByteArray> data = storableText(key))
        return data->size();
    return std::nullopt;
}

void KeychainManager::readAPIKey(QObject *context, ReadHandler done) const
{
    auto *call = new KeyringCall(m_service, m_timeout, context);
    call->runAndDiagnose(new QKeychain::ReadPasswordJob(m_service),
                         [call, done](const JobResult &result, Problem problem) {
                             call->answer(done, readOf(result, problem, call->timeout()));
                         });
}

void KeychainManager::hasAPIKey(QObject *context, PresenceHandler done) const
{
    using SecretServiceBus::ItemSearch;
    auto *call = new KeyringCall(m_service, m_timeout, context);
    // Of any of QtKeychain's types.
    SecretServiceBus::searchItems(
        itemAttributes(m_service), m_timeout, call, [call, done](const ItemSearch &search) {
            switch (search.outcome) {
            case ItemSearch::Outcome::answered:
                if (!search.unlocked.isEmpty() || search.locked.isEmpty())
                    return call->answer(done,
                                        KeyPresence { !search.unlocked.isEmpty(), Problem::none });
                break; // only behind a lock: the read's prompt may unlock it
            case ItemSearch::Outcome::noAnswer:
                reportUnreachableService(noAnswerReason(call->timeout()));
                return call->answer(done, KeyPresence { false, Problem::noAnswer });
            case ItemSearch::Outcome::failed:
                break; // the read tells why
            }
            call->runAndDiagnose(
                new QKeychain::ReadPasswordJob(call->service()),
                [call, done](const JobResult &result, Problem problem) {
                    const APIKeyRead read = readOf(result, problem, call->timeout());
                    call->answer(done, KeyPresence { read.key.has_value(), problem });
                });
        });
}

void KeychainManager::saveAPIKey(const QString &key, QObject *context, StoreHandler done) const
{
    const std::optional<QByteArray> data = storableText(key);
    if (!data || data->size() > maximumKeyBytes) {
        deliverLater(QPointer<QObject>(context), context != nullptr, done,
                     StoreResult { false, Problem::unstorableKey });
        return;
    }
    auto *call = new KeyringCall(m_service, m_timeout, context);
    // The old item goes first: writing over an item of another type (earlier versions stored
    // binary data) would leave two. A service that did not answer the delete will not answer
    // the write either.
    call->run(
        new QKeychain::DeletePasswordJob(m_service), [call, done, key](const JobResult &deleted) {
            if (deleted.outcome == Outcome::noAnswer) {
                call->diagnose(Outcome::noAnswer, [call, done](Problem problem) {
                    call->answer(done, StoreResult { false, problem });
                });
                return;
            }
            auto *job = new QKeychain::WritePasswordJob(call->service());
            // Text, so that secret-tool and the keyring's own manager show the key as it is.
            job->setTextData(key);
            call->runAndDiagnose(job, [call, done](const JobResult &result, Problem problem) {
                call->answer(done, StoreResult { result.outcome == Outcome::success, problem });
            });
        });
}

void KeychainManager::deleteAPIKey(QObject *context, StoreHandler done) const
{
    auto *call = new KeyringCall(m_service, m_timeout, context);
    call->run(new QKeychain::DeletePasswordJob(m_service), [call, done](const JobResult &result) {
        // Behind a lock the item may well be there still, whatever the job said: the keyring
        // reports nothing to delete there as deleted or as not found.
        const Outcome outcome =
            result.outcome == Outcome::success ? Outcome::notFound : result.outcome;
        call->diagnose(outcome, [call, done, outcome](Problem problem) {
            call->answer(
                done,
                StoreResult { outcome == Outcome::notFound && problem == Problem::none, problem });
        });
    });
}
