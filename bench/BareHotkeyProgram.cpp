// The reference for start → hotkeys ready: a bare Qt Widgets program that makes the same
// passive key grabs as Brimlark's default actions (Alt+Shift+E, S and T, each with the Caps
// Lock and Num Lock variants) and then only runs its event loop.

#include <QApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <array>
#include <cstdio>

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
    constexpr uint16_t shiftAlt = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_1;
    constexpr std::array<uint16_t, 4> locks = { 0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                                XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2 };
    constexpr std::array<xcb_keycode_t, 3> keys = { 26, 39, 28 }; // E, S, T on evdev layouts
    for (xcb_keycode_t key : keys) {
        for (uint16_t lock : locks) {
            const xcb_void_cookie_t cookie =
                xcb_grab_key_checked(connection, 0, root, shiftAlt | lock, key,
                                     XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
            if (xcb_generic_error_t *error = xcb_request_check(connection, cookie)) {
                std::fprintf(stderr, "bare_hotkey_program: key %d is taken\n", key);
                free(error);
            }
        }
    }
    xcb_flush(connection);
    return app.exec();
}
