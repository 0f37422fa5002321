#include "views/apikey/APIKeyForm.h"

#include "services/keyring/KeychainManager.h"
#include "views/apikey/KeyringProblemText.h"
#include "views/popup/LoadingIndicator.h"
#include "views/widgets/DesktopStyle.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QLabel *newStoreProblemLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("storeProblem"));
    label->setFont(DesktopStyle::systemFont(11));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0xd7, 0x3a, 0x31));
    label->setPalette(palette);
    label->hide();
    return label;
}

} // namespace

APIKeyForm::APIKeyForm(KeychainManager &keychain, OpenAIAPIService &service, Options options,
                       QPushButton *saveButton, QWidget *dialog)
    : QObject(dialog)
    , m_keychain(keychain)
    , m_service(service)
    , m_previousKey(options.previousKey)
    , m_keyField(new APIKeyField(options.tooltips, dialog))
    , m_resultRow(new TestResultRow(options.failureFont, dialog))
    , m_storeProblem(newStoreProblemLabel(dialog))
    , m_testButton(new QPushButton(tr("&Test Connection"), dialog))
    , m_spinner(new LoadingIndicator(16, dialog))
    , m_saveButton(saveButton)
{
    m_spinner->hide();
    connect(m_keyField, &APIKeyField::textChanged, this, &APIKeyForm::updateButtons);
    connect(m_testButton, &QPushButton::clicked, this, &APIKeyForm::testConnection);
    updateButtons();
}

bool APIKeyForm::checkTypedKey()
{
    const QString problem = unstorableKeyText(m_keyField->text());
    setStoreProblem(problem);
    return problem.isEmpty();
}

void APIKeyForm::saveTypedKey(std::function<void(bool saved)> done)
{
    if (m_keyField->text().isEmpty() || isBusy())
        return;
    m_resultRow->setResult(std::nullopt);
    if (!checkTypedKey()) {
        if (done)
            QMetaObject::invokeMethod(
                this, [done] { done(false); }, Qt::QueuedConnection);
        return;
    }
    setJob(Job::saving);
    m_keychain.saveAPIKey(
        m_keyField->text(), this, [this, done](const KeychainManager::StoreResult &saved) {
            setJob(Job::none);
            setStoreProblem(saved.succeeded ? QString() : keyringProblemText(saved.problem));
            if (done)
                done(saved.succeeded);
        });
}

void APIKeyForm::removeStoredKey(std::function<void(bool removed)> done)
{
    if (isBusy())
        return;
    setJob(Job::removing);
    setStoreProblem({});
    m_keychain.deleteAPIKey(this, [this, done](const KeychainManager::StoreResult &removed) {
        setJob(Job::none);
        if (removed.succeeded)
            clear();
        else
            setStoreProblem(keyringProblemText(removed.problem));
        if (done)
            done(removed.succeeded);
    });
}

void APIKeyForm::clear()
{
    m_keyField->setText(QString());
    m_resultRow->setResult(std::nullopt);
    setStoreProblem({});
    updateButtons();
}

void APIKeyForm::testConnection()
{
    if (m_keyField->text().isEmpty() || isBusy())
        return;
    m_resultRow->setResult(std::nullopt);
    if (!checkTypedKey())
        return;
    setJob(Job::testing);
    auto *test = new APIKeyConnectionTest(m_keychain, m_service, m_previousKey);
    // The test outlives a closed dialog; the context drops its report then.
    connect(test, &APIKeyConnectionTest::finished, this,
            [this](const TestResult &result, const QString &storeProblem) {
                setJob(Job::none);
                m_resultRow->setResult(result);
                setStoreProblem(storeProblem);
                Q_EMIT testFinished();
            });
    test->start(m_keyField->text());
}

void APIKeyForm::setJob(Job job)
{
    if (job == m_job)
        return;
    m_job = job;
    m_spinner->setVisible(job != Job::none);
    // A job starts from a button that it disables: the focus goes back to the field, not on to
    // "Cancel", so that Return still presses the default button afterwards.
    if (job != Job::none && qobject_cast<QAbstractButton *>(QApplication::focusWidget())
        && m_keyField->window()->isAncestorOf(QApplication::focusWidget()))
        m_keyField->lineEdit()->setFocus();
    updateButtons();
    Q_EMIT busyChanged(job != Job::none);
}

void APIKeyForm::setStoreProblem(const QString &text)
{
    m_storeProblem->setText(text);
    m_storeProblem->setVisible(!text.isEmpty());
}

void APIKeyForm::updateButtons()
{
    const bool canStart = !m_keyField->text().isEmpty() && !isBusy();
    m_testButton->setEnabled(canStart);
    m_saveButton->setEnabled(canStart);
}
