#pragma once

#include "models/OpenAIRequest.h"
#include "services/KeychainManager.h"

#include <QString>

#include <exception>
#include <functional>
#include <optional>

class OpenAIAPIService;

// What a follow-up question needs of the chat service and the key store. Bound to the real
// services in the program; tests may bind their own.
struct FollowUpChatClient
{
    using UpdateHandler = std::function<void(const QString &answerSoFar)>;
    using FinishedHandler = std::function<void(std::exception_ptr error)>;

    std::function<QString()> model;
    std::function<KeychainManager::APIKeyRead()> readAPIKey;
    // Streams the request (never cancelled) and reports as OpenAIAPIService::streamRequest.
    std::function<void(const OpenAIRequest &, const QString &apiKey, UpdateHandler,
                       FinishedHandler)>
        streamRequest;

    // The services must outlive the client.
    static FollowUpChatClient fromServices(OpenAIAPIService &service, KeychainManager &keychain);
};
