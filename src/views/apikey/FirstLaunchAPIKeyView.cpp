#include "views/apikey/FirstLaunchAPIKeyView.h"

#include "services/KeychainManager.h"
#include "utilities/BrimlarkColors.h"
#include "utilities/DesktopStyle.h"
#include "utilities/ProminentButton.h"
#include "views/apikey/APIKeyConnectionTest.h"
#include "views/apikey/APIKeyDialogParts.h"
#include "views/apikey/APIKeyField.h"
#include "views/apikey/KeyringProblemText.h"
#include "views/apikey/TestResultRow.h"
#include "views/popup/LoadingIndicator.h"
#include "views/popup/PopupSymbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

FirstLaunchAPIKeyView::FirstLaunchAPIKeyView(KeychainManager &keychain, OpenAIAPIService &service,
                                             std::function<void(bool)> setIsPresented,
                                             QWidget *parent)
    : QWidget(parent)
    , m_keychain(keychain)
    , m_service(service)
    , m_setIsPresented(std::move(setIsPresented))
    , m_keyField(new APIKeyField(APIKeyField::Tooltips::none, this))
    , m_resultRow(new TestResultRow(TestResultRow::FailureFont::row, this))
    , m_storeProblem(APIKeyDialogParts::storeProblemLabel(this))
    , m_testButton(new QPushButton(QStringLiteral("Test Connection"), this))
    , m_saveButton(new ProminentButton(QStringLiteral("Save & Continue"), this))
    , m_spinner(new LoadingIndicator(16, this))
{
    setFixedWidth(450);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(24);
    layout->setContentsMargins(32, 32, 32, 32);

    auto *symbol = new QLabel(this);
    symbol->setPixmap(
        popupSymbolIcon(QStringLiteral("character.book.closed.fill"), 48, brimlarkPurple())
            .pixmap(48, 48));
    layout->addWidget(symbol, 0, Qt::AlignHCenter);

    auto *title = new QLabel(QStringLiteral("Welcome to Brimlark"), this);
    title->setFont(DesktopStyle::systemFont(22, QFont::DemiBold));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    layout->addWidget(APIKeyDialogParts::secondaryText(
        QStringLiteral("To get started, enter your OpenAI API key. This key is stored securely "
                       "in your system keyring and is only used to communicate with the OpenAI "
                       "API."),
        13, this));

    auto *keyColumn = new QVBoxLayout;
    keyColumn->setSpacing(8);
    auto *keyLabel = new QLabel(QStringLiteral("API Key"), this);
    keyLabel->setFont(DesktopStyle::systemFont(12, QFont::Medium));
    keyColumn->addWidget(keyLabel);
    keyColumn->addWidget(m_keyField);
    keyColumn->addWidget(m_storeProblem);
    auto *link = new QLabel(this);
    link->setFont(DesktopStyle::systemFont(10));
    link->setTextFormat(Qt::RichText);
    link->setText(QStringLiteral("<a href=\"%1\">Get an API key from OpenAI</a>")
                      .arg(apiKeysPage.toString()));
    link->setOpenExternalLinks(true);
    keyColumn->addWidget(link);
    layout->addLayout(keyColumn);

    layout->addWidget(m_resultRow);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addStretch();
    buttons->addWidget(m_testButton);
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_spinner);
    buttons->addStretch();
    m_spinner->hide();
    layout->addLayout(buttons);
    layout->addStretch();

    connect(m_keyField, &APIKeyField::textChanged, this, &FirstLaunchAPIKeyView::updateButtons);
    connect(m_testButton, &QPushButton::clicked, this, &FirstLaunchAPIKeyView::testConnection);
    connect(m_saveButton, &QPushButton::clicked, this, &FirstLaunchAPIKeyView::save);
    updateButtons();
}

void FirstLaunchAPIKeyView::updateButtons()
{
    const bool hasText = !m_keyField->text().isEmpty();
    m_testButton->setEnabled(hasText && !m_isTesting);
    m_saveButton->setEnabled(hasText);
}

void FirstLaunchAPIKeyView::setStoreProblem(const QString &text)
{
    m_storeProblem->setText(text);
    m_storeProblem->setVisible(!text.isEmpty());
}

void FirstLaunchAPIKeyView::testConnection()
{
    if (m_keyField->text().isEmpty())
        return;
    m_isTesting = true;
    m_resultRow->setResult(std::nullopt);
    setStoreProblem({});
    m_spinner->show();
    updateButtons();
    auto *test =
        new APIKeyConnectionTest(m_keychain, m_service, APIKeyConnectionTest::PreviousKey::keep);
    const QPointer<FirstLaunchAPIKeyView> self(this);
    connect(test, &APIKeyConnectionTest::finished, this,
            [self](const TestResult &result, const QString &storeProblem) {
                if (!self)
                    return;
                self->m_isTesting = false;
                self->m_resultRow->setResult(result);
                self->setStoreProblem(storeProblem);
                self->m_spinner->hide();
                self->updateButtons();
            });
    test->start(m_keyField->text());
}

void FirstLaunchAPIKeyView::save()
{
    if (m_keyField->text().isEmpty())
        return;
    if (m_keychain.saveAPIKey(m_keyField->text())) {
        if (m_setIsPresented)
            m_setIsPresented(false);
        return;
    }
    setStoreProblem(keyringProblemText(m_keychain.lastProblem()));
}
