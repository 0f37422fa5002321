"""Measures the real programs on the test display that tests/support/testenv.py provides (Xvfb,
openbox, a private bus with gnome-keyring): start-up, idle cost and threads of Brimlark beside
the peers, the hotkey to the popup and to the request sent (the selection copied, or read from
PRIMARY), and long answers streamed from the
local chat stand-in. Prints one JSON object with the figures."""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import time

import x11probe

HERE = os.path.dirname(os.path.abspath(__file__))
STAND_IN = os.path.join(HERE, "..", "tests", "support", "chat_stand_in.py")
PAGE = os.sysconf("SC_PAGE_SIZE")
TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def main_thread_ns(pid):
    with open(f"/proc/{pid}/schedstat") as schedstat:
        return int(schedstat.read().split()[0])


def status_mib(pid, field):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1]) / 1024
    return 0.0


def threads(pid):
    return len(os.listdir(f"/proc/{pid}/task"))


def wakeups(pid):
    """Context switches of all the process's threads so far: each is a wakeup or a preemption."""
    switches = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as status:
                switches += sum(int(line.split()[1]) for line in status
                                if line.startswith(("voluntary_ctxt_switches:",
                                                    "nonvoluntary_ctxt_switches:")))
        except FileNotFoundError:
            pass  # a thread that ended meanwhile
    return switches


def log(text):
    print(f"desktop_bench: {text}", file=sys.stderr, flush=True)


def start_docked(display, command, timeout=20):
    """Starts `command`; gives the process and the seconds until its tray icon was docked."""
    display.drain()
    started = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    docked = display.wait_for({x11probe.REPARENT_NOTIFY}, timeout, parent_not_root=True)
    log(f"{command[0]} started, tray icon docked: {docked is not None}")
    return process, None if docked is None else docked - started


def stop(process):
    process.terminate()
    try:
        process.wait(5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def start_to_hotkeys_ready(display, command, timeout=20):
    """Seconds from starting `command` until Alt+Shift+E no longer reaches a focused window of
    the probe's own: from then on another client's grab takes it."""
    display.focus_own_window()
    if not display.reaches_own_window("alt", "shift", "e"):
        raise RuntimeError("Alt+Shift+E is grabbed before the program starts")
    started = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    ready = None
    while ready is None and time.monotonic() - started < timeout:
        if not display.reaches_own_window("alt", "shift", "e"):
            ready = time.monotonic() - started
        else:
            time.sleep(0.001)
    stop(process)
    return ready


def hotkeys_ready(display, build, runs):
    """Brimlark and the bare Qt program with the same grabs, started in turns."""
    programs = {"brimlark": [os.path.join(build, "brimlark")],
                "bare": [os.path.join(build, "bench", "bare_hotkey_program")]}
    figures = {name: [] for name in programs}
    for _ in range(runs):
        for name, command in programs.items():
            ready = start_to_hotkeys_ready(display, command)
            if ready is not None:
                figures[name].append(ready * 1000)
            time.sleep(0.5)
    log(f"start to hotkeys ready (ms): {figures}")
    return figures


def idle(pid, seconds):
    before = cpu_seconds(pid)
    switches_before = wakeups(pid)
    time.sleep(seconds)
    return {"idle_cpu_s": cpu_seconds(pid) - before, "idle_rss_mib": status_mib(pid, "VmRSS"),
            "idle_threads": threads(pid), "idle_wakeups": wakeups(pid) - switches_before}


def startup(display, name, command, idle_seconds):
    process, docked = start_docked(display, command)
    figures = {"program": name, "start_to_tray_ms": None if docked is None else docked * 1000}
    time.sleep(2)  # let the start settle before idle is measured
    figures.update(idle(process.pid, idle_seconds))
    stop(process)
    return figures


class StandIn:
    def __init__(self, folder):
        self._process = subprocess.Popen([sys.executable, STAND_IN, "--dir", folder],
                                         stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                         text=True)
        hello = json.loads(self._process.stdout.readline())
        self.port, self.ca = hello["port"], hello["ca"]

    def command(self, **command):
        self._process.stdin.write(json.dumps(command) + "\n")
        self._process.stdin.flush()
        return json.loads(self._process.stdout.readline())

    def received_at(self, index, timeout=10):
        """The monotonic time at which request `index` had arrived in full."""
        self.command(op="wait_requests", count=index + 1, timeout=timeout)
        requests = self.command(op="requests")["requests"]
        if len(requests) <= index:
            raise RuntimeError(f"request {index} did not arrive")
        return requests[index]["received_at"]

    def answered_at(self, index, timeout=300):
        """The monotonic time (the clock is the system's, shared by processes) of the last byte
        of the answer to request `index`."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            requests = self.command(op="requests")["requests"]
            if len(requests) > index and "answered_at" in requests[index]:
                return requests[index]["answered_at"]
            time.sleep(0.005)
        raise RuntimeError(f"request {index} was not answered")

    def close(self):
        self._process.stdin.close()
        self._process.wait(10)


def event(content):
    chunk = {"id": "b", "object": "chat.completion.chunk", "created": 1, "model": "bench",
             "choices": [{"index": 0, "delta": {"content": content}, "finish_reason": None}]}
    return "data: " + json.dumps(chunk) + "\n\n"


def answer_tokens(count):
    """A Markdown answer of `count` tokens of about five characters: paragraphs, lists, code."""
    words = ["The ", "quick ", "**brown** ", "fox ", "`jumps` ", "over ", "the ", "lazy ",
             "dog. "]
    tokens = []
    for i in range(count):
        if i % 120 == 119:
            tokens.append("\n\n- item ")
        elif i % 400 == 399:
            tokens.append("\n\n```\ncode\n```\n\n")
        else:
            tokens.append(words[i % len(words)])
    return tokens


def stream_script(tokens, pause):
    role = "data: " + json.dumps({"choices": [{"index": 0, "delta": {"role": "assistant"}}]})
    if pause:
        steps = [{"send": role + "\n\n"}]
        for token in tokens:
            steps += [{"send": event(token)}, {"sleep": pause}]
    else:
        steps = [{"send": role + "\n\n" + "".join(event(t) for t in tokens)}]
    steps.append({"send": "data: [DONE]\n\n"})
    return {"steps": steps}


def wait_quiet(pid, quiet_seconds=0.3, timeout=60):
    """Waits until the main thread has not run for `quiet_seconds`; the time it last ran."""
    last, last_change = main_thread_ns(pid), time.monotonic()
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        time.sleep(0.001)
        now = main_thread_ns(pid)
        if now != last:
            last, last_change = now, time.monotonic()
        elif time.monotonic() - last_change >= quiet_seconds:
            break
    return last_change


# The first token of the short answers: full blocks, drawn as one solid bar of text colour that
# nothing else in the popup has (its loading row, header and divider are lighter or shorter).
FIRST_TOKEN = "\u2588" * 24
# The long answers end with the same bar in a paragraph of its own, which nothing before it
# draws: when it shows, the popup has painted the whole answer and scrolled to its end.
LAST_TOKEN = "\n\n" + FIRST_TOKEN
DARK = bytes(1 if value <= 0x50 else 0 for value in range(256))
SOLID_DARK_RUN = b"\x01" * 60


def has_solid_dark_run(pixels):
    """Whether 60 pixels in a row are dark in all three channels. Done on whole channels at
    once (a regular expression over the pixels takes about 16 ms a look, which would blur the
    times measured with it); about 1 ms for a popup."""
    dark = -1
    for channel in range(3):
        dark &= int.from_bytes(pixels[channel::4].translate(DARK), "big")
    return SOLID_DARK_RUN in dark.to_bytes(len(pixels) // 4, "big")


def wait_drawn(display, window, timeout=10):
    """The monotonic time at which the first token shows in the mapped window's rectangle."""
    deadline = time.monotonic() + timeout
    rect = None
    while time.monotonic() < deadline:
        rect = rect or display.geometry(window)
        pixels = display.screen_pixels(rect) if rect else b""
        # A window not painted yet shows black: the bar counts on the light card only.
        samples = pixels[0::4 * 97]
        painted = samples and sum(1 for blue in samples if blue > 0xA0) > len(samples) // 2
        if painted and has_solid_dark_run(pixels):
            return time.monotonic()
        time.sleep(0.0005)
    return None


def store_api_key():
    """As a configured user's: without a key the program opens its welcome window at start,
    and that window's text field (its blinking cursor) is not what idle measures."""
    subprocess.run(["secret-tool", "store", "--label=Brimlark", "user", "openai-api-key",
                    "server", "org.brimlark.Brimlark", "type", "plaintext"],
                   input=b"sk-bench", check=True)


def start_session(display, build, extra_settings=""):
    """The chat stand-in, the settings pointing at it, the front application with its text
    selected, and the program started: (stand_in, front, program)."""
    stand_in = StandIn(tempfile.mkdtemp(prefix="brimlark-bench-"))
    config = os.path.join(os.environ["XDG_CONFIG_HOME"], "brimlark")
    os.makedirs(config, exist_ok=True)
    with open(os.path.join(config, "brimlark.conf"), "w") as settings:
        settings.write(f"apiBaseURL = https://127.0.0.1:{stand_in.port}/v1\n"
                       f"caCertificates = {stand_in.ca}\n" + extra_settings)
    front = subprocess.Popen([os.path.join(build, "tests", "x11", "brimlark_front_app"), "--text",
                              "Explain this", "--select"], stdout=subprocess.PIPE, text=True)
    front.stdout.readline()
    program, _ = start_docked(display, [os.path.join(build, "brimlark")])
    time.sleep(2)
    return stand_in, front, program


def end_session(stand_in, front, program):
    stop(program)
    front.terminate()
    stand_in.close()


def request_sent_ms(display, stand_in, first_request, runs):
    """Hotkey presses timed to the arrival of their request at the stand-in."""
    sent = []
    for index in range(first_request, first_request + runs):
        display.drain()
        stand_in.command(op="enqueue", response=stream_script(answer_tokens(5), 0))
        pressed = display.press("alt", "shift", "e")
        sent.append((stand_in.received_at(index) - pressed) * 1000)
        time.sleep(0.3)
        display.press("Escape")
        time.sleep(0.3)
    return sent


def answers(display, build, runs, request_runs, token_count, pace):
    stand_in, front, program = start_session(display, build)
    pid = program.pid
    figures = {"start_threads": threads(pid), "popup_ms": [], "requests": 0}
    tokens = answer_tokens(token_count)
    for kind, pause in [("warm", 0), ("burst", 0), ("paced", pace)]:
        script = stream_script(tokens[:50] if kind == "warm" else tokens + [LAST_TOKEN], pause)
        stand_in.command(op="enqueue", response=script)
        log(f"answer: {kind}")
        cpu_before = cpu_seconds(pid)
        display.drain()
        pressed = display.press("alt", "shift", "e")
        mapped = display.wait_for({x11probe.MAP_NOTIFY}, 5)
        drawn = None
        if mapped is not None:
            figures["popup_ms"].append((mapped - pressed) * 1000)
            if kind != "warm":
                drawn = wait_drawn(display, display.matched_window, timeout=60)
        stand_in.command(op="wait_requests", count=figures["requests"] + 1, timeout=10)
        figures["requests"] += 1
        last_byte = stand_in.answered_at(figures["requests"] - 1)
        # The program is done when its main thread goes quiet.
        done = wait_quiet(pid)
        if kind != "warm":
            figures[kind] = {"cpu_s": cpu_seconds(pid) - cpu_before,
                             "last_byte_to_last_paint_ms":
                                 None if drawn is None else (drawn - last_byte) * 1000,
                             "last_byte_to_idle_ms": max(0.0, (done - last_byte) * 1000),
                             "peak_rss_mib": status_mib(pid, "VmHWM")}
        display.press("Escape")
        time.sleep(5)
        if kind != "warm":
            figures[kind]["rss_after_close_mib"] = status_mib(pid, "VmRSS")
            figures[kind]["threads_after_close"] = threads(pid)
    figures["first_token_ms"] = []
    for _ in range(runs):
        display.drain()
        stand_in.command(op="enqueue", response=stream_script([FIRST_TOKEN] + tokens[:20], 0))
        pressed = display.press("alt", "shift", "e")
        mapped = display.wait_for({x11probe.MAP_NOTIFY}, 5)
        if mapped is not None:
            figures["popup_ms"].append((mapped - pressed) * 1000)
            drawn = wait_drawn(display, display.matched_window)
            if drawn is not None:
                figures["first_token_ms"].append((drawn - pressed) * 1000)
        figures["requests"] += 1
        stand_in.command(op="wait_requests", count=figures["requests"], timeout=10)
        time.sleep(0.5)
        display.press("Escape")
        time.sleep(0.5)
    figures["request_sent_ms"] = request_sent_ms(display, stand_in, figures["requests"],
                                                 request_runs)
    figures["requests"] += request_runs
    log(f"hotkey to request sent (ms): {figures['request_sent_ms']}")
    time.sleep(3)
    figures["idle_threads_after_popups"] = threads(pid)
    end_session(stand_in, front, program)
    return figures


def primary_request_sent(display, build, runs):
    """Hotkey to request with selectionSource = primary: no copy is waited for. The front
    application's text is selected by keyboard, so it owns PRIMARY and answers at once."""
    session = start_session(display, build, "selectionSource = primary\n")
    display.press("control", "a")
    time.sleep(0.3)
    # The first press also sets up the connection, as the copied runs' earlier answers did.
    request_sent_ms(display, session[0], 0, 1)
    sent = request_sent_ms(display, session[0], 1, runs)
    log(f"hotkey to request sent, PRIMARY read (ms): {sent}")
    end_session(*session)
    return sent


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", required=True)
    parser.add_argument("--idle-seconds", type=float, default=30)
    parser.add_argument("--tokens", type=int, default=5000)
    parser.add_argument("--pace", type=float, default=0.002, help="seconds between paced tokens")
    parser.add_argument("--popups", type=int, default=9)
    parser.add_argument("--request-runs", type=int, default=20,
                        help="hotkey presses timed to the request's arrival")
    parser.add_argument("--ready-runs", type=int, default=15)
    parser.add_argument("--peers", action="store_true")
    options = parser.parse_args()

    display = x11probe.Display()
    tray = subprocess.Popen(["trayer", "--edge", "top", "--align", "right", "--widthtype",
                             "request"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    store_api_key()
    ready = hotkeys_ready(display, options.build, options.ready_runs)
    results = {"startup": [startup(display, "brimlark", [os.path.join(options.build, "brimlark")],
                                   options.idle_seconds)]}
    if options.peers:
        for name, command in [("copyq", ["copyq"]), ("flameshot", ["flameshot"])]:
            results["startup"].append(startup(display, name, command, options.idle_seconds))
    results["hotkeys_ready_ms"] = ready
    results["answers"] = answers(display, options.build, options.popups, options.request_runs,
                                 options.tokens, options.pace)
    results["answers"]["request_sent_primary_ms"] = primary_request_sent(
        display, options.build, options.request_runs)
    stop(tray)
    print(json.dumps(results))


if __name__ == "__main__":
    main()
