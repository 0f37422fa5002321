#include "views/popup/FollowUpSection.h"

#include "views/widgets/DesktopStyle.h"
#include "views/widgets/RoundedBox.h"

#include "utilities/BrimlarkColors.h"
#include "views/popup/ActivatingTextField.h"
#include "views/popup/PopupState.h"
#include "views/popup/PopupStyle.h"
#include "views/popup/PopupSymbols.h"
#include "views/popup/PopupText.h"
#include "views/popup/ReplaceSelectionButton.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int sendSymbolSize = 22;
constexpr int copySymbolSize = 11;

} // namespace

FollowUpSection::FollowUpSection(PopupState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_fieldBox(new RoundedBox(6, &DesktopStyle::textBackground, this))
    , m_field(new ActivatingTextField(m_fieldBox))
    , m_sendButton(new QToolButton(this))
    , m_replaceButton(new ReplaceSelectionButton(state, this))
    , m_copyButton(new QPushButton(this))
{
    auto *outer = new QVBoxLayout(this);
    // The divider above the section is painted in paintEvent, inside this top margin.
    outer->setContentsMargins(16, 11, 16, 10);
    outer->setSpacing(8);

    auto *inputRow = new QHBoxLayout;
    inputRow->setSpacing(8);
    auto *fieldLayout = new QHBoxLayout(m_fieldBox);
    fieldLayout->setContentsMargins(10, 8, 10, 8);
    m_field->setObjectName(QStringLiteral("followUpField"));
    m_field->setPlaceholderText(tr("Ask a follow-up question..."));
    m_field->setAccessibleName(tr("Follow-up question"));
    m_field->setFont(DesktopStyle::systemFont(13));
    fieldLayout->addWidget(m_field);
    inputRow->addWidget(m_fieldBox, 1);

    m_sendButton->setObjectName(QStringLiteral("sendButton"));
    m_sendButton->setIconSize(QSize(sendSymbolSize, sendSymbolSize));
    m_sendButton->setFixedSize(sendSymbolSize, sendSymbolSize);
    // Tab reaches the buttons once the user has moved the keyboard into the popup; a click
    // leaves the focus where it was.
    m_sendButton->setFocusPolicy(Qt::TabFocus);
    m_sendButton->setAccessibleName(tr("Send"));
    m_sendButton->setToolTip(tr("Send (Return)"));
    m_sendButton->setCursor(Qt::ArrowCursor);
    m_sendButton->setStyleSheet(PopupStyle::symbolButtonStyleSheet(sendSymbolSize));
    inputRow->addWidget(m_sendButton, 0, Qt::AlignVCenter);
    outer->addLayout(inputRow);

    auto *copyRow = new QHBoxLayout;
    copyRow->addStretch();
    copyRow->addWidget(m_replaceButton);
    m_copyButton->setObjectName(QStringLiteral("copyButton"));
    m_copyButton->setFont(DesktopStyle::systemFont(11));
    m_copyButton->setIconSize(QSize(copySymbolSize, copySymbolSize));
    m_copyButton->setFocusPolicy(Qt::TabFocus);
    m_copyButton->setCursor(Qt::ArrowCursor);
    copyRow->addWidget(m_copyButton);
    outer->addLayout(copyRow);
    setTabOrder(m_field, m_sendButton);
    setTabOrder(m_sendButton, m_replaceButton);
    setTabOrder(m_replaceButton, m_copyButton);

    connect(m_field, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_followUpText = text;
        updateControls();
    });
    connect(m_field, &ActivatingTextField::submitted, this, &FollowUpSection::sendFollowUp);
    connect(m_sendButton, &QToolButton::clicked, this, &FollowUpSection::sendFollowUp);
    connect(m_copyButton, &QPushButton::clicked, this, &FollowUpSection::copyResult);
    connect(m_replaceButton, &ReplaceSelectionButton::replaceRequested, this,
            &FollowUpSection::replaceSelectionRequested);
    connect(&m_state, &PopupState::isLoadingChanged, this, &FollowUpSection::updateControls);
    updateControls();
}

QWidget *FollowUpSection::field() const
{
    return m_field;
}

QWidget *FollowUpSection::copyButton() const
{
    return m_copyButton;
}

void FollowUpSection::setFollowUpText(const QString &text)
{
    m_followUpText = text;
    updateControls();
}

void FollowUpSection::sendFollowUp()
{
    if (m_followUpText.isEmpty() || m_state.isLoading())
        return;
    // Sent exactly as typed: not trimmed, so a question of spaces only goes out too.
    const QString question = m_followUpText;
    setFollowUpText(QString());
    Q_EMIT followUpRequested(question);
}

void FollowUpSection::copyResult()
{
    QGuiApplication::clipboard()->setText(allContent(m_state.conversationHistory()));
    setCopied(true);
    // Each press posts its own reset, so a second press within the two seconds does not
    // prolong the indicator.
    QTimer::singleShot(m_copiedDuration, this, [this] { setCopied(false); });
}

void FollowUpSection::setCopied(bool copied)
{
    m_copied = copied;
    updateControls();
}

void FollowUpSection::updateControls()
{
    if (m_field->text() != m_followUpText)
        m_field->setText(m_followUpText);
    const bool loading = m_state.isLoading();
    m_field->setEnabled(!loading);

    const bool canSend = !m_followUpText.isEmpty() && !loading;
    m_sendButton->setEnabled(canSend);
    // Symbols are drawn only when their look changes, not on every streamed chunk.
    if (m_drawnLook != std::pair(canSend, m_copied)) {
        m_drawnLook = std::pair(canSend, m_copied);
        const QColor sendColor =
            canSend ? brimlarkPurple() : DesktopStyle::secondaryText(palette());
        const QPixmap send =
            popupSymbolIcon(QStringLiteral("arrow.up.circle.fill"), sendSymbolSize, sendColor)
                .pixmap(QSize(sendSymbolSize, sendSymbolSize), devicePixelRatioF());
        // The disabled look is our own colour, not the style's greyed-out icon.
        QIcon icon;
        for (const QIcon::Mode mode : { QIcon::Normal, QIcon::Disabled, QIcon::Active })
            icon.addPixmap(send, mode);
        m_sendButton->setIcon(icon);

        const QString copyLabel = m_copied ? tr("Copied!") : tr("Copy Result");
        m_copyButton->setText(copyLabel);
        m_copyButton->setIcon(
            popupSymbolIcon(m_copied ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"),
                            copySymbolSize, DesktopStyle::primaryText(palette())));
    }
}

void FollowUpSection::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor line = DesktopStyle::primaryText(palette());
    line.setAlphaF(0.12f);
    painter.fillRect(QRect(0, 0, width(), 1), line);
}
