"""Measures the real programs on the test display that tests/support/testenv.py provides (Xvfb,
openbox, a private bus with gnome-keyring): start-up, idle cost and threads of Brimlark beside
the peers, the first and later popups beside a bare Qt program's window, the hotkey to each step
of an action run (from the program's brimlark.timing lines and from outside; the selection
copied, or read from PRIMARY) and long answers streamed from the local chat stand-in, at once
and at the pace of real services, beside a bare Qt reader of the same streams. Prints one JSON
object with the figures."""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import threading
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


def hotkeys_ready(display, build, program, runs):
    """Brimlark and the bare Qt program with the same grabs, started in turns."""
    programs = {"brimlark": [program],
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
        # The pause falls between tokens: the last one is followed by the end at once.
        steps = [{"send": role + "\n\n"}]
        for index, token in enumerate(tokens):
            steps += ([{"sleep": pause}] if index else []) + [{"send": event(token)}]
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


# The paced answers: how many tokens, and the seconds between two, as services send them.
PACED_ANSWERS = [("paced 500/s", 5000, 0.002), ("paced 100/s", 2000, 0.01),
                 ("paced 20/s", 400, 0.05)]
BURST_TOKENS = 5000


def thread_cpu(pid):
    """CPU seconds of each thread so far, by role: the main thread, Qt's HTTP thread and the
    rest (the X event reader, thread pools, D-Bus), from the scheduler's own nanoseconds."""
    cpu = {"main": 0.0, "http": 0.0, "other": 0.0}
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/comm") as comm:
                name = comm.read().strip()
            with open(f"/proc/{pid}/task/{task}/schedstat") as schedstat:
                seconds = int(schedstat.read().split()[0]) / 1e9
        except FileNotFoundError:
            continue  # a thread that ended meanwhile
        role = ("main" if task == str(pid) else
                "http" if name.startswith("QNetworkAccess") else "other")
        cpu[role] += seconds
    return cpu


class TimingLog:
    """The program's brimlark.timing lines, read from its standard error as they come: each
    names a step of an action run and the monotonic milliseconds at which it happened."""

    def __init__(self, stream):
        self._lines = []
        self._lock = threading.Lock()
        threading.Thread(target=self._read, args=(stream,), daemon=True).start()

    def _read(self, stream):
        for line in stream:
            parts = line.split()
            if len(parts) == 3 and parts[0] == "brimlark.timing:":
                with self._lock:
                    self._lines.append((parts[1], float(parts[2]) / 1000))

    def steps_after(self, moment, until, timeout=10):
        """The steps logged at or after `moment`, once step `until` is among them. A program
        that has logged none so far (an older build) is given a moment only."""
        with self._lock:
            if not self._lines:
                timeout = min(timeout, 0.5)
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            with self._lock:
                steps = {}
                for step, at in self._lines:
                    if at >= moment and step not in steps:
                        steps[step] = at
            if until in steps:
                return steps
            time.sleep(0.002)
        return steps


def start_program(display, program):
    """Brimlark started as a user starts it, with its timing lines on; once docked and
    settled."""
    environment = dict(os.environ, QT_LOGGING_RULES="brimlark.timing.debug=true")
    display.drain()
    process = subprocess.Popen([program], stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True, env=environment)
    docked = display.wait_for({x11probe.REPARENT_NOTIFY}, 20, parent_not_root=True)
    log(f"brimlark started, tray icon docked: {docked is not None}")
    time.sleep(2)
    return process, TimingLog(process.stderr)


def press_to_map(display):
    """Presses the hotkey; the milliseconds until a window was mapped, and that window."""
    display.drain()
    pressed = display.press("alt", "shift", "e")
    mapped = display.wait_for({x11probe.MAP_NOTIFY}, 5)
    return pressed, None if mapped is None else (mapped - pressed) * 1000


def run_steps(timing, stand_in, pressed, mapped_ms, request):
    """From the press to each step of the run it started: the program's own timing lines,
    the stand-in's arrival of request `request`, in milliseconds."""
    steps = timing.steps_after(pressed, "first-chunk", timeout=5)
    steps["received"] = stand_in.received_at(request)
    figures = {step: (at - pressed) * 1000 for step, at in steps.items()}
    figures["mapped"] = mapped_ms
    return figures


def popups(display, build, program, stand_in, starts, later):
    """The first popup after a start and the later ones, Brimlark and the bare Qt program
    (which maps a window with the popup's flags on the same grab) started afresh in turns.
    Brimlark's presses are also timed step by step: the first one after a start reads the key
    from the keyring and opens the service's connection for the first time."""
    figures = {name: {"first": [], "later": []} for name in ["brimlark", "bare"]}
    figures["steps"] = {"first": [], "later": []}
    for _ in range(starts):
        process, timing = start_program(display, program)
        for press in range(later + 1):
            kind = "first" if press == 0 else "later"
            request = len(stand_in.command(op="requests")["requests"])
            stand_in.command(op="enqueue", response=stream_script(answer_tokens(5), 0))
            pressed, ms = press_to_map(display)
            if ms is not None:
                figures["brimlark"][kind].append(ms)
                figures["steps"][kind].append(run_steps(timing, stand_in, pressed, ms, request))
            time.sleep(0.5)
            display.press("Escape")
            time.sleep(1)
        stop(process)
        stand_in.command(op="clear_scripts")
        time.sleep(0.5)
        bare = subprocess.Popen([os.path.join(build, "bench", "bare_hotkey_program")],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(2)
        for press in range(later + 1):
            _, ms = press_to_map(display)
            if ms is not None:
                figures["bare"]["first" if press == 0 else "later"].append(ms)
            time.sleep(0.5)
            display.press("Escape")
            time.sleep(1)
        stop(bare)
        time.sleep(0.5)
    log(f"hotkey to popup mapped (ms): {figures}")
    return figures


def stream_answer(display, stand_in, pid, tokens, pause, requests):
    """One answer streamed into a popup: CPU by thread, the last byte to the last token drawn
    and to the main thread idle, peak and later memory."""
    stand_in.command(op="enqueue", response=stream_script(tokens + [LAST_TOKEN], pause))
    cpu_before = thread_cpu(pid)
    press_to_map(display)
    # The screen is read for the last token only near the end: reading it all along would
    # load the X server for the whole stream.
    time.sleep(max(0.0, len(tokens) * pause - 2))
    drawn = wait_drawn(display, display.matched_window, timeout=120)
    stand_in.command(op="wait_requests", count=requests + 1, timeout=10)
    last_byte = stand_in.answered_at(requests)
    done = wait_quiet(pid)  # the program is done when its main thread goes quiet
    cpu_after = thread_cpu(pid)
    cpu = {role: cpu_after[role] - cpu_before[role] for role in cpu_after}
    figures = {"tokens": len(tokens), "cpu_s": sum(cpu.values()),
               "cpu_ms_per_token": {role: seconds * 1000 / len(tokens)
                                    for role, seconds in cpu.items()},
               "last_byte_to_last_paint_ms": None if drawn is None else (drawn - last_byte) * 1000,
               "last_byte_to_idle_ms": max(0.0, (done - last_byte) * 1000),
               "peak_rss_mib": status_mib(pid, "VmHWM")}
    display.press("Escape")
    time.sleep(5)
    figures["rss_after_close_mib"] = status_mib(pid, "VmRSS")
    figures["threads_after_close"] = threads(pid)
    return figures


# The steps of an action run the program logs, in their order.
RUN_STEPS = ["started", "key", "text", "request", "first-chunk"]


class BareReader:
    """bench/bare_stream_reader: the same streams read by a bare Qt program, on a connection
    kept from one answer to the next as Brimlark keeps its."""

    def __init__(self, build, stand_in):
        self._url = f"https://127.0.0.1:{stand_in.port}/v1/chat/completions"
        self._process = subprocess.Popen(
            [os.path.join(build, "bench", "bare_stream_reader"), stand_in.ca],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.pid = self._process.pid

    def read(self, stand_in, tokens, pause):
        """CPU by thread for one answer, from the request to the body read in full."""
        stand_in.command(op="enqueue", response=stream_script(tokens, pause))
        before = thread_cpu(self.pid)
        self._process.stdin.write(self._url + "\n")
        self._process.stdin.flush()
        if not self._process.stdout.readline():
            raise RuntimeError("bare_stream_reader ended")
        after = thread_cpu(self.pid)
        return {role: (after[role] - before[role]) * 1000 / len(tokens) for role in after}

    def close(self):
        self._process.stdin.close()
        self._process.wait(10)


def answers(display, build, program, stand_in, runs, request_runs, rounds):
    process, timing = start_program(display, program)
    pid = process.pid
    # Requests are counted in the stand-in's log, which holds those of earlier parts.
    figures = {"start_threads": threads(pid), "popup_ms": [],
               "requests": len(stand_in.command(op="requests")["requests"])}
    # A short answer first, as the first use after start, so that the long ones find what a
    # popup needs built.
    stand_in.command(op="enqueue", response=stream_script(answer_tokens(50), 0))
    _, ms = press_to_map(display)
    figures["popup_ms"].append(ms)
    stand_in.command(op="wait_requests", count=figures["requests"] + 1, timeout=10)
    stand_in.answered_at(figures["requests"])
    figures["requests"] += 1
    wait_quiet(pid)
    display.press("Escape")
    time.sleep(5)
    bare = BareReader(build, stand_in)
    bare.read(stand_in, answer_tokens(50), 0)  # its connection, as Brimlark has one by now
    figures["requests"] += 1
    # CPU time on a shared machine varies from minute to minute: each answer is streamed in
    # several rounds, each to Brimlark and then to the bare reader, and the medians are shown.
    cases = [("burst", BURST_TOKENS, 0)] + PACED_ANSWERS
    for name, _, _ in cases:
        figures[name] = {"rounds": [], "bare_rounds": []}
    for round_index in range(rounds):
        for name, count, pause in cases:
            log(f"answer: {name}, round {round_index + 1}")
            tokens = answer_tokens(count)
            figures[name]["rounds"].append(stream_answer(display, stand_in, pid, tokens, pause,
                                                         figures["requests"]))
            figures["requests"] += 1
            figures[name]["bare_rounds"].append(bare.read(stand_in, tokens, pause))
            figures["requests"] += 1
    bare.close()
    figures["first_token_ms"] = []
    for _ in range(runs):
        stand_in.command(op="enqueue",
                         response=stream_script([FIRST_TOKEN] + answer_tokens(20), 0))
        pressed, ms = press_to_map(display)
        if ms is not None:
            figures["popup_ms"].append(ms)
            drawn = wait_drawn(display, display.matched_window)
            if drawn is not None:
                figures["first_token_ms"].append((drawn - pressed) * 1000)
        figures["requests"] += 1
        stand_in.command(op="wait_requests", count=figures["requests"], timeout=10)
        time.sleep(0.5)
        display.press("Escape")
        time.sleep(0.5)
    # The way from the key to the first chunk, step by step, without the screen polled.
    figures["steps_ms"] = {step: [] for step in ["mapped"] + RUN_STEPS + ["received"]}
    for _ in range(request_runs):
        stand_in.command(op="enqueue", response=stream_script(answer_tokens(5), 0))
        pressed, ms = press_to_map(display)
        steps = run_steps(timing, stand_in, pressed, ms, figures["requests"])
        figures["requests"] += 1
        for step, times in figures["steps_ms"].items():
            if step in steps:
                times.append(steps[step])
        time.sleep(0.3)
        display.press("Escape")
        time.sleep(0.3)
    log(f"hotkey to each step (ms): {figures['steps_ms']}")
    time.sleep(3)
    figures["idle_threads_after_popups"] = threads(pid)
    stop(process)
    return figures


def write_settings(stand_in, extra_settings=""):
    """The program's settings pointing at the stand-in, and `extra_settings` lines."""
    config = os.path.join(os.environ["XDG_CONFIG_HOME"], "brimlark")
    os.makedirs(config, exist_ok=True)
    with open(os.path.join(config, "brimlark.conf"), "w") as settings:
        settings.write(f"apiBaseURL = https://127.0.0.1:{stand_in.port}/v1\n"
                       f"caCertificates = {stand_in.ca}\n" + extra_settings)


def start_stand_in():
    """The chat stand-in, and the program's settings pointing at it."""
    stand_in = StandIn(tempfile.mkdtemp(prefix="brimlark-bench-"))
    write_settings(stand_in)
    return stand_in


def primary_steps(display, program, stand_in, runs):
    """The way from the key to the first chunk with selectionSource = primary: no copy is
    waited for. The front application's text is selected by keyboard, so it owns PRIMARY and
    answers at once."""
    write_settings(stand_in, "selectionSource = primary\n")
    process, timing = start_program(display, program)
    display.press("control", "a")
    time.sleep(0.3)
    figures = {step: [] for step in ["mapped"] + RUN_STEPS + ["received"]}
    # The first press also sets up the connection, as the copied runs' earlier answers did.
    for press in range(runs + 1):
        request = len(stand_in.command(op="requests")["requests"])
        stand_in.command(op="enqueue", response=stream_script(answer_tokens(5), 0))
        pressed, ms = press_to_map(display)
        steps = run_steps(timing, stand_in, pressed, ms, request)
        if press:
            for step, times in figures.items():
                if step in steps:
                    times.append(steps[step])
        time.sleep(0.3)
        display.press("Escape")
        time.sleep(0.3)
    log(f"hotkey to each step, PRIMARY read (ms): {figures}")
    stop(process)
    write_settings(stand_in)
    return figures


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", required=True,
                        help="the build tree of the references (bare programs, front app)")
    parser.add_argument("--program", help="the Brimlark to measure (default: the one of --build)")
    parser.add_argument("--paced-rounds", type=int, default=3,
                        help="rounds of the long answers, each beside the bare reader")
    parser.add_argument("--idle-seconds", type=float, default=30)
    parser.add_argument("--popups", type=int, default=9,
                        help="hotkey presses timed to the first token drawn")
    parser.add_argument("--popup-starts", type=int, default=5,
                        help="starts of each program timed to their first and later popups")
    parser.add_argument("--later-popups", type=int, default=3)
    parser.add_argument("--request-runs", type=int, default=20,
                        help="hotkey presses timed to the request's arrival")
    parser.add_argument("--ready-runs", type=int, default=15)
    parser.add_argument("--peers", action="store_true")
    options = parser.parse_args()
    program = options.program or os.path.join(options.build, "brimlark")

    display = x11probe.Display()
    tray = subprocess.Popen(["trayer", "--edge", "top", "--align", "right", "--widthtype",
                             "request"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    store_api_key()
    ready = hotkeys_ready(display, options.build, program, options.ready_runs)
    results = {"startup": [startup(display, "brimlark", [program],
                                   options.idle_seconds)]}
    if options.peers:
        for name, command in [("copyq", ["copyq"]), ("flameshot", ["flameshot"])]:
            results["startup"].append(startup(display, name, command, options.idle_seconds))
    results["hotkeys_ready_ms"] = ready
    stand_in = start_stand_in()
    front = subprocess.Popen([os.path.join(options.build, "tests", "x11", "brimlark_front_app"),
                              "--text", "Explain this", "--select"], stdout=subprocess.PIPE,
                             text=True)
    front.stdout.readline()
    results["popups_ms"] = popups(display, options.build, program, stand_in,
                                  options.popup_starts, options.later_popups)
    results["answers"] = answers(display, options.build, program, stand_in, options.popups,
                                 options.request_runs, options.paced_rounds)
    results["answers"]["steps_primary_ms"] = primary_steps(display, program, stand_in,
                                                           options.request_runs)
    front.terminate()
    stand_in.close()
    stop(tray)
    print(json.dumps(results))


if __name__ == "__main__":
    main()
