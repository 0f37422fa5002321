#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class PointerPosition;
class QMenu;

// Opens the tray menu for a click on the tray icon or a later start of the program: hanging from
// the icon, or beside the pointer where the tray tells no position. The menu is the one the right
// click opens, with popup(): it takes the keyboard, and closes on Escape, on a choice or on a
// click outside it, as any menu does.
class TrayMenuPopup
{
public:
    TrayMenuPopup(QMenu &menu, PointerPosition &pointerPosition);

    bool isShown() const;

    // Shows the menu on the pointer's monitor: under `anchor` (the tray icon's screen rectangle)
    // when the icon is on that monitor, otherwise beside the pointer.
    void showRelativeTo(const std::optional<QRect> &anchor);
    // Closes it when shown, shows it otherwise.
    void toggle(const std::optional<QRect> &anchor);
    void performClose();

    // Where a menu of `size` goes: centred under `anchor` when there is room below it,
    // otherwise above it (a panel at the bottom); without an anchor beside `pointer`. Always
    // inside `screen` (the available area).
    static QPoint placement(QSize size, const std::optional<QRect> &anchor, QPoint pointer,
                            const QRect &screen);

private:
    QMenu &m_menu;
    PointerPosition &m_pointerPosition;
};
