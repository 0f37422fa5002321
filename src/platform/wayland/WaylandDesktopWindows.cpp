#include "platform/wayland/WaylandDesktopWindows.h"

#include <QTimer>
#include <QWindow>

namespace {
// Long enough for the compositor to have mapped the window.
constexpr int mappingMilliseconds = 1000;
} // namespace

void WaylandDesktopWindows::showOnAllWorkspaces(QWindow &window)
{
    const QSize minimum = window.minimumSize();
    const QSize maximum = window.maximumSize();
    window.setMinimumSize(window.size());
    window.setMaximumSize(window.size());
    QTimer::singleShot(mappingMilliseconds, &window, [&window, minimum, maximum] {
        window.setMinimumSize(minimum);
        window.setMaximumSize(maximum);
    });
}
