#include "views/apikey/APIKeyInputView.h"

#include "services/keyring/KeychainManager.h"
#include "views/apikey/APIKeyDialogParts.h"
#include "views/apikey/APIKeyForm.h"
#include "views/apikey/KeyAudience.h"
#include "views/popup/LoadingIndicator.h"
#include "views/widgets/DesktopStyle.h"
#include "views/widgets/MinimumSizeFollowsContent.h"
#include "views/widgets/ReadingOrder.h"
#include "views/widgets/TabOrder.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

APIKeyInputView::APIKeyInputView(KeychainManager &keychain, OpenAIAPIService &service,
                                 QWidget *parent)
    : QDialog(parent)
    , m_keychain(keychain)
    , m_saveButton(new QPushButton(tr("&Save"), this))
    , m_form(new APIKeyForm(keychain, service,
                            { .previousKey = APIKeyConnectionTest::PreviousKey::restoreOnFailure,
                              .tooltips = APIKeyField::Tooltips::shown,
                              .failureFont = TestResultRow::FailureFont::caption },
                            m_saveButton, this))
    , m_removeButton(new QPushButton(tr("&Remove Key"), this))
    , m_cancelButton(new QPushButton(tr("&Cancel"), this))
{
    const KeyAudience audience(service);
    setWindowTitle(audience.title());
    setObjectName(QStringLiteral("APIKeyInputView"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(20);
    layout->setContentsMargins(24, 24, 24, 24);

    // The heading names the field below it, and is its access key.
    auto *title = new QLabel(audience.heading(), this);
    title->setFont(DesktopStyle::systemFont(13, QFont::DemiBold));
    title->setAlignment(Qt::AlignCenter);
    title->setBuddy(m_form->keyField()->lineEdit());
    layout->addWidget(title);
    QLabel *introduction = APIKeyDialogParts::secondaryText(audience.sheetIntroduction(), 10, this);
    introduction->setObjectName(QStringLiteral("introduction"));
    layout->addWidget(introduction);
    layout->addWidget(m_form->keyField());
    layout->addWidget(m_form->storeProblemLabel());
    layout->addWidget(m_form->resultRow());

    auto *testRow = new QHBoxLayout;
    testRow->setSpacing(12);
    testRow->addStretch();
    testRow->addWidget(m_form->testButton());
    testRow->addWidget(m_form->spinner());
    testRow->addStretch();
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
    new MinimumSizeFollowsContent(*this, defaultWidth);

    // Return saves (or presses the button Tab has reached), Escape (QDialog's reject) cancels.
    m_saveButton->setDefault(true);
    TabOrder::chain({ m_form->keyField()->lineEdit(), m_form->keyField()->showHideButton(),
                      m_form->testButton(), m_removeButton, m_cancelButton, m_saveButton });
    // Screen readers too go by the rows, not by the order the form made its parts in.
    ReadingOrder::followLayout(*this);

    connect(m_form, &APIKeyForm::testFinished, this, &APIKeyInputView::updateRemoveButton);
    connect(m_saveButton, &QPushButton::clicked, this, &APIKeyInputView::save);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_removeButton, &QPushButton::clicked, this, &APIKeyInputView::removeKey);

    connect(m_form, &APIKeyForm::busyChanged, this, [this](bool busy) {
        m_removeButton->setEnabled(!busy);
        m_hasStartedJob = m_hasStartedJob || busy;
    });

    // The stored key fills the field once the keyring answers, unless the user has typed or
    // started something meanwhile; a keyring that cannot tell says so under the field.
    m_removeButton->hide();
    m_keychain.readAPIKey(m_form, [this](const KeychainManager::APIKeyRead &stored) {
        m_hasReadStoredKey = true;
        if (m_hasStartedJob)
            return;
        if (stored.key && m_form->keyField()->text().isEmpty())
            m_form->keyField()->setText(*stored.key);
        m_form->setStoreProblem(stored.problem);
        m_removeButton->setVisible(stored.key.has_value());
    });
    m_form->keyField()->lineEdit()->setFocus();
}

QSize APIKeyInputView::sizeHint() const
{
    // As wide as designed, whatever width the wrapped introduction would like.
    return { defaultWidth, layout()->totalHeightForWidth(defaultWidth) };
}

void APIKeyInputView::save()
{
    m_form->saveTypedKey([this](bool saved) {
        if (saved)
            accept();
    });
}

void APIKeyInputView::removeKey()
{
    m_form->removeStoredKey([this](bool removed) {
        if (removed)
            m_removeButton->hide();
    });
}

void APIKeyInputView::updateRemoveButton()
{
    m_keychain.hasAPIKey(m_form, [this](const KeychainManager::KeyPresence &presence) {
        m_removeButton->setVisible(presence.hasKey);
    });
}
