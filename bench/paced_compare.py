"""Streams the long answers of desktop_bench.py to two or more Brimlark programs in turns, in
the same minutes, each answer followed by the bare reader of the same stream: on a machine
whose load changes from minute to minute, the one fair way to set two builds side by side.
Runs inside tests/support/testenv.py --x11 --keyring, as desktop_bench.py does:

  tests/support/testenv.py --x11 --keyring -- python3 bench/paced_compare.py --build build \\
      --program before=OLD/build/brimlark --program now=build/brimlark --rounds 4

Prints the median CPU per token of each program and case, and the bare reader's beside it."""

import argparse
import json
import os
import statistics
import subprocess
import sys
import time

import desktop_bench as bench
import x11probe


def warm_up(display, stand_in, pid):
    """A short answer first, as the first use after start."""
    request = len(stand_in.command(op="requests")["requests"])
    stand_in.command(op="enqueue", response=bench.stream_script(bench.answer_tokens(50), 0))
    bench.press_to_map(display)
    stand_in.command(op="wait_requests", count=request + 1, timeout=10)
    stand_in.answered_at(request)
    bench.wait_quiet(pid)
    display.press("Escape")
    time.sleep(2)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True, help="the tree of the references")
    parser.add_argument("--program", action="append", required=True, metavar="NAME=PATH")
    parser.add_argument("--rounds", type=int, default=4)
    parser.add_argument("--cases", default="burst,paced 500/s,paced 100/s,paced 20/s")
    options = parser.parse_args()
    programs = [tuple(entry.split("=", 1)) for entry in options.program]
    cases = [case for case in [("burst", bench.BURST_TOKENS, 0)] + bench.PACED_ANSWERS
             if case[0] in options.cases.split(",")]

    display = x11probe.Display()
    tray = subprocess.Popen(["trayer", "--edge", "top", "--align", "right", "--widthtype",
                             "request"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    bench.store_api_key()
    stand_in = bench.start_stand_in()
    front = subprocess.Popen([os.path.join(options.build, "tests", "x11", "brimlark_front_app"),
                              "--text", "Explain this", "--select"], stdout=subprocess.PIPE,
                             text=True)
    front.stdout.readline()
    bare = bench.BareReader(options.build, stand_in)
    bare.read(stand_in, bench.answer_tokens(50), 0)
    rows = []
    for round_index in range(options.rounds):
        # Each round starts with another program, so none always runs first.
        shift = round_index % len(programs)
        for name, path in programs[shift:] + programs[:shift]:
            process, _ = bench.start_program(display, path)
            warm_up(display, stand_in, process.pid)
            for case, count, pause in cases:
                bench.log(f"{name}: {case}, round {round_index + 1}")
                tokens = bench.answer_tokens(count)
                request = len(stand_in.command(op="requests")["requests"])
                row = bench.stream_answer(display, stand_in, process.pid, tokens, pause, request)
                rows.append({"program": name, "case": case,
                             "per_token": sum(row["cpu_ms_per_token"].values()),
                             "bare": sum(bare.read(stand_in, tokens, pause).values())})
            bench.stop(process)
    bare.close()
    front.terminate()
    stand_in.close()
    bench.stop(tray)
    for case, _, _ in cases:
        for name, _ in programs:
            mine = [row for row in rows if row["program"] == name and row["case"] == case]
            print(f"{case:12} {name:10} CPU per token, median of {len(mine)}: "
                  f"{statistics.median(row['per_token'] for row in mine):.4f} ms "
                  f"(bare reader {statistics.median(row['bare'] for row in mine):.4f} ms)")
    print(json.dumps(rows))


if __name__ == "__main__":
    main()
