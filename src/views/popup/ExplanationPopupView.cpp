#include "views/popup/ExplanationPopupView.h"

#include "utilities/DesktopStyle.h"
#include "views/popup/ConversationView.h"
#include "views/popup/FollowUpSection.h"
#include "views/popup/PopupHeader.h"
#include "views/popup/PopupState.h"
#include "views/popup/PopupStyle.h"
#include "views/popup/PopupText.h"
#include "views/popup/ShadowRenderer.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr int shadowBlurRadius = 16;
constexpr int shadowOffsetY = 8;
constexpr float shadowOpacity = 0.15f;
constexpr float materialOpacity = 0.95f;

class Divider : public QWidget
{
public:
    explicit Divider(QWidget *parent)
        : QWidget(parent)
    {
        setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QColor line = DesktopStyle::primaryText(palette());
        line.setAlphaF(0.12f);
        painter.fillRect(rect(), line);
    }
};

QPainterPath cardPath(const QRect &card)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(card), ExplanationPopupView::cornerRadius,
                        ExplanationPopupView::cornerRadius);
    return path;
}
} // namespace

ExplanationPopupView::ExplanationPopupView(PopupState &state, std::function<void()> onDismiss,
                                           std::function<void(const QString &)> onSendFollowUp,
                                           Backdrop backdrop, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_backdrop(backdrop)
    , m_onDismiss(std::move(onDismiss))
    , m_onSendFollowUp(std::move(onSendFollowUp))
    , m_header(new PopupHeader(this))
    , m_conversation(new ConversationView(state, this))
    , m_followUp(new FollowUpSection(state, this))
{
    if (m_backdrop == Backdrop::composited)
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

    connect(m_header, &PopupHeader::closeRequested, this, [this] {
        if (m_onDismiss)
            m_onDismiss();
    });
    connect(m_followUp, &FollowUpSection::followUpRequested, this, [this](const QString &text) {
        if (m_onSendFollowUp)
            m_onSendFollowUp(text);
    });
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
    return { shadowBlurRadius, shadowBlurRadius - shadowOffsetY, shadowBlurRadius,
             shadowBlurRadius + shadowOffsetY };
}

QMargins ExplanationPopupView::cardMargins() const
{
    return m_backdrop == Backdrop::composited ? shadowMargins() : QMargins();
}

QString ExplanationPopupView::truncatedOriginalText() const
{
    return ::truncatedOriginalText(m_state.originalText());
}

QString ExplanationPopupView::allContent() const
{
    return ::allContent(m_state.conversationHistory());
}

QString ExplanationPopupView::followUpText() const
{
    return m_followUp->followUpText();
}

void ExplanationPopupView::setFollowUpText(const QString &text)
{
    m_followUp->setFollowUpText(text);
}

bool ExplanationPopupView::isCopied() const
{
    return m_followUp->isCopied();
}

void ExplanationPopupView::sendFollowUp()
{
    m_followUp->sendFollowUp();
}

void ExplanationPopupView::copyResult()
{
    m_followUp->copyResult();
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

const QImage &ExplanationPopupView::shadowImage()
{
    const QSize size = cardRect().size();
    const QSize imageSize = size + QSize(2 * shadowBlurRadius, 2 * shadowBlurRadius);
    if (m_shadow.size() != imageSize) {
        m_shadow = renderBlurredRoundedRect(size, cornerRadius, shadowBlurRadius,
                                            QColor::fromRgbF(0, 0, 0, shadowOpacity));
    }
    return m_shadow;
}

void ExplanationPopupView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect card = cardRect();
    const QPainterPath shape = cardPath(card);

    if (m_backdrop == Backdrop::composited) {
        // The shadow around the card, not under it: the card is translucent.
        painter.save();
        QPainterPath outside;
        outside.addRect(QRectF(rect()));
        painter.setClipPath(outside.subtracted(shape));
        painter.drawImage(card.topLeft()
                              - QPoint(shadowBlurRadius, shadowBlurRadius - shadowOffsetY),
                          shadowImage());
        painter.restore();
    } else {
        // Without a compositor the window's corners outside the card are cut away by the
        // panel's mask; what is left of them still gets the card's colour.
        painter.fillRect(rect(), PopupStyle::windowBackground(palette()));
    }

    // A light translucent material between the text and the window background colours, so
    // the header's band of window colour stands out from it.
    const QColor base = DesktopStyle::textBackground(palette());
    const QColor window = PopupStyle::windowBackground(palette());
    QColor material =
        QColor::fromRgbF((base.redF() + window.redF()) / 2, (base.greenF() + window.greenF()) / 2,
                         (base.blueF() + window.blueF()) / 2);
    material.setAlphaF(m_backdrop == Backdrop::composited ? materialOpacity : 1.0f);
    painter.fillPath(shape, material);

    // The header's band, clipped to the card's rounded top corners.
    painter.save();
    painter.setClipPath(shape);
    QColor headerBackground = PopupStyle::windowBackground(palette());
    headerBackground.setAlphaF(0.5f);
    const QRect header = m_header->geometry();
    const int headerHeight = header.bottom() + 1 - card.top();
    painter.fillRect(QRect(card.left(), card.top(), card.width(), headerHeight), headerBackground);
    painter.restore();

    QColor outline = DesktopStyle::primaryText(palette());
    outline.setAlphaF(0.1f);
    painter.setPen(QPen(outline, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius,
                            cornerRadius);
}
