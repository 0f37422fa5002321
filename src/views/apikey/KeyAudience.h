#pragma once

#include <QCoreApplication>
#include <QString>

class OpenAIAPIService;

// Whom the API key is for, as the key dialogs name it: OpenAI, or the chat service the settings
// choose instead, so that no text promises OpenAI to the user of another server.
class KeyAudience
{
    Q_DECLARE_TR_FUNCTIONS(KeyAudience)

public:
    explicit KeyAudience(const OpenAIAPIService &service);

    bool isOpenAI() const { return m_isOpenAI; }
    // The key sheet's title, and its heading: the same with the key field's access key.
    QString title() const;
    QString heading() const;
    // The key sheet's introduction.
    QString sheetIntroduction() const;
    // The welcome window's introduction.
    QString welcomeIntroduction() const;

private:
    // "the chat service at HOST", or the one in the settings when they cannot be used.
    QString otherService() const;

    bool m_isOpenAI;
    QString m_host;
};
