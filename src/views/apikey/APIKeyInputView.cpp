#include "views/apikey/APIKeyInputView.h"

#include "services/KeychainManager.h"
#include "utilities/DesktopStyle.h"
#include "views/apikey/APIKeyConnectionTest.h"
#include "views/apikey/APIKeyDialogParts.h"
#include "views/apikey/APIKeyField.h"
#include "views/apikey/KeyringProblemText.h"
#include "views/apikey/TestResultRow.h"
#include "views/popup/LoadingIndicator.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

APIKeyInputView::APIKeyInputView(KeychainManager &keychain, OpenAIAPIService &service,
                                 QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_keychain(keychain)
    , m_service(service)
    , m_keyField(new APIKeyField(APIKeyField::Tooltips::shown, this))
    , m_resultRow(new TestResultRow(TestResultRow::FailureFont::caption, this))
    , m_storeProblem(APIKeyDialogParts::storeProblemLabel(this))
    , m_testButton(new QPushButton(QStringLiteral("Test Connection"), this))
    , m_spinner(new LoadingIndicator(16, this))
    , m_removeButton(new QPushButton(QStringLiteral("Remove Key"), this))
    , m_cancelButton(new QPushButton(QStringLiteral("Cancel"), this))
    , m_saveButton(new QPushButton(QStringLiteral("Save"), this))
{
    setWindowTitle(QStringLiteral("OpenAI API Key"));
    setObjectName(QStringLiteral("APIKeyInputView"));
    setFixedWidth(400);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(20);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto *title = new QLabel(QStringLiteral("OpenAI API Key"), this);
    title->setFont(DesktopStyle::systemFont(13, QFont::DemiBold));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    layout->addWidget(APIKeyDialogParts::secondaryText(
        QStringLiteral("Enter your OpenAI API key to use Brimlark. Your key is stored securely "
                       "in your system keyring."),
        10, this));
    layout->addWidget(m_keyField);
    layout->addWidget(m_storeProblem);
    layout->addWidget(m_resultRow);

    auto *testRow = new QHBoxLayout;
    testRow->setSpacing(12);
    testRow->addStretch();
    testRow->addWidget(m_testButton);
    testRow->addWidget(m_spinner);
    testRow->addStretch();
    m_spinner->hide();
    layout->addLayout(testRow);

    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    layout->addWidget(divider);

    auto *buttons = new QHBoxLayout;
    QPalette red = m_removeButton->palette();
    red.setColor(QPalette::ButtonText, QColor(0xd7, 0x3a, 0x31));
    m_removeButton->setPalette(red);
    buttons->addWidget(m_removeButton);
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_saveButton);
    layout->addLayout(buttons);

    // Return saves, Escape (QDialog's reject) cancels.
    m_saveButton->setDefault(true);
    m_testButton->setAutoDefault(false);
    m_removeButton->setAutoDefault(false);
    m_cancelButton->setAutoDefault(false);

    connect(m_keyField, &APIKeyField::textChanged, this, &APIKeyInputView::updateButtons);
    connect(m_testButton, &QPushButton::clicked, this, &APIKeyInputView::testConnection);
    connect(m_saveButton, &QPushButton::clicked, this, &APIKeyInputView::save);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_removeButton, &QPushButton::clicked, this, &APIKeyInputView::removeKey);

    if (const std::optional<QString> stored = m_keychain.getAPIKey())
        m_keyField->setText(*stored);
    m_removeButton->setVisible(m_keychain.getAPIKey().has_value());
    updateButtons();
    m_keyField->lineEdit()->setFocus();
}

void APIKeyInputView::updateButtons()
{
    const bool hasText = !m_keyField->text().isEmpty();
    m_testButton->setEnabled(hasText && !m_isTesting);
    m_saveButton->setEnabled(hasText);
}

void APIKeyInputView::setStoreProblem(const QString &text)
{
    m_storeProblem->setText(text);
    m_storeProblem->setVisible(!text.isEmpty());
}

void APIKeyInputView::testConnection()
{
    if (m_keyField->text().isEmpty())
        return;
    m_isTesting = true;
    m_resultRow->setResult(std::nullopt);
    setStoreProblem({});
    m_spinner->show();
    updateButtons();
    auto *test = new APIKeyConnectionTest(m_keychain, m_service,
                                          APIKeyConnectionTest::PreviousKey::restoreOnFailure);
    const QPointer<APIKeyInputView> self(this);
    connect(test, &APIKeyConnectionTest::finished, this,
            [self](const TestResult &result, const QString &storeProblem) {
                if (!self)
                    return;
                self->m_isTesting = false;
                self->m_resultRow->setResult(result);
                self->setStoreProblem(storeProblem);
                self->m_spinner->hide();
                self->m_removeButton->setVisible(self->m_keychain.getAPIKey().has_value());
                self->updateButtons();
            });
    test->start(m_keyField->text());
}

void APIKeyInputView::save()
{
    if (m_keyField->text().isEmpty())
        return;
    if (m_keychain.saveAPIKey(m_keyField->text())) {
        accept();
        return;
    }
    setStoreProblem(keyringProblemText(m_keychain.lastProblem()));
}

void APIKeyInputView::removeKey()
{
    m_keychain.deleteAPIKey();
    m_keyField->setText(QString());
    m_resultRow->setResult(std::nullopt);
    setStoreProblem({});
    m_removeButton->setVisible(m_keychain.getAPIKey().has_value());
    updateButtons();
}
