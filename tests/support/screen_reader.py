#!/usr/bin/python3
"""What a screen reader hears from the desktop, for the tests: one JSON line on standard output
for each menu that shows and each object that takes the focus, read from the AT-SPI bus with
libatspi as screen readers (Orca) read it. The first line says that it listens.

Needs Debian's python3-gi and gir1.2-atspi-2.0, so it runs on Debian's interpreter.
"""

import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


def describe(node):
    return {
        "role": node.get_role_name(),
        "name": node.get_name(),
        "states": sorted(state.value_nick for state in node.get_state_set().get_states()),
    }


def children(node):
    return [describe(node.get_child_at_index(i)) for i in range(node.get_child_count())]


def report(kind, node, **more):
    print(json.dumps(dict(describe(node), event=kind, **more)), flush=True)


def on_event(event):
    if not event.detail1:
        return
    source = event.source
    try:
        if event.type == "object:state-changed:showing":
            if source.get_role() == Atspi.Role.POPUP_MENU:
                report("menu", source, children=children(source))
        elif event.type == "object:state-changed:focused":
            parent = source.get_parent()
            report("focus", source, parent=dict(describe(parent), children=children(parent)))
    except GLib.Error:
        pass  # gone before it could be read


def main():
    listener = Atspi.EventListener.new(on_event)
    for kind in ("object:state-changed:showing", "object:state-changed:focused"):
        listener.register(kind)
    print(json.dumps({"event": "listening"}), flush=True)
    Atspi.event_main()
    return 0


if __name__ == "__main__":
    sys.exit(main())
