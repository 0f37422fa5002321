#pragma once

#include "views/tray/TrayMenuCallbacks.h"
#include "views/tray/TrayMenuView.h"

#include <QObject>

#include <optional>

class QMenu;
class QSystemTrayIcon;

// The program's icon in the system tray (StatusNotifierItem or XEmbed, whichever the desktop
// runs). A click reports `activated` with the icon's screen rectangle where the tray tells it;
// a right click opens the same entries as the popover in a plain menu.
class TrayController : public QObject
{
    Q_OBJECT
public:
    TrayController(TrayMenuView::Services services, TrayMenuCallbacks callbacks,
                   QObject *parent = nullptr);
    ~TrayController() override;

    QMenu &contextMenu() const { return *m_menu; }
    // The icon's rectangle in screen coordinates, or none (StatusNotifierItem never tells it).
    std::optional<QRect> iconGeometry() const;

Q_SIGNALS:
    void activated(const std::optional<QRect> &iconGeometry);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class KeyCheck { ask, skip };
    void rebuildMenu(KeyCheck keyCheck);
    void updateIcon();

    TrayMenuView::Services m_services;
    TrayMenuCallbacks m_callbacks;
    QSystemTrayIcon *m_trayIcon;
    QMenu *m_menu;
};
