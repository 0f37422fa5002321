#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>

class APIKeyForm;
class KeychainManager;
class OpenAIAPIService;
class QPushButton;

// The welcome window's form: asks for the API key, tests it (the typed key stays stored
// whatever the outcome) and saves it. `setIsPresented(false)` is its way to say it is done,
// once the key is stored.
class FirstLaunchAPIKeyView : public QWidget
{
    Q_OBJECT
public:
    static inline const QUrl apiKeysPage =
        QUrl(QStringLiteral("https://platform.openai.com/api-keys"));

    FirstLaunchAPIKeyView(KeychainManager &keychain, OpenAIAPIService &service,
                          std::function<void(bool)> setIsPresented, QWidget *parent = nullptr);

    APIKeyForm *form() const { return m_form; }
    QPushButton *saveButton() const { return m_saveButton; }

private:
    void save();

    std::function<void(bool)> m_setIsPresented;
    QPushButton *m_saveButton;
    APIKeyForm *m_form;
};
