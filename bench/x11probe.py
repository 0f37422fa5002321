"""A small X client over libxcb (through ctypes, so the driver needs nothing beyond the standard
library): it sends keys with XTest, timestamps when top-level windows are mapped or docked, and
tells whether a key combination still reaches a focused window of its own (it does not once
another client holds a passive grab on it)."""

import ctypes
import ctypes.util
import time

MAP_NOTIFY = 19
REPARENT_NOTIFY = 21
EVENT_MASK = 2048  # XCB_CW_EVENT_MASK
SUBSTRUCTURE_NOTIFY = 1 << 19
KEY_PRESS, KEY_RELEASE = 2, 3
OVERRIDE_REDIRECT = 512  # XCB_CW_OVERRIDE_REDIRECT
KEY_PRESS_MASK = 1

# Keycodes of Xvfb's default evdev keymap.
KEYCODES = {"alt": 64, "shift": 50, "control": 37, "a": 38, "e": 26, "Escape": 9}


class _GenericEvent(ctypes.Structure):
    _fields_ = [("response_type", ctypes.c_uint8), ("pad0", ctypes.c_uint8),
                ("sequence", ctypes.c_uint16), ("event", ctypes.c_uint32),
                ("window", ctypes.c_uint32), ("parent", ctypes.c_uint32)]


class _Screen(ctypes.Structure):
    _fields_ = [("root", ctypes.c_uint32)]


class _ScreenIterator(ctypes.Structure):
    _fields_ = [("data", ctypes.POINTER(_Screen)), ("rem", ctypes.c_int),
                ("index", ctypes.c_int)]


class _Cookie(ctypes.Structure):
    _fields_ = [("sequence", ctypes.c_uint)]


class _Geometry(ctypes.Structure):
    _fields_ = [("response_type", ctypes.c_uint8), ("depth", ctypes.c_uint8),
                ("sequence", ctypes.c_uint16), ("length", ctypes.c_uint32),
                ("root", ctypes.c_uint32), ("x", ctypes.c_int16), ("y", ctypes.c_int16),
                ("width", ctypes.c_uint16), ("height", ctypes.c_uint16)]


class Display:
    def __init__(self):
        self._xcb = ctypes.CDLL(ctypes.util.find_library("xcb"))
        self._xtest = ctypes.CDLL(ctypes.util.find_library("xcb-xtest"))
        self._libc = ctypes.CDLL(None)
        self._xcb.xcb_connect.restype = ctypes.c_void_p
        self._xcb.xcb_get_setup.restype = ctypes.c_void_p
        self._xcb.xcb_get_setup.argtypes = [ctypes.c_void_p]
        self._xcb.xcb_setup_roots_iterator.restype = _ScreenIterator
        self._xcb.xcb_setup_roots_iterator.argtypes = [ctypes.c_void_p]
        self._xcb.xcb_poll_for_event.restype = ctypes.POINTER(_GenericEvent)
        self._xcb.xcb_poll_for_event.argtypes = [ctypes.c_void_p]
        self._xcb.xcb_get_file_descriptor.argtypes = [ctypes.c_void_p]
        self._xcb.xcb_flush.argtypes = [ctypes.c_void_p]
        self._xcb.xcb_change_window_attributes.argtypes = [
            ctypes.c_void_p, ctypes.c_uint32, ctypes.c_uint32, ctypes.POINTER(ctypes.c_uint32)]
        self._xtest.xcb_test_fake_input.argtypes = [
            ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint8, ctypes.c_uint32, ctypes.c_uint32,
            ctypes.c_int16, ctypes.c_int16, ctypes.c_uint8]
        self._libc.free.argtypes = [ctypes.c_void_p]
        self._xcb.xcb_generate_id.argtypes = [ctypes.c_void_p]
        self._xcb.xcb_create_window.argtypes = [
            ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint32, ctypes.c_uint32, ctypes.c_int16,
            ctypes.c_int16, ctypes.c_uint16, ctypes.c_uint16, ctypes.c_uint16, ctypes.c_uint16,
            ctypes.c_uint32, ctypes.c_uint32, ctypes.POINTER(ctypes.c_uint32)]
        self._xcb.xcb_map_window.argtypes = [ctypes.c_void_p, ctypes.c_uint32]
        self._xcb.xcb_set_input_focus.argtypes = [ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint32,
                                                  ctypes.c_uint32]
        self._xcb.xcb_get_input_focus.restype = _Cookie
        self._xcb.xcb_get_input_focus.argtypes = [ctypes.c_void_p]
        self._xcb.xcb_get_input_focus_reply.restype = ctypes.c_void_p
        self._xcb.xcb_get_input_focus_reply.argtypes = [ctypes.c_void_p, _Cookie, ctypes.c_void_p]
        self._xcb.xcb_get_geometry.restype = _Cookie
        self._xcb.xcb_get_geometry.argtypes = [ctypes.c_void_p, ctypes.c_uint32]
        self._xcb.xcb_get_geometry_reply.restype = ctypes.POINTER(_Geometry)
        self._xcb.xcb_get_geometry_reply.argtypes = [ctypes.c_void_p, _Cookie, ctypes.c_void_p]
        self._xcb.xcb_get_image.restype = _Cookie
        self._xcb.xcb_get_image.argtypes = [
            ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint32, ctypes.c_int16, ctypes.c_int16,
            ctypes.c_uint16, ctypes.c_uint16, ctypes.c_uint32]
        self._xcb.xcb_get_image_reply.restype = ctypes.c_void_p
        self._xcb.xcb_get_image_reply.argtypes = [ctypes.c_void_p, _Cookie, ctypes.c_void_p]
        self._xcb.xcb_get_image_data.restype = ctypes.c_void_p
        self._xcb.xcb_get_image_data.argtypes = [ctypes.c_void_p]
        self._xcb.xcb_get_image_data_length.argtypes = [ctypes.c_void_p]
        self.last_window = None
        self._connection = self._xcb.xcb_connect(None, None)
        if not self._connection:
            raise RuntimeError("cannot connect to the X display")
        self.root = self._xcb.xcb_setup_roots_iterator(
            self._xcb.xcb_get_setup(self._connection)).data.contents.root
        mask = (ctypes.c_uint32 * 1)(SUBSTRUCTURE_NOTIFY)
        self._xcb.xcb_change_window_attributes(self._connection, self.root, EVENT_MASK, mask)
        self._xcb.xcb_flush(self._connection)

    def focus_own_window(self):
        """Maps a 1 × 1 window outside the window manager's care and gives it the keyboard."""
        window = self._xcb.xcb_generate_id(self._connection)
        values = (ctypes.c_uint32 * 2)(1, KEY_PRESS_MASK)
        self._xcb.xcb_create_window(self._connection, 0, window, self.root, 0, 0, 1, 1, 0, 1, 0,
                                    OVERRIDE_REDIRECT | EVENT_MASK, values)
        self._xcb.xcb_map_window(self._connection, window)
        self._xcb.xcb_set_input_focus(self._connection, 1, window, 0)  # revert to the pointer root
        self._sync()
        self._own_window = window

    def _sync(self):
        reply = self._xcb.xcb_get_input_focus_reply(
            self._connection, self._xcb.xcb_get_input_focus(self._connection), None)
        self._libc.free(reply)

    def reaches_own_window(self, *keys):
        """Presses and releases the keys; whether the press of the last one reached the window
        of focus_own_window. Events of the press are queued before the reply to a later
        request, so one round trip settles it."""
        self.press(*keys)
        self._sync()
        reached = False
        while True:
            event = self._xcb.xcb_poll_for_event(self._connection)
            if not event:
                return reached
            contents = event.contents
            if (contents.response_type & 0x7F == KEY_PRESS and contents.pad0 == KEYCODES[keys[-1]]
                    and contents.parent == self._own_window):
                reached = True
            self._libc.free(event)

    def drain(self):
        while self._next() is not None:
            pass

    def _next(self):
        event = self._xcb.xcb_poll_for_event(self._connection)
        if not event:
            return None
        kind, parent = event.contents.response_type & 0x7F, event.contents.parent
        self.last_window = event.contents.window
        self._libc.free(event)
        return kind, parent

    def wait_for(self, kinds, timeout, parent_not_root=False):
        """The monotonic time of the first event of `kinds` (MapNotify, ReparentNotify), or
        None after `timeout` seconds."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            event = self._next()
            if event is None:
                time.sleep(0.0002)
                continue
            kind, parent = event
            if kind in kinds and not (parent_not_root and kind == REPARENT_NOTIFY
                                      and parent == self.root):
                self.matched_window = self.last_window
                return time.monotonic()
        return None

    def geometry(self, window):
        """The window's rectangle (x, y, width, height) in its parent."""
        reply = self._xcb.xcb_get_geometry_reply(
            self._connection, self._xcb.xcb_get_geometry(self._connection, window), None)
        if not reply:
            return None
        rect = (reply.contents.x, reply.contents.y, reply.contents.width, reply.contents.height)
        self._libc.free(reply)
        return rect

    def screen_pixels(self, rect):
        """The screen's pixels inside rect, 4 bytes each (blue, green, red, unused)."""
        x, y, width, height = rect
        reply = self._xcb.xcb_get_image_reply(
            self._connection,
            self._xcb.xcb_get_image(self._connection, 2, self.root, x, y, width, height,
                                    0xFFFFFFFF), None)
        if not reply:
            return b""
        data = ctypes.string_at(self._xcb.xcb_get_image_data(reply),
                                self._xcb.xcb_get_image_data_length(reply))
        self._libc.free(reply)
        return data

    def press(self, *keys):
        """Presses the keys in order and releases them in reverse; the time of the last press."""
        for key in keys:
            self._xtest.xcb_test_fake_input(self._connection, KEY_PRESS, KEYCODES[key], 0,
                                            self.root, 0, 0, 0)
        self._xcb.xcb_flush(self._connection)
        pressed = time.monotonic()
        for key in reversed(keys):
            self._xtest.xcb_test_fake_input(self._connection, KEY_RELEASE, KEYCODES[key], 0,
                                            self.root, 0, 0, 0)
        self._xcb.xcb_flush(self._connection)
        return pressed
