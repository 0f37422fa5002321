// The reference for start → hotkeys ready and for hotkey → popup mapped: a bare Qt Widgets
// program that makes the same passive key grabs as Brimlark's default actions (Alt+Shift+E, S
// and T, each with the Caps Lock and Num Lock variants) and then only runs its event loop. A
// press of Alt+Shift+E shows a small window with the popup's window flags, Escape (grabbed as
// well) hides it again, so the time from the key to the window mapped has a floor to stand
// beside: the first press creates the native window, as a first popup does.

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <array>
#include <cstdio>

namespace {

constexpr xcb_keycode_t keyE = 26; // E, S, T and Escape on evdev layouts
constexpr xcb_keycode_t keyEscape = 9;
constexpr uint16_t shiftAlt = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_1;
constexpr std::array<uint16_t, 4> locks = { 0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                            XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2 };

void grab(xcb_connection_t *connection, xcb_window_t root, uint16_t modifiers, xcb_keycode_t key)
{
    for (uint16_t lock : locks) {
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(
            connection, 0, root, modifiers | lock, key, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (xcb_generic_error_t *error = xcb_request_check(connection, cookie)) {
            std::fprintf(stderr, "bare_hotkey_program: key %d is taken\n", key);
            free(error);
        }
    }
}

class PopupKeys : public QAbstractNativeEventFilter
{
public:
    explicit PopupKeys(QWidget &popup)
        : m_popup(popup)
    { }

    bool nativeEventFilter(const QByteArray &, void *message, qintptr *) override
    {
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
            return false;
        const auto *press = static_cast<const xcb_key_press_event_t *>(message);
        if (press->detail == keyE && (press->state & shiftAlt) == shiftAlt)
            m_popup.show();
        else if (press->detail == keyEscape)
            m_popup.hide();
        return false;
    }

private:
    QWidget &m_popup;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    auto *x11 = app.nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) {
        std::fputs("bare_hotkey_program: needs an X11 display\n", stderr);
        return 1;
    }
    xcb_connection_t *connection = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    for (xcb_keycode_t key : { keyE, xcb_keycode_t(39), xcb_keycode_t(28) })
        grab(connection, root, shiftAlt, key);
    grab(connection, root, 0, keyEscape);
    xcb_flush(connection);

    QWidget popup(nullptr,
                  Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                      | Qt::WindowDoesNotAcceptFocus);
    popup.setAttribute(Qt::WA_ShowWithoutActivating);
    popup.setGeometry(100, 100, 400, 300);
    PopupKeys keys(popup);
    app.installNativeEventFilter(&keys);
    return app.exec();
}
