#!/usr/bin/env python3
"""Runs every benchmark and writes one Markdown table of the figures to <build>/bench/results.md.
Each figure sits beside the reference measured in the same run (the peers, Python's json, the
tesseract command, a naive rendering), so their ratio holds on a noisy machine.

  bench/run_benchmarks.py --build build [--no-peers] [--no-desktop] [--idle-seconds 30]
                          [--program OTHER/brimlark --no-in-process --out FILE]

--program measures another build's program (an older one, say) with this tree's references.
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
GOOGLE_BENCHMARKS = ["markdown_streaming_bench", "popup_stream_bench", "markdown_parser_bench",
                     "markdown_freeze_bench",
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
               "--idle-seconds", str(options.idle_seconds),
               "--paced-rounds", str(options.paced_rounds)]
    if options.program:
        command += ["--program", os.path.abspath(options.program)]
    if options.peers:
        command.append("--peers")
    output = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    return json.loads(output.strip().splitlines()[-1])


def figure(value, unit="", digits=3):
    return "n/a" if value is None else f"{value:.{digits}g}{unit}"


def spread(values):
    """Median, min and max of the values, and how many there are."""
    values = [value for value in values if value is not None]
    if not values:
        return "n/a | n/a | n/a | 0"
    return (f"{figure(statistics.median(values), ' ms')} | {figure(min(values), ' ms')} | "
            f"{figure(max(values), ' ms')} | {len(values)}")


def popup_rows(popups):
    """First and later popups beside the bare program's window on the same grab, started in
    turns in the same run; the goal is within 1.5 times the bare program's time."""
    lines = ["| hotkey (XTest) → window mapped | brimlark median | bare Qt program median | "
             "ratio (goal ≤ 1.5) | brimlark min–max | bare min–max | presses |",
             "|---|---|---|---|---|---|---|"]
    for kind, label in [("first", "first popup after start"), ("later", "later popups")]:
        mine, bare = popups["brimlark"][kind], popups["bare"][kind]
        if not mine or not bare:
            lines.append(f"| {label} | n/a | n/a | n/a | | | 0 |")
            continue
        ratio = statistics.median(mine) / statistics.median(bare)
        lines.append(f"| {label} | {figure(statistics.median(mine), ' ms')} | "
                     f"{figure(statistics.median(bare), ' ms')} | {ratio:.2f} | "
                     f"{figure(min(mine))}–{figure(max(mine), ' ms')} | "
                     f"{figure(min(bare))}–{figure(max(bare), ' ms')} | {len(mine)} |")
    return lines


# The steps of an action run, as the program logs them (brimlark.timing) and as the chat
# stand-in and the screen see them.
STEP_LABELS = [("mapped", "popup mapped (MapNotify)"),
               ("started", "run started (the hotkey handled)"),
               ("key", "API key read (keyring)"),
               ("text", "selection captured (copied and waited for, or read from PRIMARY)"),
               ("request", "request handed to the connection"),
               ("received", "request received by the chat stand-in (connection set-up, sending)"),
               ("first-chunk", "first chunk read by the program")]


def median(values):
    values = [value for value in values if value is not None]
    return statistics.median(values) if values else None


def step_rows(popups, answers):
    """From the hotkey to each step of the run, against a local service that answers at once,
    so that every millisecond is the program's or the desktop's: the first press after a start
    (key read from the keyring, connection opened), the later ones, and later ones with the
    selection read from PRIMARY instead of copied, beside the bare Qt program's window on the
    same key. A step's own share is the difference of the medians."""
    columns = [("first press after start", [run for run in popups.get("steps", {}).get("first", [])]),
               ("later presses", answers.get("steps_ms", {})),
               ("later presses, PRIMARY read", answers.get("steps_primary_ms", {}))]
    floor = median(popups["bare"]["first"] + popups["bare"]["later"])
    lines = ["| hotkey (XTest) → | " + " | ".join(f"{label}: median | its step's own"
                                                for label, _ in columns) + " | presses |",
             "|---|" + "---|---|" * len(columns) + "---|"]
    previous = [0.0] * len(columns)
    for step, label in STEP_LABELS:
        cells, counts = [], []
        for index, (_, runs) in enumerate(columns):
            values = ([run.get(step) for run in runs] if isinstance(runs, list)
                      else runs.get(step, []))
            values = [value for value in values if value is not None]
            value = median(values)
            own = ""
            if value is not None and step != "mapped":
                own = figure(value - previous[index], " ms")
                previous[index] = value
            cells += [figure(value, " ms"), own]
            counts.append(str(len(values)))
        lines.append(f"| {label} | " + " | ".join(cells) + f" | {', '.join(counts)} |")
    drawn = answers.get("first_token_ms", [])
    own = figure(statistics.median(drawn) - previous[1], " ms") if drawn else ""
    lines.append(f"| first streamed token drawn (read from the screen) | | | "
                 f"{figure(median(drawn), ' ms')} | {own} | | | 0, {len(drawn)}, 0 |")
    lines.append(f"| floor: the bare Qt program's window mapped on the same key | "
                 f"{figure(floor, ' ms')} | | {figure(floor, ' ms')} | | {figure(floor, ' ms')} "
                 f"| | |")
    return lines


def per_token(rounds, role=None):
    """The median over the rounds of the CPU a token cost, of one role or of all threads."""
    return median([sum(row.values()) if role is None else row[role] for row in rounds])


def answer_rows(answers):
    """Long answers at once and at the pace of real services, each streamed in several rounds
    to Brimlark and to the bare reader: CPU per token (medians of the rounds), by thread,
    beside the goal for paced answers and beside the bare reader's."""
    lines = ["| answer | tokens | CPU per token, median (min–max) | goal | bare Qt reader, same "
             "stream | Brimlark ÷ bare | main thread | HTTP thread | other threads | CPU in all "
             "| last byte → last token drawn | last byte → main thread idle | peak RSS | "
             "RSS 5 s after close | rounds |",
             "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"]
    for name in ["burst"] + [name for name in answers if name.startswith("paced")]:
        row = answers.get(name)
        if not row or not row["rounds"]:
            continue
        rounds = [r["cpu_ms_per_token"] for r in row["rounds"]]
        totals = [sum(r.values()) for r in rounds]
        mine, bare = per_token(rounds), per_token(row["bare_rounds"])
        goal = "≤ 0.1 ms" if name == "paced 100/s" else "no worse than before" \
            if name == "burst" else ""
        first = row["rounds"][0]
        lines.append(
            f"| {name} | {first['tokens']} | {figure(mine, ' ms')} ({figure(min(totals))}–"
            f"{figure(max(totals), ' ms')}) | {goal} | {figure(bare, ' ms')} | "
            f"{figure(mine / bare if bare else None, '', 2)} | "
            f"{figure(per_token(rounds, 'main'), ' ms')} | "
            f"{figure(per_token(rounds, 'http'), ' ms')} | "
            f"{figure(per_token(rounds, 'other'), ' ms')} | "
            f"{figure(median([r['cpu_s'] for r in row['rounds']]), ' s')} | "
            f"{figure(median([r['last_byte_to_last_paint_ms'] for r in row['rounds']]), ' ms')} | "
            f"{figure(median([r['last_byte_to_idle_ms'] for r in row['rounds']]), ' ms')} | "
            f"{figure(max(r['peak_rss_mib'] for r in row['rounds']), ' MiB')} | "
            f"{figure(median([r['rss_after_close_mib'] for r in row['rounds']]), ' MiB')} | "
            f"{len(rounds)} |")
    return lines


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
    lines += ["", *popup_rows(results["popups_ms"]), "", *step_rows(results["popups_ms"], answers),
              "", *answer_rows(answers), "",
              "CPU is the scheduler's time of the program's threads from the hotkey until its "
              f"main thread is quiet again. Threads at start {answers['start_threads']}, idle "
              f"after {len(answers['popup_ms'])} popups {answers['idle_threads_after_popups']}. "
              "The connection is kept for 30 s after the popup closed, for the next one.", ""]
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
    parser.add_argument("--no-in-process", dest="in_process", action="store_false",
                        help="only the desktop benchmark")
    parser.add_argument("--paced-rounds", type=int, default=3)
    parser.add_argument("--program", help="the Brimlark to measure, if not the build's own")
    parser.add_argument("--out", help="where the table goes (default <build>/bench/results.md)")
    options = parser.parse_args()
    build = os.path.abspath(options.build)

    lines = ["# Brimlark benchmarks", ""] + shipped_table(build)
    if options.desktop:
        if options.peers:
            install_peers()
        lines += desktop_tables(desktop(build, options))
    if options.program:
        lines.insert(2, f"Measured program: {os.path.abspath(options.program)}\n")
    if options.in_process:
        lines += in_process_tables(build)

    path = options.out or os.path.join(build, "bench", "results.md")
    with open(path, "w") as out:
        out.write("\n".join(lines))
    print("\n".join(lines))
    print(f"written to {path}", file=sys.stderr)


def in_process_tables(build):
    lines = decode_table(build)
    for name in GOOGLE_BENCHMARKS:
        print(f"running {name}", file=sys.stderr)
        lines += [f"## {name}", "", "| case | time | counters |", "|---|---|---|"]
        lines += [f"| {case} | {time} | {counters} |"
                  for case, time, counters in google_benchmark(build, name)]
        lines.append("")
    return lines


if __name__ == "__main__":
    main()
