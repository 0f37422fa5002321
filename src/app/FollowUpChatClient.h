#pragma once

#include "models/OpenAIRequest.h"
#include "network/ChatStreamHandlers.h"
#include "services/keyring/KeychainManager.h"

#include <QString>

class QObject;

#include <exception>
#include <functional>
#include <optional>

class OpenAIAPIService;

// What a follow-up question needs of the chat service and the key store. Bound to the real
// services in the program; tests may bind their own.
struct FollowUpChatClient
{
    std::function<QString()> model;
    // Reads the stored key and hands the read to the handler later (queued), unless `context`
    // is gone by then; as KeychainManager::readAPIKey.
    std::function<void(QObject *context, KeychainManager::ReadHandler)> readAPIKey;
    // Streams the request (never cancelled) and reports as OpenAIAPIService::streamRequest.
    std::function<void(const OpenAIRequest &, const QString &apiKey, ChatStreamHandlers)>
        streamRequest;

    // The services must outlive the client.
    static FollowUpChatClient fromServices(OpenAIAPIService &service, KeychainManager &keychain);
};
