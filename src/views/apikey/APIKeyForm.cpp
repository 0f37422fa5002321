#include "views/apikey/APIKeyForm.h"

#include "services/keyring/KeychainManager.h"
#include "views/apikey/KeyringProblemText.h"
#include "views/popup/LoadingIndicator.h"
#include "views/widgets/DesktopStyle.h"

#include <QLabel>
#include <QPushButton>

namespace {

QLabel *newStoreProblemLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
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
    , m_testButton(new QPushButton(QStringLiteral("Test Connection"), dialog))
    , m_spinner(new LoadingIndicator(16, dialog))
    , m_saveButton(saveButton)
{
    m_spinner->hide();
    connect(m_keyField, &APIKeyField::textChanged, this, &APIKeyForm::updateButtons);
    connect(m_testButton, &QPushButton::clicked, this, &APIKeyForm::testConnection);
    updateButtons();
}

bool APIKeyForm::saveTypedKey()
{
    if (m_keyField->text().isEmpty())
        return false;
    if (m_keychain.saveAPIKey(m_keyField->text()))
        return true;
    setStoreProblem(keyringProblemText(m_keychain.lastProblem()));
    return false;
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
    if (m_keyField->text().isEmpty())
        return;
    m_isTesting = true;
    m_resultRow->setResult(std::nullopt);
    setStoreProblem({});
    m_spinner->show();
    updateButtons();
    auto *test = new APIKeyConnectionTest(m_keychain, m_service, m_previousKey);
    // The test outlives a closed dialog; the context drops its report then.
    connect(test, &APIKeyConnectionTest::finished, this,
            [this](const TestResult &result, const QString &storeProblem) {
                m_isTesting = false;
                m_resultRow->setResult(result);
                setStoreProblem(storeProblem);
                m_spinner->hide();
                updateButtons();
                Q_EMIT testFinished();
            });
    test->start(m_keyField->text());
}

void APIKeyForm::setStoreProblem(const QString &text)
{
    m_storeProblem->setText(text);
    m_storeProblem->setVisible(!text.isEmpty());
}

void APIKeyForm::updateButtons()
{
    const bool hasText = !m_keyField->text().isEmpty();
    m_testButton->setEnabled(hasText && !m_isTesting);
    m_saveButton->setEnabled(hasText);
}
