#!/usr/bin/env python3
"""A desktop's GlobalShortcuts backend (org.freedesktop.impl.portal.GlobalShortcuts) for tests.

It runs behind the real xdg-desktop-portal, which validates what clients send and forwards it
here. It accepts every bind as asked (each preferred trigger becomes the shortcut's trigger) and
keeps a log of the sessions and binds. Tests drive it through org.brimlark.test.GlobalShortcuts
on the same object: Binds() lists the binds so far, Activate(id) presses a bound shortcut in the
latest session, SetNextBindResponse(code) answers the next bind with 1 (cancelled) or 2 (failed),
BindNothingNext() answers the next bind as done with no shortcut bound, and SetBindDelay(seconds)
holds every bind's answer that long.

Usage: global_shortcuts_backend.py BUS_NAME
"""

import json
import sys
import time

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

IMPL = "org.freedesktop.impl.portal.GlobalShortcuts"
SESSION = "org.freedesktop.impl.portal.Session"
CONTROL = "org.brimlark.test.GlobalShortcuts"
PATH = "/org/freedesktop/portal/desktop"


class Session(dbus.service.Object):
    def __init__(self, backend, path):
        super().__init__(backend.bus, path)
        self.backend = backend
        self.path = path
        self.shortcuts = []

    @dbus.service.method(SESSION, in_signature="", out_signature="")
    def Close(self):
        self.backend.sessions.pop(self.path, None)
        self.remove_from_connection()


class Backend(dbus.service.Object):
    def __init__(self, connection):
        super().__init__(connection, PATH)
        self.bus = connection
        self.sessions = {}
        self.latest = None
        self.binds = []
        self.next_response = 0
        self.next_binds_nothing = False
        self.bind_delay = 0

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if interface == IMPL and name == "version":
            return dbus.UInt32(1)
        raise dbus.exceptions.DBusException("no such property",
                                            name="org.freedesktop.DBus.Error.UnknownProperty")

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return {"version": dbus.UInt32(1)} if interface == IMPL else {}

    @dbus.service.method(IMPL, in_signature="oosa{sv}", out_signature="ua{sv}")
    def CreateSession(self, handle, session_handle, app_id, options):
        self.sessions[str(session_handle)] = Session(self, str(session_handle))
        self.latest = str(session_handle)
        return dbus.UInt32(0), dbus.Dictionary({"session_handle": session_handle}, signature="sv")

    @dbus.service.method(IMPL, in_signature="ooa(sa{sv})sa{sv}", out_signature="ua{sv}",
                         async_callbacks=("reply", "error"))
    def BindShortcuts(self, handle, session_handle, shortcuts, parent_window, options,
                      reply, error):
        asked = [{"id": str(id_), **{str(k): str(v) for k, v in props.items()}}
                 for id_, props in shortcuts]
        self.binds.append({"session": str(session_handle), "shortcuts": asked})
        response, self.next_response = self.next_response, 0
        binds_nothing, self.next_binds_nothing = self.next_binds_nothing, False
        session = self.sessions.get(str(session_handle))
        if response == 0 and session:
            session.shortcuts = [] if binds_nothing else asked
        bound = dbus.Array(
            [dbus.Struct((s["id"], dbus.Dictionary(
                {"description": s.get("description", ""),
                 "trigger_description": s.get("preferred_trigger", "")}, signature="sv")))
             for s in ([] if binds_nothing else asked)], signature="(sa{sv})")
        results = dbus.Dictionary({"shortcuts": bound} if response == 0 else {}, signature="sv")
        answer = lambda: reply(dbus.UInt32(response), results) or False
        if self.bind_delay:
            GLib.timeout_add(int(self.bind_delay * 1000), answer)
        else:
            answer()

    @dbus.service.method(IMPL, in_signature="oo", out_signature="ua{sv}")
    def ListShortcuts(self, handle, session_handle):
        session = self.sessions.get(str(session_handle))
        listed = dbus.Array([dbus.Struct((s["id"], dbus.Dictionary(
            {"description": s.get("description", "")}, signature="sv")))
            for s in (session.shortcuts if session else [])], signature="(sa{sv})")
        return dbus.UInt32(0), dbus.Dictionary({"shortcuts": listed}, signature="sv")

    @dbus.service.signal(IMPL, signature="osta{sv}")
    def Activated(self, session_handle, shortcut_id, timestamp, options):
        pass

    @dbus.service.signal(IMPL, signature="osta{sv}")
    def Deactivated(self, session_handle, shortcut_id, timestamp, options):
        pass

    @dbus.service.method(CONTROL, in_signature="", out_signature="s")
    def Binds(self):
        return json.dumps(self.binds)

    @dbus.service.method(CONTROL, in_signature="s", out_signature="b")
    def Activate(self, shortcut_id):
        session = self.sessions.get(self.latest)
        if not session or not any(s["id"] == shortcut_id for s in session.shortcuts):
            return False
        now = dbus.UInt64(int(time.monotonic() * 1000))
        options = dbus.Dictionary({}, signature="sv")
        self.Activated(dbus.ObjectPath(self.latest), shortcut_id, now, options)
        self.Deactivated(dbus.ObjectPath(self.latest), shortcut_id, now, options)
        return True

    @dbus.service.method(CONTROL, in_signature="u", out_signature="")
    def SetNextBindResponse(self, response):
        self.next_response = int(response)

    @dbus.service.method(CONTROL, in_signature="", out_signature="")
    def BindNothingNext(self):
        self.next_binds_nothing = True

    @dbus.service.method(CONTROL, in_signature="d", out_signature="")
    def SetBindDelay(self, seconds):
        self.bind_delay = float(seconds)


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    backend = Backend(bus)
    name = dbus.service.BusName(sys.argv[1], bus, do_not_queue=True)
    print("ready", flush=True)
    GLib.MainLoop().run()
    del name


if __name__ == "__main__":
    main()
