#pragma once

#include "views/apikey/TestResult.h"

#include <QDialog>
#include <QPointer>

class APIKeyField;
class KeychainManager;
class LoadingIndicator;
class OpenAIAPIService;
class QLabel;
class QPushButton;
class TestResultRow;

// The API key sheet opened from the tray popover: shows the stored key masked, tests a typed
// key against the service (putting the previous key back when the test fails), saves it or
// removes it. "Cancel" (Escape) leaves the store as it is.
class APIKeyInputView : public QDialog
{
    Q_OBJECT
public:
    using TestResult = ::TestResult;

    APIKeyInputView(KeychainManager &keychain, OpenAIAPIService &service,
                    QWidget *parent = nullptr);

    APIKeyField *keyField() const { return m_keyField; }
    TestResultRow *resultRow() const { return m_resultRow; }
    QPushButton *testButton() const { return m_testButton; }
    QPushButton *saveButton() const { return m_saveButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QPushButton *removeButton() const { return m_removeButton; }
    // The line that says why the keyring could not store the key; hidden when it could.
    QLabel *storeProblemLabel() const { return m_storeProblem; }
    bool isTesting() const { return m_isTesting; }

private:
    void testConnection();
    void save();
    void removeKey();
    void setStoreProblem(const QString &text);
    void updateButtons();

    KeychainManager &m_keychain;
    OpenAIAPIService &m_service;
    APIKeyField *m_keyField;
    TestResultRow *m_resultRow;
    QLabel *m_storeProblem;
    QPushButton *m_testButton;
    LoadingIndicator *m_spinner;
    QPushButton *m_removeButton;
    QPushButton *m_cancelButton;
    QPushButton *m_saveButton;
    bool m_isTesting = false;
};
