#include "views/capture/RegionPickerOverlay.h"

#include "utilities/BrimlarkColors.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

RegionPickerOverlay::RegionPickerOverlay(const QImage &image, const QRect &geometry)
    : QWidget(nullptr,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                  | Qt::X11BypassWindowManagerHint)
    , m_image(image)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
    setMouseTracking(true);
    setGeometry(geometry);
}

void RegionPickerOverlay::setSelection(const std::optional<QRect> &selection)
{
    if (selection == m_selection)
        return;
    m_selection = selection;
    update();
}

QSize RegionPickerOverlay::selectionDeviceSize() const
{
    if (!m_selection || width() <= 0 || height() <= 0)
        return {};
    return { int(std::lround(m_selection->width() * qreal(m_image.width()) / width())),
             int(std::lround(m_selection->height() * qreal(m_image.height()) / height())) };
}

void RegionPickerOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(rect(), m_image);
    QPainterPath dimmed;
    dimmed.addRect(rect());
    if (m_selection) {
        QPainterPath hole;
        hole.addRect(*m_selection);
        dimmed = dimmed.subtracted(hole);
    }
    painter.fillPath(dimmed, QColor::fromRgbF(0, 0, 0, dimming));
    if (!m_selection)
        return;
    painter.setPen(QPen(brimlarkPurple(), 2));
    painter.drawRect(m_selection->adjusted(-1, -1, 0, 0));
    paintSizeLabel(painter, *m_selection);
}

void RegionPickerOverlay::paintSizeLabel(QPainter &painter, const QRect &selection) const
{
    const QSize size = selectionDeviceSize();
    const QString text = QStringLiteral("%1 × %2").arg(size.width()).arg(size.height());
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    const QRect textBox = painter.fontMetrics().boundingRect(text).adjusted(-6, -3, 6, 3);
    // Below the rectangle's lower right corner, or inside it where the screen ends.
    QRect box(selection.bottomRight() + QPoint(-textBox.width() + 1, 6), textBox.size());
    if (box.bottom() > height())
        box.moveBottom(selection.bottom() - 6);
    box.moveLeft(std::max(0, std::min(box.left(), width() - box.width())));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 190));
    painter.drawRoundedRect(box, 4, 4);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, text);
}

void RegionPickerOverlay::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT pressed(event->globalPosition().toPoint());
    else if (event->button() == Qt::RightButton)
        Q_EMIT cancelRequested();
}

void RegionPickerOverlay::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        Q_EMIT dragged(event->globalPosition().toPoint());
}

void RegionPickerOverlay::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT released(event->globalPosition().toPoint());
}

void RegionPickerOverlay::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        Q_EMIT cancelRequested();
}
