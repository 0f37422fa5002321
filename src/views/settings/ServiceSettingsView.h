#pragma once

#include "network/ModelListRequest.h"
#include "utilities/Cancellation.h"
#include "views/apikey/TestResult.h"
#include "views/widgets/CardBackdrop.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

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
// again once the URL has stopped changing; any other name can still be typed.
class ServiceSettingsView : public QWidget
{
    Q_OBJECT
public:
    struct Services
    {
        PreferencesStore &preferences;
        OpenAIAPIService &chat;
        KeychainManager &keychain;
    };

    static constexpr QSize viewSize { 440, 360 };
    static constexpr qreal cornerRadius = 12;

    ServiceSettingsView(Services services, CardBackdrop::Kind backdrop, QWidget *parent = nullptr);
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

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void updateProblems();
    // Forgets the list of the URL before and asks anew once the typing has paused.
    void followBaseURL();
    void listModels();
    void cancelModelList();
    void showModels(const ModelListRequest::Result &result);
    void close();

    Services m_services;
    CardBackdrop m_backdrop;
    CancellationToken m_test;
    QWidget *m_header = nullptr;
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
