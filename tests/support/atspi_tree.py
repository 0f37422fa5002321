#!/usr/bin/env python3
"""Reads what a screen reader gets of one application over AT-SPI.

tree PID: prints the application's showing objects, depth first (reading order), one JSON
object a line: depth, role, name, states and, for objects with a text interface, their text.
event PID EVENT NAME: prints "ready" once listening, then "seen" when the application sends
EVENT (for example object:property-change:accessible-name) from an object now named NAME;
exits 1 after 20 s without it.
"""

import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


def application(pid):
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        child = desktop.get_child_at_index(index)
        if child is not None and child.get_process_id() == pid:
            return child
    return None


def walk(node, depth):
    states = node.get_state_set()
    if depth > 1 and not states.contains(Atspi.StateType.SHOWING):
        return
    entry = {"depth": depth, "role": node.get_role_name(), "name": node.get_name()}
    if "Text" in node.get_interfaces():
        entry["text"] = Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))
    entry["states"] = sorted(state.value_nick for state in states.get_states())
    print(json.dumps(entry), flush=True)
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is not None:
            walk(child, depth + 1)


def tree(pid):
    app = application(pid)
    if app is None:
        print("no accessible application with pid %d" % pid, file=sys.stderr)
        return 1
    walk(app, 0)
    return 0


def event(pid, kind, name):
    found = []

    def on_event(received):
        source = received.source
        if source is not None and source.get_process_id() == pid and source.get_name() == name:
            found.append(name)
            Atspi.event_quit()

    listener = Atspi.EventListener.new(on_event)
    listener.register(kind)
    GLib.timeout_add_seconds(20, lambda: Atspi.event_quit() or False)
    print("ready", flush=True)
    Atspi.event_main()
    if found:
        print("seen", flush=True)
        return 0
    return 1


def main():
    Atspi.init()
    if sys.argv[1:2] == ["tree"] and len(sys.argv) == 3:
        return tree(int(sys.argv[2]))
    if sys.argv[1:2] == ["event"] and len(sys.argv) == 5:
        return event(int(sys.argv[2]), sys.argv[3], sys.argv[4])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
