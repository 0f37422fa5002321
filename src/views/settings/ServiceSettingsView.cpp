#include "views/settings/ServiceSettingsView.h"

#include "network/OpenAIAPIService.h"
#include "network/OpenAIEndpointConfiguration.h"
#include "services/settings/PreferencesStore.h"
#include "views/apikey/TestResultRow.h"
#include "views/popup/LoadingIndicator.h"
#include "views/settings/SettingsParts.h"
#include "views/widgets/DesktopStyle.h"
#include "views/widgets/Divider.h"
#include "views/widgets/MinimumSizeFollowsContent.h"
#include "views/widgets/ProminentButton.h"

#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace std::chrono_literals;

namespace {
// Far more than any URL or model name; a field is no place for a pasted document.
constexpr int maximumValueLength = 2048;
// Long enough for the next keystroke of someone typing a URL: each server is asked once.
constexpr auto modelListDelay = 500ms;

QString storedValue(const PreferencesStore &preferences, const QString &key)
{
    return preferences.stringValue(key).value_or(QString()).trimmed();
}
} // namespace

ServiceSettingsView::ServiceSettingsView(Services services, QWidget *parent)
    : QDialog(parent)
    , m_services(services)
    , m_modelsService(new OpenAIAPIService({}, services.keychain, this))
{
    setObjectName(QStringLiteral("ServiceSettingsView"));
    setWindowTitle(tr("Service"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *form = new QVBoxLayout;
    form->setContentsMargins(16, 16, 16, 16);
    form->setSpacing(6);
    QLabel *baseURLLabel = SettingsParts::sectionLabel(tr("Server &URL"), this);
    form->addWidget(baseURLLabel);
    m_baseURLField = new QLineEdit(
        storedValue(services.preferences, OpenAIEndpointConfiguration::baseURLKey), this);
    baseURLLabel->setBuddy(m_baseURLField);
    m_baseURLField->setObjectName(QStringLiteral("baseURLField"));
    m_baseURLField->setPlaceholderText(QStringLiteral("https://api.openai.com/v1"));
    m_baseURLField->setMaxLength(maximumValueLength);
    form->addWidget(m_baseURLField);
    m_baseURLProblem = SettingsParts::warningLabel(this);
    m_baseURLProblem->setObjectName(QStringLiteral("baseURLProblem"));
    QPalette red = m_baseURLProblem->palette();
    red.setColor(QPalette::WindowText, QColor(0xd7, 0x3a, 0x31));
    m_baseURLProblem->setPalette(red);
    form->addWidget(m_baseURLProblem);
    form->addSpacing(10);

    QLabel *modelLabel = SettingsParts::sectionLabel(tr("&Model"), this);
    form->addWidget(modelLabel);
    m_modelField = new QComboBox(this);
    modelLabel->setBuddy(m_modelField);
    m_modelField->setObjectName(QStringLiteral("modelField"));
    m_modelField->setEditable(true);
    m_modelField->setInsertPolicy(QComboBox::NoInsert);
    // A long model name must not widen the sheet.
    m_modelField->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_modelField->setMinimumContentsLength(20);
    m_modelField->setMaxVisibleItems(12);
    m_modelField->lineEdit()->setPlaceholderText(OpenAIEndpointConfiguration::defaultModel());
    m_modelField->lineEdit()->setMaxLength(maximumValueLength);
    m_modelField->setEditText(
        storedValue(services.preferences, OpenAIEndpointConfiguration::modelKey));
    // Completing inline would save a longer name than the one typed, unseen; a popup only offers.
    m_modelField->completer()->setCompletionMode(QCompleter::PopupCompletion);
    m_modelField->completer()->setFilterMode(Qt::MatchContains);
    form->addWidget(m_modelField);
    m_modelsProblem = SettingsParts::warningLabel(this);
    m_modelsProblem->setObjectName(QStringLiteral("modelsProblem"));
    // One line, cut to the sheet's width; the whole reason is in the tooltip.
    m_modelsProblem->setWordWrap(false);
    m_modelsProblem->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    form->addWidget(m_modelsProblem);
    auto *hint = SettingsParts::sectionLabel(
        tr("An empty field uses the default. The settings file keeps these as "
           "apiBaseURL and model."),
        this);
    hint->setFont(DesktopStyle::systemFont(11));
    hint->setWordWrap(true);
    form->addWidget(hint);
    form->addSpacing(10);

    auto *testRow = new QHBoxLayout;
    testRow->setSpacing(12);
    m_testButton = SettingsParts::smallButton(tr("&Test Connection"), this);
    m_testButton->setObjectName(QStringLiteral("testConnectionButton"));
    testRow->addWidget(m_testButton);
    m_spinner = new LoadingIndicator(16, this);
    m_spinner->hide();
    testRow->addWidget(m_spinner);
    testRow->addStretch();
    form->addLayout(testRow);
    m_resultRow = new TestResultRow(TestResultRow::FailureFont::caption, this);
    m_resultRow->setObjectName(QStringLiteral("testResult"));
    form->addWidget(m_resultRow);
    form->addStretch();
    layout->addLayout(form, 1);

    layout->addWidget(new Divider(this));
    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(16, 12, 16, 12);
    footer->addStretch();
    auto *cancelButton = SettingsParts::smallButton(tr("&Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    footer->addWidget(cancelButton);
    m_saveButton = new ProminentButton(tr("&Save"), this);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton->setDefault(true);
    footer->addWidget(m_saveButton);
    layout->addLayout(footer);
    resize(defaultSize);
    new MinimumSizeFollowsContent(*this, minimumWidth);

    connect(m_baseURLField, &QLineEdit::textChanged, this, [this] {
        updateProblems();
        followBaseURL();
    });
    connect(m_modelField, &QComboBox::editTextChanged, this, &ServiceSettingsView::updateProblems);
    connect(m_testButton, &QPushButton::clicked, this, &ServiceSettingsView::testConnection);
    connect(cancelButton, &QPushButton::clicked, this, &ServiceSettingsView::cancel);
    connect(m_saveButton, &QPushButton::clicked, this, &ServiceSettingsView::save);
    m_modelsDelay.setSingleShot(true);
    m_modelsDelay.setInterval(modelListDelay);
    connect(&m_modelsDelay, &QTimer::timeout, this, &ServiceSettingsView::listModels);
    updateProblems();
    // Lays the fields out now, so that a reason is cut to the width it will have.
    layout->activate();
    listModels();
}

ServiceSettingsView::~ServiceSettingsView()
{
    m_test.cancel();
    m_modelsRead.cancel();
}

QString ServiceSettingsView::baseURLProblem() const
{
    return m_baseURLProblem->text();
}

QString ServiceSettingsView::modelsProblem() const
{
    return m_modelsProblem->toolTip();
}

std::optional<TestResult> ServiceSettingsView::testResult() const
{
    return m_resultRow->result();
}

bool ServiceSettingsView::isTesting() const
{
    return m_spinner->isVisible();
}

void ServiceSettingsView::updateProblems()
{
    const QString problem = OpenAIEndpointConfiguration::problemWith(
        OpenAIEndpointConfiguration::baseURLKey, m_baseURLField->text());
    m_baseURLProblem->setText(problem);
    m_baseURLProblem->setVisible(!problem.isEmpty());
    m_saveButton->setEnabled(problem.isEmpty());
    // A result, or a test under way, is about the values as they were.
    m_test.cancel();
    m_resultRow->setResult(std::nullopt);
    m_testButton->setEnabled(problem.isEmpty() && !isTesting());
}

void ServiceSettingsView::followBaseURL()
{
    // Whatever is listed, or on its way, belongs to the server of before.
    cancelModelList();
    showModels({});
    if (baseURLProblem().isEmpty())
        m_modelsDelay.start();
    else
        m_modelsDelay.stop();
}

void ServiceSettingsView::listModels()
{
    cancelModelList();
    if (!baseURLProblem().isEmpty())
        return;
    // The URL as typed, the rest (trusted CAs) as stored; transfers under way keep theirs.
    m_modelsService->setConfiguration(OpenAIEndpointConfiguration::fromPreferences(
        m_services.preferences,
        { { OpenAIEndpointConfiguration::baseURLKey, m_baseURLField->text() } }));
    m_modelsRead = CancellationToken();
    m_isListingModels = true;
    m_modelsService->listModels(m_modelsRead, [this](const ModelListRequest::Result &result) {
        m_isListingModels = false;
        showModels(result);
    });
}

void ServiceSettingsView::cancelModelList()
{
    m_modelsDelay.stop();
    m_modelsRead.cancel();
    m_isListingModels = false;
}

void ServiceSettingsView::showModels(const ModelListRequest::Result &result)
{
    // A new list is no edit: the name in the field stays, listed by the server or not.
    const QSignalBlocker blocker(m_modelField);
    const QString text = m_modelField->currentText();
    const int cursor = m_modelField->lineEdit()->cursorPosition();
    m_modelField->clear();
    m_modelField->addItems(result.models);
    m_modelField->setCurrentIndex(m_modelField->findText(text));
    m_modelField->setEditText(text);
    m_modelField->lineEdit()->setCursorPosition(cursor);

    m_modelsProblem->setToolTip(result.error);
    m_modelsProblem->setText(m_modelsProblem->fontMetrics().elidedText(result.error, Qt::ElideRight,
                                                                       m_modelField->width()));
    m_modelsProblem->setVisible(!result.error.isEmpty());
}

bool ServiceSettingsView::save()
{
    if (!baseURLProblem().isEmpty())
        return false;
    const QString baseURL = m_baseURLField->text().trimmed();
    const QString model = m_modelField->currentText().trimmed();
    PreferencesStore &preferences = m_services.preferences;
    preferences.update([&] {
        preferences.setData(OpenAIEndpointConfiguration::baseURLKey, baseURL.toUtf8());
        preferences.setData(OpenAIEndpointConfiguration::modelKey, model.toUtf8());
    });
    m_services.chat.setConfiguration(OpenAIEndpointConfiguration::fromPreferences(preferences));
    if (onClose)
        onClose();
    return true;
}

void ServiceSettingsView::testConnection()
{
    if (isTesting() || !baseURLProblem().isEmpty())
        return;
    // The values as typed, the rest (trusted CAs) as stored; nothing is saved by a test.
    const OpenAIEndpointConfiguration configuration = OpenAIEndpointConfiguration::fromPreferences(
        m_services.preferences,
        { { OpenAIEndpointConfiguration::baseURLKey, m_baseURLField->text() },
          { OpenAIEndpointConfiguration::modelKey, m_modelField->currentText() } });
    m_testService = new OpenAIAPIService(configuration, m_services.keychain, this);
    m_resultRow->setResult(std::nullopt);
    m_spinner->show();
    // Disabled, the button would hand the focus on to "Cancel", and Return with it.
    if (m_testButton->hasFocus())
        m_baseURLField->setFocus();
    m_testButton->setEnabled(false);
    const QPointer<ServiceSettingsView> self(this);
    const QPointer<OpenAIAPIService> service = m_testService;
    m_test = CancellationToken();
    const CancellationToken test = m_test;
    service->testConnection(test, [self, service, test](bool accepted, std::exception_ptr error) {
        if (service)
            service->deleteLater();
        if (!self)
            return;
        self->m_spinner->hide();
        self->m_testButton->setEnabled(self->baseURLProblem().isEmpty());
        if (!test.isCancelled())
            self->m_resultRow->setResult(
                TestResult::fromConnectionTest(accepted, error, TestResult::NewKeyHint::shown));
    });
}

void ServiceSettingsView::cancel()
{
    if (onClose)
        onClose();
}

void ServiceSettingsView::reject()
{
    cancel();
}
