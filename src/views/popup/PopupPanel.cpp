#include "views/popup/PopupPanel.h"

#include "views/widgets/WindowAccessible.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {
// How far from the card's border a press starts a resize instead of a move.
constexpr int resizeBorder = 6;
// How long after showing the panel insists on the position it was shown at.
constexpr int placementGuardMilliseconds = 1000;
} // namespace

PopupPanel::PopupPanel(QMargins cardMargins, QSize minimumCardSize, QSize maximumCardSize)
    : QWidget(nullptr,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                  | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint)
    , m_cardMargins(cardMargins)
{
    WindowAccessible::install();
    // These flags and attributes are what keeps the focus in the user's application.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    // The program lives in the tray; closing the popup must never end it.
    setAttribute(Qt::WA_QuitOnClose, false);
    setMouseTracking(true);
    setMinimumSize(minimumCardSize.grownBy(cardMargins));
    setMaximumSize(maximumCardSize.grownBy(cardMargins));
    // Qt has no flag for showing a window on every workspace; the controller asks the
    // desktop's window services for that once the panel has its native window.

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void PopupPanel::setAllowsKeyStatus(bool allowsKeyStatus)
{
    if (!allowsKeyStatus)
        return;
    m_allowsKeyStatus = true;
    if (QWindow *window = windowHandle())
        window->setFlag(Qt::WindowDoesNotAcceptFocus, false);
    raise();
    activateWindow();
}

void PopupPanel::setContentWidget(QWidget *content)
{
    layout()->addWidget(content);
}

void PopupPanel::showAt(QPoint position)
{
    m_placement = position;
    m_placementRetries = 0;
    move(position);
    show();
    QTimer::singleShot(placementGuardMilliseconds, this, [this] { m_placement.reset(); });
}

void PopupPanel::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // Some reparenting window managers (openbox) leave Qt believing a freshly mapped window
    // sits at its frame's origin, which for a frameless window is (0, 0), while it is where we
    // asked. Asking again makes them report the real position. Any other position is a real
    // move (by the window manager or the user) and is kept.
    if (!m_placement || pos() != QPoint(0, 0) || *m_placement == QPoint(0, 0))
        return;
    if (++m_placementRetries > 3) {
        m_placement.reset();
        return;
    }
    QTimer::singleShot(0, this, [this] {
        if (m_placement && pos() == QPoint(0, 0))
            move(*m_placement);
    });
}

void PopupPanel::setCornerMask(qreal radius)
{
    m_cornerRadius = radius;
    updateMask();
}

void PopupPanel::updateMask()
{
    if (m_cornerRadius <= 0) {
        clearMask();
        return;
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(cardRect()), m_cornerRadius, m_cornerRadius);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void PopupPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateMask();
}

Qt::Edges PopupPanel::resizeEdgesAt(QPointF position) const
{
    const QRect card = cardRect();
    const QRectF outer =
        QRectF(card).adjusted(-resizeBorder, -resizeBorder, resizeBorder, resizeBorder);
    if (!outer.contains(position))
        return {};
    Qt::Edges edges;
    if (position.x() < card.left() + resizeBorder)
        edges |= Qt::LeftEdge;
    else if (position.x() >= card.left() + card.width() - resizeBorder)
        edges |= Qt::RightEdge;
    if (position.y() < card.top() + resizeBorder)
        edges |= Qt::TopEdge;
    else if (position.y() >= card.top() + card.height() - resizeBorder)
        edges |= Qt::BottomEdge;
    return edges;
}

void PopupPanel::updateCursor(Qt::Edges edges)
{
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (horizontal && vertical) {
        const bool falling =
            edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge);
        setCursor(falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
    } else if (horizontal) {
        setCursor(Qt::SizeHorCursor);
    } else if (vertical) {
        setCursor(Qt::SizeVerCursor);
    } else {
        unsetCursor();
    }
}

void PopupPanel::mousePressEvent(QMouseEvent *event)
{
    // Presses that no child handled land here: the background of the card.
    if (event->button() != Qt::LeftButton || !windowHandle()) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_placement.reset(); // from now on the user places the panel
    const Qt::Edges edges = resizeEdgesAt(event->position());
    const bool started =
        edges ? windowHandle()->startSystemResize(edges) : windowHandle()->startSystemMove();
    if (started)
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void PopupPanel::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::NoButton)
        updateCursor(resizeEdgesAt(event->position()));
    QWidget::mouseMoveEvent(event);
}

void PopupPanel::leaveEvent(QEvent *event)
{
    unsetCursor();
    QWidget::leaveEvent(event);
}

void PopupPanel::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        Q_EMIT closed();
}
