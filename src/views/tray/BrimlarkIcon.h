#pragma once

#include <QColor>
#include <QIcon>
#include <QPalette>

// The program's own artwork: a speech bubble with a spark.
namespace BrimlarkIcon {

// The tray icon, drawn in `foreground` (the panel's text colour) and marked as a mask so that
// hosts which recolour symbolic icons may do so.
QIcon trayIcon(const QColor &foreground);
// The foreground that fits the current appearance: light on dark themes, dark on light ones.
QColor foregroundFor(const QPalette &palette);
// The application icon: the same shape in white on the accent colour, as installed.
QIcon applicationIcon();

} // namespace BrimlarkIcon
