#pragma once

#include "network/ModelListRequest.h"
#include "utilities/Cancellation.h"
#include "views/apikey/TestResult.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>

class KeychainManager;
class LoadingIndicator;
class OpenAIAPIService;
class PreferencesStore;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TestResultRow;

// The chat service the actions talk to: the server's URL and the model, with the same checks
// as the settings file gets, and a connection test of the values as typed. A value that cannot
// be used is shown with its reason and never saved; a saved value applies to the next request.
// The model field offers the models of the server as typed, asked for when the sheet opens and
// again once the URL has stopped changing; any other name can still be typed. A dialog over the
// actions window: Return saves, Escape cancels.
class ServiceSettingsView : public QDialog
{
    Q_OBJECT
public:
    struct Services
    {
        PreferencesStore &preferences;
        OpenAIAPIService &chat;
        KeychainManager &keychain;
    };

    static constexpr QSize defaultSize { 440, 320 };
    static constexpr int minimumWidth = 400;

    // `parent`: the window it is over.
    ServiceSettingsView(Services services, QWidget *parent = nullptr);
    ~ServiceSettingsView() override;

    // Called after "Save" has stored the values, and on "Cancel", the close button or Escape.
    std::function<void()> onClose;

    QString baseURLProblem() const;
    // Why the field lists none of the server's models; empty while asking or once it does.
    QString modelsProblem() const;
    bool isListingModels() const { return m_isListingModels; }
    std::optional<TestResult> testResult() const;
    bool isTesting() const;

    // Stores both values and applies them; false (nothing stored) while one cannot be used.
    bool save();
    void testConnection();

public Q_SLOTS:
    // Escape and the window manager's close.
    void reject() override;

private:
    void updateProblems();
    // Forgets the list of the URL before and asks anew once the typing has paused.
    void followBaseURL();
    void listModels();
    void cancelModelList();
    void showModels(const ModelListRequest::Result &result);
    void cancel();

    Services m_services;
    CancellationToken m_test;
    QLineEdit *m_baseURLField = nullptr;
    QLabel *m_baseURLProblem = nullptr;
    QComboBox *m_modelField = nullptr;
    QLabel *m_modelsProblem = nullptr;
    QPushButton *m_testButton = nullptr;
    LoadingIndicator *m_spinner = nullptr;
    TestResultRow *m_resultRow = nullptr;
    QPushButton *m_saveButton = nullptr;
    // The client of the test under way: the typed values, not the service's own.
    QPointer<OpenAIAPIService> m_testService;
    // Asks the server as typed for its models; a newer read cancels the one before.
    OpenAIAPIService *m_modelsService = nullptr;
    CancellationToken m_modelsRead;
    QTimer m_modelsDelay;
    bool m_isListingModels = false;
};
