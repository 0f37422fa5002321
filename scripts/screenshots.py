#!/usr/bin/python3
"""Takes the pictures of Brimlark's windows from the program itself, as a user meets them.

Run inside tests/support/testenv.py --x11 --keyring --accessibility (`make screenshots` does):
it sets up a desktop (a plain background, trayer as the tray, mousepad as the application the
user works in, the local stand-in of the chat service), starts PROGRAM and drives it with real
pointer and key events. Controls are found over AT-SPI, as a screen reader finds them, and every
wait is for something the program shows, so the same steps also work for older builds.

Each picture is saved as OUT/NAME.png: a window with its frame, the menu under the tray, the
popup with some of the editor around it. NAMES are the pictures to take, all when none is given:
%s.

Needs Debian's python3-gi and gir1.2-atspi-2.0, so it runs on Debian's interpreter.
"""

import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

STAND_IN = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "tests",
                        "support", "chat_stand_in.py")
SHOTS = ("welcome", "welcome-refused", "tray-menu", "popup-answer", "popup", "popup-keyboard",
         "actions", "editor", "service", "key-dialog", "about")
BACKGROUND = "#4a5a70"
# Another server, as in the README's example of a local one: Ollama's port and a model of its.
STAND_IN_PORT = 11434
MODEL = "llama3.1"
MARGIN = 16
TIMEOUT = 15.0

SELECTED_TEXT = 'def parse(text):\n    return sorted(text.split(","))\n'
ANSWER = """## What `parse` does

It **splits** a line on commas and returns the fields *sorted*:

1. `text.split(",")` makes the list
   - empty fields stay in it
2. `sorted()` orders it

| call | result |
|---|---|
| `parse("b,a")` | `['a', 'b']` |

> Strings sort by character, so `"10"` comes before `"9"`.
"""
QUESTION = "Does it drop empty fields?"
FOLLOW_UP_ANSWER = """No: `"a,,b"` gives `['', 'a', 'b']`. Filter them out with:

```python
sorted(f for f in text.split(",") if f)
```
"""
MODELS = {"object": "list", "data": [{"id": name, "object": "model"} for name in
                                     ("llama3.1", "qwen2.5:7b", "mistral")]}
REFUSAL = {"error": {"message": "Incorrect API key provided: sk-wrong. You can find your API key "
                                "at https://platform.openai.com/account/api-keys.",
                     "type": "invalid_request_error", "code": "invalid_api_key"}}


class Failure(Exception):
    pass


def run(*argv):
    result = subprocess.run(argv, capture_output=True, text=True, timeout=20)
    if result.returncode != 0:
        raise Failure("%s failed: %s" % (" ".join(argv), result.stderr.strip()))
    return result.stdout


def wait_for(condition, what, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        pump(0.1)
    raise Failure(what + " did not happen in time")


def pump(seconds):
    """Lets time pass while AT-SPI events are delivered."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= deadline:
            return
        time.sleep(0.02)


# --- the display ---------------------------------------------------------------------------

class Rect:
    def __init__(self, x, y, width, height):
        self.x, self.y, self.width, self.height = x, y, width, height

    def center(self):
        return self.x + self.width // 2, self.y + self.height // 2

    def united(self, other):
        left, top = min(self.x, other.x), min(self.y, other.y)
        right = max(self.x + self.width, other.x + other.width)
        bottom = max(self.y + self.height, other.y + other.height)
        return Rect(left, top, right - left, bottom - top)

    def grown(self, by):
        return Rect(self.x - by, self.y - by, self.width + 2 * by, self.height + 2 * by)

    def within(self, bounds):
        left, top = max(self.x, bounds.x), max(self.y, bounds.y)
        right = min(self.x + self.width, bounds.x + bounds.width)
        bottom = min(self.y + self.height, bounds.y + bounds.height)
        return Rect(left, top, right - left, bottom - top)

    def contains(self, other):
        return (self.x <= other.x and self.y <= other.y
                and other.x + other.width <= self.x + self.width
                and other.y + other.height <= self.y + self.height)


def key(*keys):
    run("xdotool", "key", "--delay", "60", *keys)


def type_text(text):
    run("xdotool", "type", "--delay", "30", text)


def click(point):
    run("xdotool", "mousemove", str(point[0]), str(point[1]))
    pump(0.2)
    run("xdotool", "click", "1")


def client_geometry(window):
    info = run("xwininfo", "-id", str(window))

    def number(label):
        return int(re.search(label + r":\s+(-?\d+)", info).group(1))
    return Rect(number("Absolute upper-left X"), number("Absolute upper-left Y"),
                number("Width"), number("Height"))


def frame_geometry(window):
    """The window with the frame the window manager drew around it."""
    client = client_geometry(window)
    extents = run("xprop", "-id", str(window), "_NET_FRAME_EXTENTS")
    numbers = [int(n) for n in re.findall(r"\d+", extents.split("=", 1)[-1])]
    left, right, top, bottom = numbers if len(numbers) == 4 else (0, 0, 0, 0)
    return Rect(client.x - left, client.y - top, client.width + left + right,
                client.height + top + bottom)


def screen():
    size = re.search(r"dimensions:\s+(\d+)x(\d+)", run("xdpyinfo")).groups()
    return Rect(0, 0, int(size[0]), int(size[1]))


def visible_windows(pid):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                           capture_output=True, text=True, timeout=10).stdout.split()
    return [int(window) for window in found]


def active_window():
    """The window with the focus, or None."""
    try:
        return int(run("xdotool", "getactivewindow").strip())
    except (Failure, ValueError):
        return None


def window_class(window):
    try:
        return run("xprop", "-id", str(window), "WM_CLASS")
    except Failure:
        return ""  # gone meanwhile


def save(rect, path):
    area = rect.within(screen())
    run("import", "-window", "root", "-crop",
        "%dx%d+%d+%d" % (area.width, area.height, area.x, area.y), "+repage", path)
    print("saved %s (%dx%d)" % (path, area.width, area.height), flush=True)


# --- AT-SPI ----------------------------------------------------------------------------------

def plain(name):
    """A control's name as it reads, whatever access key marker or blank it kept."""
    return " ".join((name or "").replace("&", " ").split()).split("\t")[0].strip()


def extents(node):
    box = node.get_extents(Atspi.CoordType.SCREEN)
    return Rect(box.x, box.y, box.width, box.height)


def showing_nodes(node, depth=0):
    try:
        if depth == 0:
            # Read afresh: not every toolkit announces each change that a cache would follow.
            node.clear_cache()
        if depth > 1 and not node.get_state_set().contains(Atspi.StateType.SHOWING):
            return
        yield node
        for index in range(node.get_child_count()):
            child = node.get_child_at_index(index)
            if child is not None:
                yield from showing_nodes(child, depth + 1)
    except GLib.Error:
        return  # gone while it was read


def application(pid):
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        child = desktop.get_child_at_index(index)
        if child is not None and child.get_process_id() == pid:
            return child
    return None


def text_view(pid):
    """The editable text of application `pid`."""
    app = application(pid)
    for node in showing_nodes(app) if app is not None else ():
        if node.get_state_set().contains(Atspi.StateType.EDITABLE):
            return node
    return None


class Program:
    """The program under test, as a screen reader and the X server see it."""

    def __init__(self, path, log):
        self.path = path
        self.process = subprocess.Popen([path], stdout=log, stderr=subprocess.STDOUT)
        self.menus = []
        self.listener = Atspi.EventListener.new(self.on_event)
        self.listener.register("object:state-changed:showing")

    def on_event(self, event):
        # Qt keeps popup menus out of the application's tree: they are known by their events.
        try:
            if (event.detail1 and event.source is not None
                    and event.source.get_role() == Atspi.Role.POPUP_MENU
                    and event.source.get_process_id() == self.process.pid):
                self.menus.append(event.source)
        except GLib.Error:
            pass

    def application(self):
        return application(self.process.pid)

    def nodes(self):
        app = self.application()
        return list(showing_nodes(app)) if app is not None else []

    def find(self, name, roles):
        """The first showing control called `name`, in the open menu or in a window."""
        candidates = list(showing_nodes(self.menus[-1])) if self.menus else []
        for node in candidates + self.nodes():
            try:
                if node.get_role_name() in roles and plain(node.get_name()) == plain(name):
                    return node
            except GLib.Error:
                continue
        return None

    def press(self, name, roles=("push button", "menu item")):
        node = wait_for(lambda: self.find(name, roles), "a control named %r" % name)
        click(extents(node).center())

    def editable_in(self, area):
        for node in self.nodes():
            states = node.get_state_set()
            if (states.contains(Atspi.StateType.EDITABLE) and node.get_role_name() != "combo box"
                    and area.contains(extents(node))):
                return node
        return None

    def windows(self):
        return set(visible_windows(self.process.pid))

    def quit(self):
        subprocess.run([self.path, "--quit"], capture_output=True, timeout=10)
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
        self.listener.deregister("object:state-changed:showing")


# --- the chat service --------------------------------------------------------------------------

class StandIn:
    def __init__(self, folder):
        self.process = subprocess.Popen([sys.executable, STAND_IN, "--plain", "--dir", folder,
                                         "--port", str(STAND_IN_PORT)],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        if not self.process.stdout.readline():
            raise Failure("the chat service stand-in did not start on port %d" % STAND_IN_PORT)

    def command(self, **command):
        self.process.stdin.write(json.dumps(command) + "\n")
        self.process.stdin.flush()
        return json.loads(self.process.stdout.readline())

    def enqueue(self, script, path=None):
        command = {"op": "enqueue", "response": script}
        if path:
            command["path"] = path
        self.command(**command)

    def chat_answers(self):
        """How many chat requests were answered in full (the connection test's too)."""
        requests = self.command(op="requests")["requests"]
        return len([r for r in requests
                    if "answered_at" in r and "/chat/completions" in r["path"]])

    def answer(self, script, ask, what):
        """Answers the chat request that `ask` makes with `script`; gives what `ask` gave, once
        the answer is out."""
        before = self.chat_answers()
        self.enqueue(script)
        result = ask()
        wait_for(lambda: self.chat_answers() > before, what)
        return result

    def stop(self):
        self.process.stdin.close()
        self.process.wait(timeout=10)


def streamed(answer):
    def event(delta):
        chunk = {"id": "chatcmpl-screenshots", "object": "chat.completion.chunk",
                 "created": 1700000000, "model": "gpt-4o-mini",
                 "choices": [{"index": 0, "delta": delta, "finish_reason": None}]}
        return {"send": "data: %s\n\n" % json.dumps(chunk)}

    steps = [event({"role": "assistant", "content": ""})]
    for start in range(0, len(answer), 12):
        steps += [event({"content": answer[start:start + 12]}), {"sleep": 0.01}]
    return {"steps": steps + [{"send": "data: [DONE]\n\n"}]}


def json_answer(status, body):
    return {"status": status, "headers": {"Content-Type": "application/json"},
            "steps": [{"send": json.dumps(body)}]}


# --- the pictures ------------------------------------------------------------------------------

class Session:
    def __init__(self, options, scratch):
        self.program_path = options.program
        self.out = options.out
        self.wanted = set(options.names or SHOTS)
        self.scratch = scratch
        self.log = open(os.path.join(scratch, "program.log"), "w")
        self.program = None

    def shot(self, name, rect):
        if name in self.wanted:
            pump(0.6)
            save(rect, os.path.join(self.out, name + ".png"))

    def start(self):
        self.program = Program(self.program_path, self.log)
        wait_for(self.program.application, "the program on the accessibility bus")

    def opened(self, open_it, what, timeout=TIMEOUT):
        """The window that `open_it` opens: the largest new one, the tray icon aside."""
        before = self.program.windows() if self.program else set()
        open_it()

        def new_window():
            windows = [(client_geometry(w), w) for w in self.program.windows() - before]
            windows = [(area.width * area.height, w) for area, w in windows
                       if area.width > 64 and area.height > 64]
            return max(windows)[1] if windows else None
        window = wait_for(new_window, what, timeout)
        pump(0.5)
        return window

    def close(self, window, button, what):
        self.program.press(button, ("push button",))
        wait_for(lambda: window not in self.program.windows(), what + " to close")

    def welcome_window(self):
        return self.opened(self.start, "the welcome window")

    def type_into_key_field(self, window, text):
        field = wait_for(lambda: self.program.editable_in(client_geometry(window)), "a key field")
        click(extents(field).center())
        key("ctrl+a", "BackSpace")
        type_text(text)

    def first_start(self):
        """The welcome window as a new user meets it: OpenAI's service, no key yet."""
        window = self.welcome_window()
        self.shot("welcome", frame_geometry(window))
        self.program.quit()

    def refused_key(self):
        """The welcome window with another server set, after its test refused the key."""
        window = self.welcome_window()
        self.type_into_key_field(window, "sk-wrong")
        self.stand_in.answer(json_answer(401, REFUSAL),
                             lambda: self.program.press("Test Connection", ("push button",)),
                             "the connection test")
        pump(1.0)
        self.shot("welcome-refused", frame_geometry(window))
        self.type_into_key_field(window, "sk-brimlark-screenshots")
        self.close(window, "Save & Continue", "the welcome window")

    def tray_icon(self):
        def docked():
            for window in self.program.windows():
                area = client_geometry(window)
                if area.width <= 48 and area.height <= 48 and area.y < 40:
                    return area
            return None
        return wait_for(docked, "the tray icon")

    def open_menu(self):
        self.program.menus.clear()
        for attempt in range(3):
            try:
                return self.opened(lambda: click(self.tray_icon().center()), "the tray menu",
                                   timeout=3.0)
            except Failure:
                pass  # a click the program took for closing a menu it still thought open
        raise Failure("the tray menu does not open")

    def tray_menu(self):
        """The menu under the tray icon, its first entry reached with Down."""
        menu = self.open_menu()
        key("Down")
        area = client_geometry(menu).united(self.tray_icon())
        self.shot("tray-menu", area.grown(MARGIN))
        key("Escape")
        wait_for(lambda: menu not in self.program.windows(), "the menu to close")

    def from_menu(self, entry):
        self.open_menu()
        return self.opened(lambda: self.program.press(entry), entry)

    def popup(self):
        """The popup beside the pointer over the editor: the answer from its top, after a
        follow-up question, and with the keyboard moved in by the focus key."""
        notes = os.path.join(self.scratch, "parse.py")
        with open(notes, "w") as file:
            file.write(SELECTED_TEXT)
        editor = subprocess.Popen(["mousepad", notes], stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        try:
            window = wait_for(lambda: (lambda w: w if "mousepad" in window_class(w).lower()
                                       else None)(active_window()), "the editor's window")
            run("xdotool", "windowmove", str(window), "60", "80")
            run("xdotool", "windowsize", str(window), "520", "380")
            page = extents(wait_for(lambda: text_view(editor.pid), "the editor's text"))
            pump(0.5)

            def around(panel):
                """From the selected text to the popup's far corner."""
                card = client_geometry(panel).grown(MARGIN)
                return Rect(page.x, page.y, card.x + card.width - page.x,
                            card.y + card.height - page.y)

            panel = self.explain_selection(page)
            run("xdotool", "mousemove", *[str(n) for n in client_geometry(panel).center()])
            run("xdotool", "click", "--repeat", "20", "--delay", "30", "4")  # the wheel, up
            self.shot("popup-answer", around(panel))
            field = wait_for(lambda: self.program.editable_in(client_geometry(panel)),
                             "the follow-up field")
            click(extents(field).center())
            type_text(QUESTION)
            self.stand_in.answer(streamed(FOLLOW_UP_ANSWER), lambda: key("Return"),
                                 "the follow-up's answer")
            pump(1.5)
            self.shot("popup", around(panel))
            self.close_popup(panel)

            run("xdotool", "windowactivate", "--sync", str(window))
            panel = self.explain_selection(page)
            key("alt+shift+Return")
            pump(0.5)
            type_text(QUESTION)
            self.shot("popup-keyboard", around(panel))
            self.close_popup(panel)
        finally:
            editor.terminate()
            editor.wait(timeout=10)

    def explain_selection(self, page):
        """The popup of the hotkey on all the editor's text, with the pointer beside it, once
        its answer is in."""
        key("ctrl+a")
        run("xdotool", "mousemove", str(page.x + 300), str(page.y + 36))
        panel = self.stand_in.answer(
            streamed(ANSWER), lambda: self.opened(lambda: key("alt+shift+e"), "the popup"),
            "the answer")
        pump(1.0)
        return panel

    def close_popup(self, panel):
        key("Escape")
        wait_for(lambda: panel not in self.program.windows(), "the popup to close")

    def settings(self):
        """The actions window, its editor and its service sheet."""
        actions = self.from_menu("Manage Actions...")
        self.shot("actions", frame_geometry(actions))

        area = client_geometry(actions)
        edit = wait_for(lambda: next((n for n in self.program.nodes()
                                      if n.get_role_name() == "push button"
                                      and plain(n.get_name()).startswith("Edit")
                                      and area.contains(extents(n))), None), "an Edit button")
        editor = self.opened(lambda: click(extents(edit).center()), "the action editor")
        self.shot("editor", frame_geometry(editor))
        self.close(editor, "Cancel", "the action editor")

        self.stand_in.enqueue(json_answer(200, MODELS), path="/v1/models")
        service = self.opened(lambda: self.program.press("Service..."), "the service sheet")
        pump(1.0)
        self.shot("service", frame_geometry(service))
        self.close(service, "Cancel", "the service sheet")
        self.close(actions, "Done", "the actions window")

    def menu_window(self, entry, name, button):
        window = self.from_menu(entry)
        self.shot(name, frame_geometry(window))
        self.close(window, button, entry)

    def take(self):
        run("xsetroot", "-solid", BACKGROUND)
        tray = subprocess.Popen(["trayer", "--edge", "top", "--align", "right", "--widthtype",
                                 "pixel", "--width", "120", "--height", "28", "--SetDockType",
                                 "true"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.stand_in = StandIn(os.path.join(self.scratch, "stand-in"))
        try:
            self.first_start()
            self.write_settings(["apiBaseURL = http://127.0.0.1:%d/v1" % STAND_IN_PORT,
                                 "model = " + MODEL])
            self.refused_key()
            self.tray_menu()
            self.popup()
            self.settings()
            self.menu_window("Set API Key...", "key-dialog", "Cancel")
            self.menu_window("About Brimlark", "about", "Close")
        finally:
            if self.program and self.program.process.poll() is None:
                self.program.quit()
            self.stand_in.stop()
            tray.terminate()
            tray.wait(timeout=10)

    @staticmethod
    def write_settings(lines):
        folder = os.path.join(os.environ["XDG_CONFIG_HOME"], "brimlark")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "brimlark.conf"), "w") as file:
            file.write("".join(line + "\n" for line in lines))


def main():
    parser = argparse.ArgumentParser(description=__doc__ % ", ".join(SHOTS),
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True, help="the brimlark binary")
    parser.add_argument("--out", required=True, help="folder for the pictures")
    parser.add_argument("names", nargs="*", metavar="NAME")
    options = parser.parse_args()
    unknown = set(options.names) - set(SHOTS)
    if unknown:
        parser.error("no such picture: " + ", ".join(sorted(unknown)))
    if "BRIMLARK_TEST_ROOT" not in os.environ:
        parser.error("run inside tests/support/testenv.py --x11 --keyring --accessibility")
    os.makedirs(options.out, exist_ok=True)
    Atspi.init()
    with tempfile.TemporaryDirectory() as scratch:
        session = Session(options, scratch)
        try:
            session.take()
        except Failure as failure:
            session.log.flush()
            with open(session.log.name) as log:
                sys.stderr.write(log.read())
            print("screenshots: %s" % failure, file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
