#include "views/popup/ExplanationPopupView.h"

#include "views/markdown/StyledTextLabelAccessible.h"
#include "views/popup/ConversationView.h"
#include "views/popup/FollowUpSection.h"
#include "views/popup/PopupHeader.h"
#include "views/popup/PopupState.h"
#include "views/popup/PopupText.h"
#include "views/widgets/CardBackdrop.h"
#include "views/widgets/Divider.h"

#include <QPaintEvent>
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
    m_conversation->setBackgroundPainter(
        [this](QPainter &painter, const QWidget &widget, const QRect &rect) {
            paintCard(painter, widget, rect);
        });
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

const QImage &ExplanationPopupView::cardImage()
{
    const int headerBottom = m_header->geometry().bottom() + 1;
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_cardImage.size() != pixels || m_cardImage.devicePixelRatio() != ratio
        || m_cardImageHeaderBottom != headerBottom || m_cardImagePalette != palette().cacheKey()) {
        m_cardImage = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_cardImage.setDevicePixelRatio(ratio);
        m_cardImage.fill(Qt::transparent);
        QPainter painter(&m_cardImage);
        m_backdrop.paint(painter, *this, cardRect(), headerBottom);
        m_cardImageHeaderBottom = headerBottom;
        m_cardImagePalette = palette().cacheKey();
    }
    return m_cardImage;
}

void ExplanationPopupView::paintCard(QPainter &painter, const QWidget &widget, const QRect &rect)
{
    const QImage &image = cardImage();
    const qreal ratio = image.devicePixelRatio();
    const QRect source = rect.translated(widget.mapTo(this, QPoint()));
    painter.save();
    // What the card is, not blended over what the window held.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRectF(rect), image,
                      QRectF(QPointF(source.topLeft()) * ratio, QSizeF(source.size()) * ratio));
    painter.restore();
}

void ExplanationPopupView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    paintCard(painter, *this, event->rect());
}
