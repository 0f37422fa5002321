#pragma once

#include "views/apikey/APIKeyConnectionTest.h"
#include "views/apikey/APIKeyField.h"
#include "views/apikey/TestResultRow.h"

#include <QObject>

#include <functional>

class KeychainManager;
class LoadingIndicator;
class OpenAIAPIService;
class QLabel;
class QPushButton;

// What both API key dialogs share: the key field, the store-problem line under it, the result
// row, "Test Connection" with its spinner, and the dialog's save button, which follow the
// field's text. The dialogs lay these widgets out; the form runs the test, the saving and the
// removal, one job at a time: while one runs, its spinner turns and the buttons are disabled.
// A key longer than KeychainManager::maximumKeyBytes is refused with a line under the field
// before it reaches the store.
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
    // The line that says why the key could not be stored or removed; hidden when it could.
    QLabel *storeProblemLabel() const { return m_storeProblem; }
    QPushButton *testButton() const { return m_testButton; }
    LoadingIndicator *spinner() const { return m_spinner; }
    bool isTesting() const { return m_job == Job::testing; }
    // Whether a test, a save or a removal is under way.
    bool isBusy() const { return m_job != Job::none; }

    // Stores the typed key; `done` then gets whether it was stored, later (never inside the
    // call). When the key is refused or the keyring fails, says why under the field. Does
    // nothing (and calls nothing) while another job runs or the field is empty.
    void saveTypedKey(std::function<void(bool saved)> done);
    // Removes the stored key; once it is gone the form is cleared and `done` gets true. When
    // the keyring fails, says why under the field and `done` gets false. Does nothing while
    // another job runs.
    void removeStoredKey(std::function<void(bool removed)> done);
    // Empties the field and forgets the last result and store problem.
    void clear();
    // Says `text` on the line under the field (why the keyring could not be used); empty hides
    // the line.
    void setStoreProblem(const QString &text);

Q_SIGNALS:
    void testFinished();
    // A job started (true) or ended (false).
    void busyChanged(bool busy);

private:
    enum class Job { none, testing, saving, removing };

    void testConnection();
    // False, with the reason under the field, when the store would refuse the typed key.
    bool checkTypedKey();
    void setJob(Job job);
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
    Job m_job = Job::none;
};
