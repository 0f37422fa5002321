#include "views/apikey/FirstLaunchAPIKeyView.h"

#include "utilities/BrimlarkColors.h"
#include "views/apikey/APIKeyDialogParts.h"
#include "views/apikey/APIKeyForm.h"
#include "views/apikey/KeyAudience.h"
#include "views/apikey/LaunchAtLoginCheckBox.h"
#include "views/popup/LoadingIndicator.h"
#include "views/popup/PopupSymbols.h"
#include "views/widgets/DesktopStyle.h"
#include "views/widgets/ProminentButton.h"
#include "views/widgets/ReadingOrder.h"
#include "views/widgets/TabOrder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int formWidth = 450;
constexpr int minimumFormHeight = 400;
} // namespace

FirstLaunchAPIKeyView::FirstLaunchAPIKeyView(Services services,
                                             std::function<void(bool)> setIsPresented,
                                             QWidget *parent)
    : QWidget(parent)
    , m_setIsPresented(std::move(setIsPresented))
    , m_saveButton(new ProminentButton(tr("&Save && Continue"), this))
    , m_form(new APIKeyForm(services.keychain, services.service,
                            { .previousKey = APIKeyConnectionTest::PreviousKey::keep,
                              .tooltips = APIKeyField::Tooltips::none,
                              .failureFont = TestResultRow::FailureFont::row },
                            m_saveButton, this))
    , m_launchAtLogin(new LaunchAtLoginCheckBox(services.launchAtLogin, this))
{
    // As wide as designed; as tall as the rows need (a test's result adds some), never less.
    setFixedWidth(formWidth);
    setMinimumHeight(minimumFormHeight);
    const KeyAudience audience(services.service);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(24);
    layout->setContentsMargins(32, 32, 32, 32);

    auto *symbol = new QLabel(this);
    symbol->setPixmap(
        popupSymbolIcon(QStringLiteral("character.book.closed.fill"), 48, brimlarkPurple())
            .pixmap(48, 48));
    layout->addWidget(symbol, 0, Qt::AlignHCenter);

    auto *title = new QLabel(tr("Welcome to Brimlark"), this);
    title->setFont(DesktopStyle::systemFont(22, QFont::DemiBold));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    QLabel *introduction =
        APIKeyDialogParts::secondaryText(audience.welcomeIntroduction(), 13, this);
    introduction->setObjectName(QStringLiteral("introduction"));
    layout->addWidget(introduction);

    auto *keyColumn = new QVBoxLayout;
    keyColumn->setSpacing(8);
    auto *keyLabel = new QLabel(tr("&API Key"), this);
    keyLabel->setFont(DesktopStyle::systemFont(12, QFont::Medium));
    keyLabel->setBuddy(m_form->keyField()->lineEdit());
    keyColumn->addWidget(keyLabel);
    keyColumn->addWidget(m_form->keyField());
    keyColumn->addWidget(m_form->storeProblemLabel());
    // Only OpenAI's keys come from OpenAI's page.
    QPushButton *link = nullptr;
    if (audience.isOpenAI()) {
        link =
            APIKeyDialogParts::linkButton(tr("&Get an API key from OpenAI"), apiKeysPage, 10, this);
        link->setObjectName(QStringLiteral("apiKeysLink"));
        keyColumn->addWidget(link, 0, Qt::AlignLeft);
    }
    layout->addLayout(keyColumn);

    layout->addWidget(m_form->resultRow());
    layout->addWidget(m_launchAtLogin);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addStretch();
    buttons->addWidget(m_form->testButton());
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_form->spinner());
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addStretch();

    // Return saves; Tab and screen readers follow the rows as they stand, although Save was
    // made first.
    m_saveButton->setDefault(true);
    TabOrder::chain({ m_form->keyField()->lineEdit(), m_form->keyField()->showHideButton(), link,
                      m_launchAtLogin, m_form->testButton(), m_saveButton });
    ReadingOrder::followLayout(*this);
    connect(m_saveButton, &QPushButton::clicked, this, &FirstLaunchAPIKeyView::save);
}

void FirstLaunchAPIKeyView::save()
{
    m_form->saveTypedKey([this](bool saved) {
        if (saved && m_setIsPresented)
            m_setIsPresented(false);
    });
}
