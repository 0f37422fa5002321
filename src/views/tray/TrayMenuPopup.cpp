#include "views/tray/TrayMenuPopup.h"

#include "platform/PointerPosition.h"

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// An activation this soon after an outside close was the click that caused it.
constexpr qint64 activationAfterCloseMilliseconds = 300;
constexpr int pointerOffset = 4;
constexpr int anchorGap = 2;

bool belongsTo(const QWidget *window, const QWidget *owner)
{
    for (const QWidget *widget = window; widget; widget = widget->parentWidget()) {
        if (widget == owner)
            return true;
    }
    return false;
}

} // namespace

TrayMenuPopup::TrayMenuPopup(TrayMenuView::Services services, TrayMenuCallbacks callbacks,
                             EventMonitors &eventMonitors, PointerPosition &pointerPosition,
                             std::function<QRect()> exemptArea)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_view(new TrayMenuView(services, std::move(callbacks), this))
    , m_eventMonitors(eventMonitors)
    , m_pointerPosition(pointerPosition)
    , m_exemptArea(std::move(exemptArea))
{
    setObjectName(QStringLiteral("TrayMenuPopup"));
    setWindowTitle(QStringLiteral("Brimlark Menu"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_view);
    setAutoFillBackground(true);
}

TrayMenuPopup::~TrayMenuPopup()
{
    if (m_outsideClickMonitor)
        m_eventMonitors.removeMonitor(*m_outsideClickMonitor);
}

QPoint TrayMenuPopup::placement(QSize size, const std::optional<QRect> &anchor, QPoint pointer,
                                const QRect &screen)
{
    QPoint position;
    if (anchor && anchor->isValid() && !anchor->isEmpty()) {
        position.setX(anchor->center().x() - size.width() / 2);
        position.setY(anchor->bottom() + 1 + anchorGap);
        if (position.y() + size.height() > screen.bottom() + 1)
            position.setY(anchor->top() - anchorGap - size.height());
    } else {
        position = pointer + QPoint(pointerOffset, pointerOffset);
        if (position.x() + size.width() > screen.right() + 1)
            position.setX(pointer.x() - pointerOffset - size.width());
        if (position.y() + size.height() > screen.bottom() + 1)
            position.setY(pointer.y() - pointerOffset - size.height());
    }
    position.setX(std::clamp(position.x(), screen.left(),
                             std::max(screen.left(), screen.right() + 1 - size.width())));
    position.setY(std::clamp(position.y(), screen.top(),
                             std::max(screen.top(), screen.bottom() + 1 - size.height())));
    return position;
}

void TrayMenuPopup::showRelativeTo(const std::optional<QRect> &anchor)
{
    m_view->rebuild();
    adjustSize();
    const QPoint pointer = m_pointerPosition.position();
    const bool hasAnchor = anchor && !anchor->isEmpty();
    // The menu opens on the monitor the user works on, the pointer's.
    QScreen *screen = QGuiApplication::screenAt(pointer);
    if (!screen && hasAnchor)
        screen = QGuiApplication::screenAt(anchor->center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // The icon holds it only there: asked for while the pointer is on another monitor (a later
    // start with --show-menu), it opens beside the pointer.
    const bool hangsFromIcon = hasAnchor && screen && screen->geometry().contains(anchor->center());
    move(placement(size(), hangsFromIcon ? anchor : std::nullopt, pointer,
                   screen ? screen->availableGeometry() : QRect()));
    show();
    raise();
    activateWindow();

    if (!m_outsideClickMonitor) {
        const QPointer<TrayMenuPopup> self(this);
        m_outsideClickMonitor =
            m_eventMonitors.addGlobalMonitor(InputEventMask::mouseDown, [self](const InputEvent &) {
                if (!self || !self->isVisible() || self->m_sheet)
                    return;
                const QPoint pointer = self->m_pointerPosition.position();
                if (self->frameGeometry().contains(pointer))
                    return;
                if (self->m_exemptArea && self->m_exemptArea().contains(pointer))
                    return;
                self->closeBecauseOutside();
            });
    }
}

void TrayMenuPopup::toggle(const std::optional<QRect> &anchor)
{
    if (isVisible()) {
        performClose();
        return;
    }
    if (QDateTime::currentMSecsSinceEpoch() - m_closedOutsideAt < activationAfterCloseMilliseconds)
        return;
    showRelativeTo(anchor);
}

void TrayMenuPopup::performClose()
{
    if (m_sheet)
        m_sheet->close();
    hide();
}

void TrayMenuPopup::closeBecauseOutside()
{
    m_closedOutsideAt = QDateTime::currentMSecsSinceEpoch();
    performClose();
}

void TrayMenuPopup::presentSheet(QWidget *sheet)
{
    if (m_sheet)
        m_sheet->close();
    m_sheet = sheet;
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(sheet, &QObject::destroyed, this, [this] {
        if (isVisible()) {
            m_view->rebuild();
            adjustSize();
            activateWindow();
        }
    });
    sheet->adjustSize();
    const QRect available = screen() ? screen()->availableGeometry() : QRect();
    QPoint position(frameGeometry().center().x() - sheet->width() / 2, frameGeometry().top());
    if (available.isValid()) {
        position.setX(
            std::clamp(position.x(), available.left(),
                       std::max(available.left(), available.right() + 1 - sheet->width())));
        position.setY(
            std::clamp(position.y(), available.top(),
                       std::max(available.top(), available.bottom() + 1 - sheet->height())));
    }
    sheet->move(position);
    sheet->show();
    sheet->raise();
    sheet->activateWindow();
}

bool TrayMenuPopup::event(QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate && isVisible()) {
        // Decided once the focus has settled: the sheet or a window of ours opened from here
        // may be taking it.
        QTimer::singleShot(0, this, [this] {
            QWidget *active = QApplication::activeWindow();
            if (!isVisible() || m_sheet || active == this || (active && belongsTo(active, this)))
                return;
            closeBecauseOutside();
        });
    }
    return QWidget::event(event);
}

void TrayMenuPopup::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        performClose();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TrayMenuPopup::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // A hairline keeps the frameless window apart from a window of the same colour below it.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
