#!/usr/bin/env python3
"""Runs every benchmark and writes one Markdown table of the figures to <build>/bench/results.md.
Each figure sits beside the reference measured in the same run (the peers, Python's json, the
tesseract command, a naive rendering), so their ratio holds on a noisy machine.

  bench/run_benchmarks.py --build build [--no-peers] [--no-desktop] [--idle-seconds 30]
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TESTENV = os.path.join(HERE, "..", "tests", "support", "testenv.py")
GOOGLE_BENCHMARKS = ["markdown_streaming_bench", "markdown_parser_bench", "markdown_freeze_bench",
                     "text_recognition_bench"]
PEERS = ["copyq", "flameshot"]


def google_benchmark(build, name):
    """The rows of one Google Benchmark program: name, time, and its counters."""
    program = os.path.join(build, "bench", name)
    # Some programs print a summary of their own after the runs: the JSON goes to a file.
    out = os.path.join(build, "bench", name + ".json")
    subprocess.run([program, f"--benchmark_out={out}", "--benchmark_out_format=json"],
                   check=True, stdout=subprocess.DEVNULL,
                   env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    with open(out) as results:
        runs = json.load(results)["benchmarks"]
    rows = []
    for run in runs:
        skip = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads",
                "iterations", "real_time", "cpu_time", "time_unit", "family_index",
                "per_family_instance_index", "aggregate_name", "aggregate_unit", "label"}
        counters = ", ".join(f"{key} {value:.4g}" for key, value in run.items()
                             if key not in skip and isinstance(value, (int, float)))
        rows.append((run["name"], f"{run['real_time']:.4g} {run['time_unit']}", counters))
    return rows


def install_peers():
    missing = [peer for peer in PEERS if shutil.which(peer) is None]
    if missing:
        apt = ["apt-get", "-o", "DPkg::Lock::Timeout=600"]
        if os.geteuid() != 0:
            apt = ["sudo"] + apt
        subprocess.run(apt + ["install", "-y", "--no-install-recommends"] + missing, check=True)


def desktop(build, options):
    command = [sys.executable, TESTENV, "--x11", "--keyring", "--", sys.executable,
               os.path.join(HERE, "desktop_bench.py"), "--build", build,
               "--idle-seconds", str(options.idle_seconds)]
    if options.peers:
        command.append("--peers")
    output = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    return json.loads(output.strip().splitlines()[-1])


def figure(value, unit="", digits=3):
    return "n/a" if value is None else f"{value:.{digits}g}{unit}"


def first_token_rows(drawn):
    """Seen on the screen: the selection capture, the request and the first token drawn."""
    return [f"| hotkey (XTest) → first streamed token drawn | "
            f"{figure(statistics.median(drawn) if drawn else None, ' ms')} | "
            f"{figure(min(drawn, default=None), ' ms')} | "
            f"{figure(max(drawn, default=None), ' ms')} | {len(drawn)} |"]


def request_sent_rows(sent, primary):
    """The selection capture's part of the wait: the front application copies at once, so this
    is the copy keystroke, the wait for the copy, the restore and the request's way out; with
    selectionSource = primary only the read of PRIMARY and the request's way out."""
    rows = []
    for how, times in [("selection copied", sent), ("PRIMARY read", primary)]:
        rows.append(f"| hotkey (XTest) → request received by the chat stand-in, {how} | "
                    f"{figure(statistics.median(times) if times else None, ' ms')} | "
                    f"{figure(min(times, default=None), ' ms')} | "
                    f"{figure(max(times, default=None), ' ms')} | {len(times)} |")
    return rows


def desktop_tables(results):
    lines = ["## The program under Xvfb with a tray host (trayer)", "",
             "| program | start → tray icon docked | idle RSS | idle CPU | idle wakeups "
             "| idle threads |",
             "|---|---|---|---|---|---|"]
    for row in results["startup"]:
        lines.append(f"| {row['program']} | {figure(row['start_to_tray_ms'], ' ms')} | "
                     f"{figure(row['idle_rss_mib'], ' MiB')} | "
                     f"{figure(row['idle_cpu_s'], ' s')} over the idle span | "
                     f"{row['idle_wakeups']} | {row['idle_threads']} |")
    ready = results.get("hotkeys_ready_ms")
    if ready and ready["brimlark"] and ready["bare"]:
        mine, bare = statistics.median(ready["brimlark"]), statistics.median(ready["bare"])
        lines += ["", "| start → hotkeys ready (median) | brimlark | bare Qt program, same grabs "
                  "| ratio | runs |", "|---|---|---|---|---|",
                  f"| Alt+Shift+E no longer reaches another client's focused window | "
                  f"{figure(mine, ' ms')} | {figure(bare, ' ms')} | {mine / bare:.2f} | "
                  f"{len(ready['brimlark'])} |"]
    answers = results["answers"]
    popup = answers["popup_ms"]
    lines += ["", "| hotkey (XTest) → popup mapped | median | min | max | popups |",
              "|---|---|---|---|---|",
              f"| brimlark | {figure(statistics.median(popup) if popup else None, ' ms')} | "
              f"{figure(min(popup, default=None), ' ms')} | "
              f"{figure(max(popup, default=None), ' ms')} | {len(popup)} |",
              *first_token_rows(answers.get("first_token_ms", [])),
              *request_sent_rows(answers.get("request_sent_ms", []),
                                 answers.get("request_sent_primary_ms", [])),
              "", "| 5,000-token answer | CPU | last byte → last token drawn | "
              "last byte → main thread idle | peak RSS | RSS 5 s after close | "
              "threads after close |",
              "|---|---|---|---|---|---|---|"]
    for kind in ["burst", "paced"]:
        row = answers[kind]
        lines.append(f"| {kind} | {figure(row['cpu_s'], ' s')} | "
                     f"{figure(row['last_byte_to_last_paint_ms'], ' ms')} | "
                     f"{figure(row['last_byte_to_idle_ms'], ' ms')} | "
                     f"{figure(row['peak_rss_mib'], ' MiB')} | "
                     f"{figure(row['rss_after_close_mib'], ' MiB')} | "
                     f"{row['threads_after_close']} |")
    lines += ["", f"Threads at start {answers['start_threads']}, idle after "
              f"{len(popup)} popups {answers['idle_threads_after_popups']}. The connection is kept "
              "for 30 s after the popup closed, for the next one.", ""]
    return lines


def decode_table(build):
    script = os.path.join(HERE, "decode_instructions.sh")
    program = os.path.join(build, "bench", "chunk_decode_bench")
    if not (os.path.exists(script) and os.path.exists(program)):
        return ["## Instructions per decoded event", "", "Not built here: no decode benchmark.", ""]
    table = subprocess.run([script, program], check=True, capture_output=True, text=True).stdout
    return ["## Instructions per decoded event (callgrind)", "", table.rstrip(), ""]


def shipped_table(build):
    """What an install puts in place: executables and run-time modules, and what the program links."""
    with tempfile.TemporaryDirectory() as prefix:
        subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True,
                       capture_output=True)
        executables, modules = [], []
        for folder, _, names in os.walk(prefix):
            for name in names:
                path = os.path.join(folder, name)
                with open(path, "rb") as file:
                    if file.read(4) != b"\x7fELF":
                        continue
                (modules if name.endswith(".so") else executables).append(
                    os.path.relpath(path, prefix))
    linked = subprocess.run(["ldd", os.path.join(build, "brimlark")], check=True,
                            capture_output=True, text=True).stdout.strip().splitlines()
    return ["## What an install holds", "", "| executables | run-time modules | "
            "libraries the program links (ldd) |", "|---|---|---|",
            f"| {len(executables)} ({', '.join(sorted(executables))}) | "
            f"{len(modules)} ({', '.join(sorted(modules))}) | {len(linked)} |", ""]


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build")
    parser.add_argument("--idle-seconds", type=float, default=30)
    parser.add_argument("--no-peers", dest="peers", action="store_false",
                        help="leave copyq and flameshot out")
    parser.add_argument("--no-desktop", dest="desktop", action="store_false",
                        help="only the in-process benchmarks")
    options = parser.parse_args()
    build = os.path.abspath(options.build)

    lines = ["# Brimlark benchmarks", ""] + shipped_table(build)
    if options.desktop:
        if options.peers:
            install_peers()
        lines += desktop_tables(desktop(build, options))
    lines += decode_table(build)
    for name in GOOGLE_BENCHMARKS:
        print(f"running {name}", file=sys.stderr)
        lines += [f"## {name}", "", "| case | time | counters |", "|---|---|---|"]
        lines += [f"| {case} | {time} | {counters} |"
                  for case, time, counters in google_benchmark(build, name)]
        lines.append("")

    path = os.path.join(build, "bench", "results.md")
    with open(path, "w") as out:
        out.write("\n".join(lines))
    print("\n".join(lines))
    print(f"written to {path}", file=sys.stderr)


if __name__ == "__main__":
    main()
