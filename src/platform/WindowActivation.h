#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// The windows of other applications as far as giving one the keyboard focus back needs: the
// window a selection was taken from is remembered, and later focused again to paste into it.
class WindowActivation
{
public:
    // The platform's handle of a window; meaningful only to the backend that gave it.
    using Window = quint64;

    virtual ~WindowActivation() = default;

    // Why no window can be focused again (or typed into) on this desktop; empty where it can.
    virtual QString unavailableReason() const = 0;
    // The window of another application that has the keyboard focus, or std::nullopt.
    virtual std::optional<Window> focusedWindow() const = 0;
    // Whether `window` still exists (it may have been closed meanwhile).
    virtual bool isOpen(Window window) const = 0;
    virtual bool hasFocus(Window window) const = 0;
    // Asks the window manager to raise `window` and give it the focus; it may take a moment,
    // or be refused.
    virtual void activate(Window window) = 0;
    // The identifiers of `window`'s application, most specific first (on X11 its WM_CLASS).
    virtual QStringList windowClass(Window window) const = 0;
    // Whether the client that asked for clipboard data as `requestor` (as
    // SystemClipboard::DeliveryHandler reports it) is `window`'s application; true where the
    // platform does not tell the requestor (0).
    virtual bool isRequestorOf(Window window, quint64 requestor) const = 0;
};
