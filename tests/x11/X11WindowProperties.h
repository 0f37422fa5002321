#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

class QWidget;

// What the X server and the window manager hold about one of our top-level windows, read with
// xwininfo and xprop: what the user gets, whatever Qt believes.
namespace X11WindowProperties {

// The window's own area on the screen.
QRect clientGeometry(const QWidget &window);
// The frame the window manager drew around it (_NET_FRAME_EXTENTS); none without a frame.
std::optional<QMargins> frameExtents(const QWidget &window);
// The client area grown by the frame.
QRect frameGeometry(const QWidget &window);

// The sizes the window asks the window manager for (WM_NORMAL_HINTS); none where unset.
struct SizeHints
{
    std::optional<QSize> minimum;
    std::optional<QSize> maximum;

    // Whether the user can change the size: no maximum, or one above the minimum.
    bool isResizable() const { return !maximum || !minimum || *maximum != *minimum; }
};
SizeHints sizeHints(const QWidget &window);

// _NET_WM_WINDOW_TYPE without its prefix: "NORMAL", "DIALOG", ...
QString windowType(const QWidget &window);
// The window WM_TRANSIENT_FOR names, or 0.
quint64 transientFor(const QWidget &window);

} // namespace X11WindowProperties
