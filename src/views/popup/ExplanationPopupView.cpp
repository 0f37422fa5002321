#include "views/popup/ExplanationPopupView.h"

#include "views/markdown/StyledTextLabelAccessible.h"
#include "views/popup/ConversationView.h"
#include "views/popup/FollowUpSection.h"
#include "views/popup/PopupHeader.h"
#include "views/popup/PopupState.h"
#include "views/popup/PopupText.h"
#include "views/widgets/CardBackdrop.h"
#include "views/widgets/Divider.h"

#include <QPainter>
#include <QVBoxLayout>

ExplanationPopupView::ExplanationPopupView(PopupState &state, std::function<void()> onDismiss,
                                           std::function<void(const QString &)> onSendFollowUp,
                                           Backdrop backdrop, ConversationView::Refresh refresh,
                                           QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_backdrop(backdrop, cornerRadius)
    , m_onDismiss(std::move(onDismiss))
    , m_onSendFollowUp(std::move(onSendFollowUp))
    , m_header(new PopupHeader(this))
    , m_conversation(new ConversationView(state, refresh, this))
    , m_followUp(new FollowUpSection(state, this))
{
    StyledTextLabelAccessible::install();
    if (backdrop == Backdrop::composited)
        setAttribute(Qt::WA_TranslucentBackground);
    setMinimumSize(QSize(300, 200).grownBy(cardMargins()));

    auto *layout = new QVBoxLayout(this);
    // One pixel inside the card so that no child covers its outline.
    layout->setContentsMargins(cardMargins() + QMargins(1, 1, 1, 1));
    layout->setSpacing(0);
    m_header->setObjectName(QStringLiteral("header"));
    layout->addWidget(m_header);
    layout->addWidget(new Divider(this));
    m_conversation->setObjectName(QStringLiteral("conversation"));
    layout->addWidget(m_conversation, 1);
    m_followUp->setObjectName(QStringLiteral("followUpSection"));
    layout->addWidget(m_followUp);
    // Reading order: the answer, then what to do with it, then leaving.
    setTabOrder(m_conversation, m_followUp->field());
    setTabOrder(m_followUp->copyButton(), m_header->closeButton());

    connect(m_header, &PopupHeader::closeRequested, this, [this] {
        if (m_onDismiss)
            m_onDismiss();
    });
    connect(m_followUp, &FollowUpSection::followUpRequested, this, [this](const QString &text) {
        if (m_onSendFollowUp)
            m_onSendFollowUp(text);
    });
    connect(m_followUp, &FollowUpSection::replaceSelectionRequested, this,
            &ExplanationPopupView::replaceSelectionRequested);
    connect(&m_state, &PopupState::originalTextChanged, this,
            [this] { m_header->setText(truncatedOriginalText()); });
    connect(&m_state, &PopupState::conversationHistoryChanged, this,
            &ExplanationPopupView::updateFollowUpVisibility);
    connect(&m_state, &PopupState::explanationChanged, this,
            &ExplanationPopupView::updateFollowUpVisibility);

    m_header->setText(truncatedOriginalText());
    updateFollowUpVisibility();
}

QMargins ExplanationPopupView::shadowMargins()
{
    return CardBackdrop::shadowMargins();
}

QMargins ExplanationPopupView::cardMargins() const
{
    return m_backdrop.kind() == Backdrop::composited ? shadowMargins() : QMargins();
}

QString ExplanationPopupView::truncatedOriginalText() const
{
    return ::truncatedOriginalText(m_state.originalText());
}

void ExplanationPopupView::takeFocus()
{
    QWidget *field = m_followUp->field();
    if (field->isVisible() && field->isEnabled())
        field->setFocus(Qt::ShortcutFocusReason);
    else
        m_conversation->setFocus(Qt::ShortcutFocusReason);
}

void ExplanationPopupView::updateFollowUpVisibility()
{
    // Follow-ups make sense once there is an answer to follow up on.
    m_followUp->setVisible(!m_state.conversationHistory().isEmpty()
                           || m_state.explanation().has_value());
}

QRect ExplanationPopupView::cardRect() const
{
    return rect().marginsRemoved(cardMargins());
}

void ExplanationPopupView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_backdrop.paint(painter, *this, cardRect(), m_header->geometry().bottom() + 1);
}
