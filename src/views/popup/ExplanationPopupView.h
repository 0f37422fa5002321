#pragma once

#include "views/popup/ConversationView.h"
#include "views/widgets/CardBackdrop.h"

#include <QImage>
#include <QMargins>
#include <QWidget>

#include <functional>

class FollowUpSection;
class PopupHeader;
class PopupState;

// The content of the popup panel: the asked-about text, the conversation and the follow-up
// row, on a rounded translucent card with its own shadow. It shows the shared state and never
// changes it; closing and sending leave through the two callbacks.
class ExplanationPopupView : public QWidget
{
    Q_OBJECT
public:
    using Backdrop = CardBackdrop::Kind;

    ExplanationPopupView(PopupState &state, std::function<void()> onDismiss,
                         std::function<void(const QString &)> onSendFollowUp,
                         Backdrop backdrop = Backdrop::composited,
                         ConversationView::Refresh refresh = ConversationView::Refresh::always,
                         QWidget *parent = nullptr);

    // The transparent border around the card that holds its shadow.
    static QMargins shadowMargins();
    static constexpr qreal cornerRadius = 12;
    // The border around the card in this view: the shadow's, or none when opaque.
    QMargins cardMargins() const;

    QString truncatedOriginalText() const;
    // Gives the keyboard focus to the follow-up field, or to the answer while the field
    // waits for the answer to finish.
    void takeFocus();

    // Paints `rect` of `widget` (this view or one inside it) as the card is under it.
    void paintCard(QPainter &painter, const QWidget &widget, const QRect &rect);

Q_SIGNALS:
    // "Replace Selection" was pressed.
    void replaceSelectionRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updateFollowUpVisibility();
    QRect cardRect() const;
    const QImage &cardImage();

    PopupState &m_state;
    CardBackdrop m_backdrop;
    // The card as drawn for the view's size, header and palette: a repaint copies its part
    // instead of filling and stroking the rounded card again.
    QImage m_cardImage;
    int m_cardImageHeaderBottom = -1;
    qint64 m_cardImagePalette = 0;
    std::function<void()> m_onDismiss;
    std::function<void(const QString &)> m_onSendFollowUp;
    PopupHeader *m_header;
    ConversationView *m_conversation;
    FollowUpSection *m_followUp;
};
