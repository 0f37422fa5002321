#include "views/apikey/FirstLaunchAPIKeyView.h"

#include "utilities/BrimlarkColors.h"
#include "views/apikey/APIKeyDialogParts.h"
#include "views/apikey/APIKeyForm.h"
#include "views/popup/LoadingIndicator.h"
#include "views/popup/PopupSymbols.h"
#include "views/widgets/DesktopStyle.h"
#include "views/widgets/ProminentButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FirstLaunchAPIKeyView::FirstLaunchAPIKeyView(KeychainManager &keychain, OpenAIAPIService &service,
                                             std::function<void(bool)> setIsPresented,
                                             QWidget *parent)
    : QWidget(parent)
    , m_setIsPresented(std::move(setIsPresented))
    , m_saveButton(new ProminentButton(QStringLiteral("Save & Continue"), this))
    , m_form(new APIKeyForm(keychain, service,
                            { .previousKey = APIKeyConnectionTest::PreviousKey::keep,
                              .tooltips = APIKeyField::Tooltips::none,
                              .failureFont = TestResultRow::FailureFont::row },
                            m_saveButton, this))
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
    keyColumn->addWidget(m_form->keyField());
    keyColumn->addWidget(m_form->storeProblemLabel());
    auto *link = new QLabel(this);
    link->setFont(DesktopStyle::systemFont(10));
    link->setTextFormat(Qt::RichText);
    link->setText(QStringLiteral("<a href=\"%1\">Get an API key from OpenAI</a>")
                      .arg(apiKeysPage.toString()));
    link->setOpenExternalLinks(true);
    keyColumn->addWidget(link);
    layout->addLayout(keyColumn);

    layout->addWidget(m_form->resultRow());

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addStretch();
    buttons->addWidget(m_form->testButton());
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_form->spinner());
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addStretch();

    // Tab follows the buttons as they stand, although Save was made first.
    setTabOrder(m_form->testButton(), m_saveButton);
    connect(m_saveButton, &QPushButton::clicked, this, &FirstLaunchAPIKeyView::save);
}

void FirstLaunchAPIKeyView::save()
{
    m_form->saveTypedKey([this](bool saved) {
        if (saved && m_setIsPresented)
            m_setIsPresented(false);
    });
}
