#include "views/tray/TrayMenuPopup.h"

#include "platform/PointerPosition.h"

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

namespace {

constexpr int pointerOffset = 4;
constexpr int anchorGap = 2;

} // namespace

TrayMenuPopup::TrayMenuPopup(QMenu &menu, PointerPosition &pointerPosition)
    : m_menu(menu)
    , m_pointerPosition(pointerPosition)
{ }

bool TrayMenuPopup::isShown() const
{
    return m_menu.isVisible();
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
    const bool hangsFromIcon = hasAnchor && screen->geometry().contains(anchor->center());
    m_menu.popup(placement(m_menu.sizeHint(), hangsFromIcon ? anchor : std::nullopt, pointer,
                           screen ? screen->availableGeometry() : QRect()));
}

void TrayMenuPopup::toggle(const std::optional<QRect> &anchor)
{
    if (m_menu.isVisible()) {
        performClose();
        return;
    }
    showRelativeTo(anchor);
}

void TrayMenuPopup::performClose()
{
    m_menu.hide();
}
