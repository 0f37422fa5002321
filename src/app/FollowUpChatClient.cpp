#include "app/FollowUpChatClient.h"

#include "network/OpenAIAPIService.h"
#include "services/keyring/KeychainManager.h"
#include "utilities/Cancellation.h"

FollowUpChatClient FollowUpChatClient::fromServices(OpenAIAPIService &service,
                                                    KeychainManager &keychain)
{
    FollowUpChatClient client;
    client.model = [&service] { return service.model(); };
    client.readAPIKey = [&keychain](QObject *context, KeychainManager::ReadHandler done) {
        keychain.readAPIKey(context, std::move(done));
    };
    client.streamRequest = [&service](const OpenAIRequest &request, const QString &apiKey,
                                      ChatStreamHandlers handlers) {
        // A follow-up runs to its end, even when the popup is closed meanwhile.
        service.streamRequest(request, apiKey, CancellationToken(), std::move(handlers));
    };
    return client;
}
