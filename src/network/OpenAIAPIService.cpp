#include "network/OpenAIAPIService.h"

#include "network/EndpointConfigurationError.h"
#include "services/keyring/KeychainManager.h"
#include "utilities/FailureMessage.h"

#include <QTimer>

#include <algorithm>
#include <stdexcept>

namespace {

// A line break in the key would end the header early and let the rest be read as headers of
// its own; other control characters (a tab apart) have no business in a header either.
bool isSafeHeaderValue(const QString &value)
{
    return std::none_of(value.begin(), value.end(), [](QChar c) {
        return (c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7f;
    });
}

} // namespace

OpenAIAPIService::OpenAIAPIService(OpenAIEndpointConfiguration configuration,
                                   KeychainManager &keychain, QObject *parent)
    : QObject(parent)
    , m_configuration(std::move(configuration))
    , m_keychain(keychain)
{ }

OpenAIAPIService::~OpenAIAPIService() = default;

void OpenAIAPIService::setConfiguration(OpenAIEndpointConfiguration configuration)
{
    m_configuration = std::move(configuration);
    if (m_transport)
        updateTransportEndpoint();
}

void OpenAIAPIService::updateTransportEndpoint()
{
    m_transport->setEndpoint({ m_configuration.chatCompletionsURL, m_configuration.modelsURL(),
                               m_configuration.idleTimeout, m_configuration.extraCaCertificates });
}

NetworkChatTransport &OpenAIAPIService::transport()
{
    if (!m_transport) {
        m_transport =
            std::make_unique<NetworkChatTransport>([this] { Q_EMIT connectionsReleased(); });
        updateTransportEndpoint();
    }
    return *m_transport;
}

void OpenAIAPIService::prepareForRequest()
{
    transport().prepareForRequest();
}

void OpenAIAPIService::releaseConnectionsWhenIdle(std::chrono::milliseconds idle)
{
    // Without a transport nothing is held.
    if (m_transport)
        m_transport->releaseConnectionsWhenIdle(idle);
}

void OpenAIAPIService::post(std::function<void()> call)
{
    QTimer::singleShot(0, this, std::move(call));
}

std::exception_ptr OpenAIAPIService::problemWith(const QString &apiKey) const
{
    if (!m_configuration.isUsable())
        return std::make_exception_ptr(EndpointConfigurationError(m_configuration.problem));
    if (!isSafeHeaderValue(apiKey)) {
        return std::make_exception_ptr(std::invalid_argument(
            tr("The API key contains a line break or another control character. Please enter it "
               "again in settings.")
                .toStdString()));
    }
    return nullptr;
}

bool OpenAIAPIService::isCustomServer() const
{
    return m_configuration.chatCompletionsURL
        != OpenAIEndpointConfiguration::defaultChatCompletionsURL();
}

void OpenAIAPIService::streamRequest(const OpenAIRequest &request, const QString &apiKey,
                                     const CancellationToken &token, ChatStreamHandlers handlers)
{
    std::exception_ptr error;
    if (token.isCancelled())
        error = std::make_exception_ptr(CancelledError());
    else
        error = problemWith(apiKey);
    if (!error)
        return transport().streamRequest(request, apiKey, isCustomServer(), token,
                                         std::move(handlers));
    post([onFinished = handlers.onFinished, error] { onFinished(error, AnswerEnd::complete); });
}

void OpenAIAPIService::testConnection(const CancellationToken &token,
                                      ConnectionTestHandler onFinished)
{
    if (token.isCancelled()) {
        post([onFinished] { onFinished(false, std::make_exception_ptr(CancelledError())); });
        return;
    }
    // The key store answers later, on the event loop: nothing waits for it meanwhile.
    m_keychain.readAPIKey(
        this, [this, token, onFinished](const KeychainManager::APIKeyRead &stored) {
            std::exception_ptr error;
            if (token.isCancelled())
                error = std::make_exception_ptr(CancelledError());
            else if (!stored.key)
                error = std::make_exception_ptr(stored.missingKeyError());
            else
                error = problemWith(*stored.key);
            if (!error) {
                const OpenAIRequest hello {
                    model(), { { QStringLiteral("user"), QStringLiteral("Hi") } }, 10, false
                };
                return transport().testConnection(hello, *stored.key, isCustomServer(), token,
                                                  onFinished);
            }
            onFinished(false, error);
        });
}

void OpenAIAPIService::listModels(const CancellationToken &token, ModelListHandler onFinished)
{
    // The TLS set-up is built on a worker while the key store answers.
    transport().prepareForRequest();
    m_keychain.readAPIKey(this,
                          [this, token, onFinished](const KeychainManager::APIKeyRead &stored) {
                              if (token.isCancelled())
                                  return;
                              // A local server needs no key, so asking without one is worth a try.
                              const QString apiKey = stored.key.value_or(QString());
                              if (const std::exception_ptr error = problemWith(apiKey))
                                  return onFinished({ {}, failureMessage(error) });
                              transport().listModels(apiKey, token, onFinished);
                          });
}
