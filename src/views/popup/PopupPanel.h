#pragma once

#include <QMargins>
#include <QWidget>

#include <optional>

// The popup's top-level window: frameless, above normal windows, shown without taking the
// keyboard focus from the application the user is in. It accepts focus only after
// setAllowsKeyStatus(true), which the follow-up field asks for when the user clicks into it and
// the controller when the user presses the key that moves the keyboard into the popup.
// Dragging its background moves it; dragging the edges of its card resizes it.
class PopupPanel : public QWidget
{
    Q_OBJECT
public:
    // `cardMargins`: the transparent border around the visible card (room for its shadow).
    // `minimumCardSize`, `maximumCardSize`: the card's size limits.
    PopupPanel(QMargins cardMargins, QSize minimumCardSize, QSize maximumCardSize);

    bool allowsKeyStatus() const { return m_allowsKeyStatus; }
    // Once true, the panel accepts the focus and is activated; nothing sets it back.
    void setAllowsKeyStatus(bool allowsKeyStatus);

    void setContentWidget(QWidget *content);
    // Shows the panel with its top-left corner at `position` without activating it.
    void showAt(QPoint position);
    // Cuts the window to a rounded rectangle of `radius`, for desktops that cannot show
    // translucent windows; 0 shows the whole window.
    void setCornerMask(qreal radius);
    QMargins cardMargins() const { return m_cardMargins; }
    QRect cardRect() const { return rect().marginsRemoved(m_cardMargins); }

Q_SIGNALS:
    // The window was closed other than through the controller (for example by the window
    // manager's close shortcut once the panel had focus).
    void closed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    Qt::Edges resizeEdgesAt(QPointF position) const;
    void updateCursor(Qt::Edges edges);
    void updateMask();

    QMargins m_cardMargins;
    bool m_allowsKeyStatus = false;
    qreal m_cornerRadius = 0;
    std::optional<QPoint> m_placement; // until the window manager has confirmed it
    int m_placementRetries = 0;
};
