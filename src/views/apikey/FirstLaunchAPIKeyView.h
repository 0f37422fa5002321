#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>

class APIKeyForm;
class KeychainManager;
class LaunchAtLoginCheckBox;
class LaunchAtLoginManager;
class OpenAIAPIService;
class QPushButton;

// The welcome window's form: asks for the API key, tests it (the typed key stays stored
// whatever the outcome) and saves it; says that Brimlark starts at login, with the switch for
// it. `setIsPresented(false)` is its way to say it is done, once the key is stored. Its texts
// name the server the settings choose, which need not be OpenAI's.
class FirstLaunchAPIKeyView : public QWidget
{
    Q_OBJECT
public:
    static inline const QUrl apiKeysPage =
        QUrl(QStringLiteral("https://platform.openai.com/api-keys"));

    struct Services
    {
        KeychainManager &keychain;
        OpenAIAPIService &service;
        LaunchAtLoginManager &launchAtLogin;
    };

    FirstLaunchAPIKeyView(Services services, std::function<void(bool)> setIsPresented,
                          QWidget *parent = nullptr);

    APIKeyForm *form() const { return m_form; }
    QPushButton *saveButton() const { return m_saveButton; }
    LaunchAtLoginCheckBox *launchAtLoginCheckBox() const { return m_launchAtLogin; }

private:
    void save();

    std::function<void(bool)> m_setIsPresented;
    QPushButton *m_saveButton;
    APIKeyForm *m_form;
    LaunchAtLoginCheckBox *m_launchAtLogin;
};
