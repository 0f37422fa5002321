#include "views/apikey/KeyAudience.h"

#include "network/OpenAIAPIService.h"
#include "views/widgets/DesktopStyle.h"

KeyAudience::KeyAudience(const OpenAIAPIService &service)
{
    const OpenAIEndpointConfiguration &configuration = service.configuration();
    // Settings that cannot be used still name another server: requests fail rather than go to
    // OpenAI.
    m_isOpenAI = configuration.isUsable()
        && configuration.chatCompletionsURL
            == OpenAIEndpointConfiguration::defaultChatCompletionsURL();
    if (configuration.isUsable()) {
        const QUrl &url = configuration.chatCompletionsURL;
        m_host =
            url.port() == -1 ? url.host() : QStringLiteral("%1:%2").arg(url.host()).arg(url.port());
    }
}

QString KeyAudience::title() const
{
    return DesktopStyle::withoutMnemonic(heading());
}

QString KeyAudience::heading() const
{
    return m_isOpenAI ? tr("OpenAI API &Key") : tr("API &Key");
}

QString KeyAudience::otherService() const
{
    return m_host.isEmpty() ? tr("the chat service set in your settings")
                            : tr("the chat service at %1").arg(m_host);
}

QString KeyAudience::sheetIntroduction() const
{
    if (m_isOpenAI)
        return tr("Enter your OpenAI API key to use Brimlark. Your key is stored "
                  "securely in your system keyring.");
    return tr("Enter the API key of %1 to use Brimlark. Your key is stored securely "
              "in your system keyring.")
        .arg(otherService());
}

QString KeyAudience::welcomeIntroduction() const
{
    if (m_isOpenAI)
        return tr("To get started, enter your OpenAI API key. This key is stored "
                  "securely in your system keyring and is only used to communicate "
                  "with the OpenAI API.");
    return tr("To get started, enter the API key of %1. This key is stored securely "
              "in your system keyring and is only sent to that service.")
        .arg(otherService());
}
