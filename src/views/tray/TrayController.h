#pragma once

#include "views/tray/TrayMenu.h"

#include <QObject>

#include <optional>

class QSystemTrayIcon;

// The program's icon in the system tray (StatusNotifierItem or XEmbed, whichever the desktop
// runs) and its menu. A right click opens the menu where the tray wants it; a click reports
// `activated` with the icon's screen rectangle where the tray tells it.
class TrayController : public QObject
{
    Q_OBJECT
public:
    TrayController(TrayMenu::Services services, TrayMenuCallbacks callbacks,
                   QObject *parent = nullptr);
    ~TrayController() override;

    QSystemTrayIcon &trayIcon() const { return *m_trayIcon; }
    TrayMenu &menu() const { return *m_menu; }
    // The icon's rectangle in screen coordinates, or none (StatusNotifierItem never tells it).
    std::optional<QRect> iconGeometry() const;

Q_SIGNALS:
    void activated(const std::optional<QRect> &iconGeometry);

private:
    QSystemTrayIcon *m_trayIcon;
    TrayMenu *m_menu;
};
