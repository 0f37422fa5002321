#pragma once

#include <QIcon>

// The program's own artwork: a speech bubble with a spark.
namespace BrimlarkIcon {

// The tray icon: light strokes on a dark silhouette, so that it stands out from any panel,
// light or dark, whatever the application's own palette.
QIcon trayIcon();
// The application icon: the same shape in white on the accent colour, as installed.
QIcon applicationIcon();

} // namespace BrimlarkIcon
