#pragma once

#include "platform/EventMonitors.h"
#include "views/tray/TrayMenuView.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class PointerPosition;

// The tray popover: a frameless window holding TrayMenuView that hangs from the tray icon, or
// opens beside the pointer where the tray tells no position. It closes on a second activation,
// Escape, a click outside it or when another window takes the focus; a sheet opened over it
// keeps it open until the sheet is done.
class TrayMenuPopup : public QWidget
{
    Q_OBJECT
public:
    // `exemptArea` gives the screen area whose clicks do not count as outside (the tray icon:
    // a click there toggles the popover itself).
    TrayMenuPopup(TrayMenuView::Services services, TrayMenuCallbacks callbacks,
                  EventMonitors &eventMonitors, PointerPosition &pointerPosition,
                  std::function<QRect()> exemptArea = {});
    ~TrayMenuPopup() override;

    TrayMenuView *trayMenuView() const { return m_view; }
    bool isShown() const { return isVisible(); }

    // Shows the popover on the pointer's monitor: under `anchor` (the tray icon's screen
    // rectangle) when the icon is on that monitor, otherwise beside the pointer; the content is
    // rebuilt first.
    void showRelativeTo(const std::optional<QRect> &anchor);
    // Closes it when shown, shows it otherwise. An activation right after the popover closed
    // because the press that led to it was outside counts as the closing one.
    void toggle(const std::optional<QRect> &anchor);
    void performClose();
    // Shows `sheet` over the popover (centred under its top edge); the popover stays open while
    // the sheet does, and is rebuilt when the sheet closes. The sheet deletes itself on close.
    void presentSheet(QWidget *sheet);
    QWidget *sheet() const { return m_sheet; }

    // Where a popover of `size` goes: centred under `anchor` when there is room below it,
    // otherwise above it (a panel at the bottom); without an anchor beside `pointer`. Always
    // inside `screen` (the available area).
    static QPoint placement(QSize size, const std::optional<QRect> &anchor, QPoint pointer,
                            const QRect &screen);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void closeBecauseOutside();

    TrayMenuView *m_view;
    EventMonitors &m_eventMonitors;
    PointerPosition &m_pointerPosition;
    std::function<QRect()> m_exemptArea;
    std::optional<MonitorToken> m_outsideClickMonitor;
    QPointer<QWidget> m_sheet;
    qint64 m_closedOutsideAt = 0;
};
