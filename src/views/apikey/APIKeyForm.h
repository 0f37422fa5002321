#pragma once

#include "views/apikey/APIKeyConnectionTest.h"
#include "views/apikey/APIKeyField.h"
#include "views/apikey/TestResultRow.h"

#include <QObject>

class KeychainManager;
class LoadingIndicator;
class OpenAIAPIService;
class QLabel;
class QPushButton;

// What both API key dialogs share: the key field, the store-problem line under it, the result
// row, "Test Connection" with its spinner, and the dialog's save button, which follow the
// field's text. The dialogs lay these widgets out; the form runs the test and the saving.
class APIKeyForm : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        APIKeyConnectionTest::PreviousKey previousKey;
        APIKeyField::Tooltips tooltips;
        TestResultRow::FailureFont failureFont;
    };

    // The widgets are children of `dialog`; `saveButton` is the dialog's own.
    APIKeyForm(KeychainManager &keychain, OpenAIAPIService &service, Options options,
               QPushButton *saveButton, QWidget *dialog);

    APIKeyField *keyField() const { return m_keyField; }
    TestResultRow *resultRow() const { return m_resultRow; }
    // The line that says why the keyring could not store the key; hidden when it could.
    QLabel *storeProblemLabel() const { return m_storeProblem; }
    QPushButton *testButton() const { return m_testButton; }
    LoadingIndicator *spinner() const { return m_spinner; }
    bool isTesting() const { return m_isTesting; }

    // Stores the typed key; when the keyring refuses, says why under the field.
    bool saveTypedKey();
    // Empties the field and forgets the last result and store problem.
    void clear();

Q_SIGNALS:
    void testFinished();

private:
    void testConnection();
    void setStoreProblem(const QString &text);
    void updateButtons();

    KeychainManager &m_keychain;
    OpenAIAPIService &m_service;
    APIKeyConnectionTest::PreviousKey m_previousKey;
    APIKeyField *m_keyField;
    TestResultRow *m_resultRow;
    QLabel *m_storeProblem;
    QPushButton *m_testButton;
    LoadingIndicator *m_spinner;
    QPushButton *m_saveButton;
    bool m_isTesting = false;
};
