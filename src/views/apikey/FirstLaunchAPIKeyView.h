#pragma once

#include "views/apikey/TestResult.h"

#include <QUrl>
#include <QWidget>

#include <functional>

class APIKeyField;
class KeychainManager;
class LoadingIndicator;
class OpenAIAPIService;
class QLabel;
class QPushButton;
class TestResultRow;

// The welcome window's form: asks for the API key, tests it (the typed key stays stored
// whatever the outcome) and saves it. `setIsPresented(false)` is its way to say it is done.
class FirstLaunchAPIKeyView : public QWidget
{
    Q_OBJECT
public:
    static inline const QUrl apiKeysPage =
        QUrl(QStringLiteral("https://platform.openai.com/api-keys"));

    FirstLaunchAPIKeyView(KeychainManager &keychain, OpenAIAPIService &service,
                          std::function<void(bool)> setIsPresented, QWidget *parent = nullptr);

    APIKeyField *keyField() const { return m_keyField; }
    TestResultRow *resultRow() const { return m_resultRow; }
    QPushButton *testButton() const { return m_testButton; }
    QPushButton *saveButton() const { return m_saveButton; }
    QLabel *storeProblemLabel() const { return m_storeProblem; }
    bool isTesting() const { return m_isTesting; }

private:
    void testConnection();
    void save();
    void setStoreProblem(const QString &text);
    void updateButtons();

    KeychainManager &m_keychain;
    OpenAIAPIService &m_service;
    std::function<void(bool)> m_setIsPresented;
    APIKeyField *m_keyField;
    TestResultRow *m_resultRow;
    QLabel *m_storeProblem;
    QPushButton *m_testButton;
    QPushButton *m_saveButton;
    LoadingIndicator *m_spinner;
    bool m_isTesting = false;
};
