#include "platform/x11/X11ScreenCapture.h"

#include "platform/x11/X11Connection.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

X11ScreenCapture::X11ScreenCapture(X11Connection &connection)
    : m_connection(connection)
{ }

bool X11ScreenCapture::canCaptureScreen()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen && !screen->grabWindow(0, 0, 0, 1, 1).isNull();
}

void X11ScreenCapture::freezeScreens(FreezeDone done)
{
    QList<FrozenScreen> screens;
    for (QScreen *screen : QGuiApplication::screens()) {
        // Qt reads the root window in device pixels and marks the screen's ratio on the result.
        QImage image = screen->grabWindow(0).toImage();
        if (image.isNull())
            return done({});
        screens.append({ screen->geometry(), std::move(image) });
    }
    done({ std::move(screens), {} });
}

void X11ScreenCapture::showCovering(QWidget &overlay)
{
    overlay.show();
}

bool X11ScreenCapture::grabInput(QWindow &window)
{
    xcb_connection_t *connection = m_connection.connection();
    const auto target = xcb_window_t(window.winId());
    if (!m_isGrabbing) {
        const auto focus =
            owned(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        m_focusBeforeGrab = focus ? focus->focus : XCB_NONE;
    }
    const auto keyboard =
        owned(xcb_grab_keyboard_reply(connection,
                                      xcb_grab_keyboard(connection, 0, target, XCB_CURRENT_TIME,
                                                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                      nullptr));
    if (!keyboard || keyboard->status != XCB_GRAB_STATUS_SUCCESS)
        return false;
    constexpr uint16_t pointerEvents = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE
        | XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW;
    const auto pointer = owned(xcb_grab_pointer_reply(
        connection,
        xcb_grab_pointer(connection, 1, target, pointerEvents, XCB_GRAB_MODE_ASYNC,
                         XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
        nullptr));
    if (!pointer || pointer->status != XCB_GRAB_STATUS_SUCCESS) {
        xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
        m_connection.flush();
        return false;
    }
    m_isGrabbing = true;
    return true;
}

void X11ScreenCapture::releaseInput()
{
    if (!m_isGrabbing)
        return;
    m_isGrabbing = false;
    xcb_connection_t *connection = m_connection.connection();
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
    const auto focus =
        owned(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    if (m_focusBeforeGrab != XCB_NONE && m_focusBeforeGrab != XCB_INPUT_FOCUS_POINTER_ROOT && focus
        && focus->focus != m_focusBeforeGrab) {
        // The window may have gone meanwhile; then the focus stays where it is.
        owned(xcb_request_check(connection,
                                xcb_set_input_focus_checked(connection, XCB_INPUT_FOCUS_PARENT,
                                                            m_focusBeforeGrab, XCB_CURRENT_TIME)));
    }
    m_connection.flush();
}
