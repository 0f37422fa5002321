#!/usr/bin/env python3
"""Peak memory and CPU of the program while the service floods it with one answer.

Runs the real program on a test display against the local stand-in of the chat service, selects
a text in a front application, presses the hotkey and lets the stand-in send the flood in one
burst. Reports the program's peak RSS and its CPU time until it has gone quiet, one Markdown
table row per case. Run it inside the test environment, which gives it the display and the
keyring:

  python3 tests/support/testenv.py --x11 --keyring -- python3 bench/flood_memory.py \\
      --program build/brimlark --front-app build/tests/x11/brimlark_front_app
"""

import argparse
import json
import os
import resource
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
STAND_IN = os.path.join(HERE, "..", "tests", "support", "chat_stand_in.py")
API_KEY = "sk-flood-measurement"


def content_event(text):
    chunk = {"id": "chatcmpl-flood", "object": "chat.completion.chunk", "created": 1700000000,
             "model": "gpt-4o-mini",
             "choices": [{"index": 0, "delta": {"content": text}, "finish_reason": None}]}
    return "data: " + json.dumps(chunk, separators=(",", ":")) + "\n\n"


def cases():
    piece = "flood words "  # 12 bytes of answer per event
    for megabytes in (1, 2):
        events = megabytes * 1024 * 1024 // len(piece)
        yield ("%d MB answer in one burst" % megabytes,
               [{"send": content_event(piece), "repeat": events},
                {"send": "data: [DONE]\n\n"}])
    yield ("one 50 MB line without a line feed",
           [{"send": "data: " + "x" * 1024, "repeat": 50 * 1024}])


class StandIn:
    def __init__(self, directory):
        self.process = subprocess.Popen([sys.executable, STAND_IN, "--dir", directory],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        hello = json.loads(self.process.stdout.readline())
        self.port, self.ca = hello["port"], hello["ca"]

    def command(self, command):
        self.process.stdin.write(json.dumps(command) + "\n")
        self.process.stdin.flush()
        return json.loads(self.process.stdout.readline())

    def stop(self):
        self.process.stdin.close()
        self.process.wait(10)


def store_key():
    # The item as the program's key store writes it through QtKeychain and libsecret.
    subprocess.run(["secret-tool", "store", "--label=Brimlark", "xdg:schema", "org.qt.keychain",
                    "server", "org.brimlark.Brimlark", "user", "openai-api-key",
                    "type", "plaintext"], input=API_KEY.encode(), check=True)


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def wait_until_quiet(pid, limit):
    """Waits until the program has used no CPU for two seconds, or `limit` seconds passed."""
    start = time.monotonic()
    last, quiet_since = cpu_seconds(pid), time.monotonic()
    while time.monotonic() - start < limit:
        time.sleep(0.25)
        now = cpu_seconds(pid)
        if now - last > 0.02:
            last, quiet_since = now, time.monotonic()
        elif time.monotonic() - quiet_since > 2:
            return True
    return False


def measure(options, stand_in, steps):
    """Peak RSS (MiB), CPU seconds, whether the program survived, whether it went quiet."""
    stand_in.command({"op": "enqueue", "response": {"status": 200, "steps": steps}})
    front = subprocess.Popen([options.front_app, "--text", "flood me", "--select"],
                             stdout=subprocess.PIPE, text=True)
    assert front.stdout.readline().strip() == "ready"
    # An address-space cap keeps a runaway from taking the machine (and its other users) down.
    limit = options.memory_limit_gib * 1024 ** 3
    program = subprocess.Popen(
        [options.program], stdout=subprocess.DEVNULL,
        preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_AS, (limit, limit)))
    try:
        time.sleep(1.5)
        subprocess.run(["xdotool", "key", "alt+shift+e"], check=True)
        stand_in.command({"op": "wait_requests", "count": options.expected_requests,
                          "timeout": 10})
        quiet = wait_until_quiet(program.pid, options.limit)
        # Looks without reaping, so that wait4 below still gets the usage of a dead program.
        alive = os.waitid(os.P_PID, program.pid,
                          os.WEXITED | os.WNOHANG | os.WNOWAIT) is None
    finally:
        front.terminate()
        front.wait(10)
    if alive:
        program.terminate()
    _, status, usage = os.wait4(program.pid, 0)
    program.returncode = status
    return usage.ru_maxrss / 1024, usage.ru_utime + usage.ru_stime, alive, quiet


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--front-app", required=True)
    parser.add_argument("--limit", type=float, default=180, help="seconds per case at most")
    parser.add_argument("--memory-limit-gib", type=int, default=8,
                        help="address space the program may take")
    options = parser.parse_args()

    directory = tempfile.mkdtemp(prefix="flood-")
    stand_in = StandIn(directory)
    config = os.path.join(os.environ["XDG_CONFIG_HOME"], "brimlark")
    os.makedirs(config, exist_ok=True)
    with open(os.path.join(config, "brimlark.conf"), "w") as settings:
        settings.write("apiBaseURL = https://127.0.0.1:%d/v1\ncaCertificates = %s\n"
                       % (stand_in.port, stand_in.ca))
    store_key()

    print("| case | peak RSS (MiB) | CPU (s) | program alive | went quiet |")
    print("|---|---|---|---|---|")
    options.expected_requests = 0
    for name, steps in cases():
        options.expected_requests += 1
        rss, cpu, alive, quiet = measure(options, stand_in, steps)
        print("| %s | %.0f | %.2f | %s | %s |" % (name, rss, cpu, alive, quiet), flush=True)
    stand_in.stop()


if __name__ == "__main__":
    main()
