#!/usr/bin/env python3
"""What a visit to the web page costs the network: fetches_web.py PAGE_FOLDER [--rounds N]
[--engines ...] (see benchmarks/fetches-web)."""

import argparse
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "web"))
from browsers import ENGINES, start_browser  # noqa: E402
from logging_server import LoggingServer, webkit_visits  # noqa: E402


def wait_for(browser, script, what, timeout=30):
    """Polls the page until script returns true."""
    deadline = time.monotonic() + timeout
    while not browser.execute_script(script):
        if time.monotonic() > deadline:
            raise TimeoutError(f"waited for {what}")
        time.sleep(0.05)


def visit(browser, server):
    """Opens the page, waits until the main window answers and the page is in its service
    worker's care, and gives the time to the main window and the server's responses."""
    browser.get(server.url)
    wait_for(browser, "return performance.getEntriesByName('sumarel-interactive').length > 0",
             "the main window")
    started = browser.execute_script(
        "return performance.getEntriesByName('sumarel-interactive')[0].startTime;")
    wait_for(browser, "return !!navigator.serviceWorker.controller", "the service worker")
    # What the browser still fetches after the page has started, such as the tab's icon.
    return started, server.take_quiet_log()


def summary(log):
    """The responses by file: how many of each status, and the bytes sent."""
    files = {}
    for name, status, size in log:
        counts, sent = files.get(name, ({}, 0))
        counts[status] = counts.get(status, 0) + 1
        files[name] = (counts, sent + size)
    return files


def driven_visits(engine, folder, compressed, rounds):
    """Each round a fresh browser driven through WebDriver: a first visit and a second one.
    Gives the start times of both and the first round's responses of each."""
    firsts, seconds, logs = [], [], None
    for _ in range(rounds):
        server = LoggingServer(folder, compressed).start()
        browser = start_browser(engine)
        try:
            first, first_log = visit(browser, server)
            second, second_log = visit(browser, server)
        finally:
            browser.quit()
            server.stop()
        firsts.append(first)
        seconds.append(second)
        logs = logs or [first_log, second_log]
    return logs, (firsts, seconds)


def report(label, logs, times, rounds):
    """Prints each visit's responses file by file, and gives the line of the table."""
    print(f"{label}:")
    cells = []
    for visit_name, log in zip(("first visit", "second visit"), logs):
        files = summary(log)
        sent = sum(size for _, _, size in log)
        whole = sum(1 for _, status, _ in log if status == 200)
        twice = [name for name, (counts, _) in sorted(files.items()) if counts.get(200, 0) > 1]
        print(f"  {visit_name}: {len(log)} responses, {whole} of them sent whole, {sent} bytes"
              + (f"; sent whole more than once: {', '.join(twice)}" if twice else ""))
        for name, (counts, size) in sorted(files.items()):
            statuses = ", ".join(f"{n} x {status}" for status, n in sorted(counts.items()))
            print(f"    {name:30} {statuses:20} {size:9d} bytes")
        cells.append(f"{len(log)} ({whole} whole), {sent / 1024:.0f} KiB"
                     + (f", twice: {', '.join(twice)}" if twice else ""))
    for visit_name, values in zip(("first", "second"), times or ()):
        print(f"  navigation to the main window answering, {visit_name} visit: median"
              f" {statistics.median(values):.0f} ms ({min(values):.0f}-{max(values):.0f},"
              f" {rounds} rounds)")
        cells.append(f"{statistics.median(values):.0f} ms")
    return f"| {label} | " + " | ".join(cells + ["-"] * (4 - len(cells))) + " |"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--engines", nargs="+", choices=ENGINES, default=list(ENGINES))
    args = parser.parse_args()
    table = []
    for engine in args.engines:
        for compressed in (False, True):
            served = "compressed" if compressed else "uncompressed"
            logs, times = driven_visits(engine, args.page, compressed, args.rounds)
            label = "webkit, private session" if engine == "webkit" else engine
            table.append(report(f"{label}, {served}", logs, times, args.rounds))
            if engine == "webkit":
                server = LoggingServer(args.page, compressed).start()
                try:
                    logs = webkit_visits(server)
                finally:
                    server.stop()
                table.append(report(f"webkit with a profile, {served}", logs, None, args.rounds))
    print()
    print("| engine, served | first visit: responses, sent | second visit |"
          " start, first visit | start, second visit |")
    print("|---|---|---|---:|---:|")
    print("\n".join(table))


if __name__ == "__main__":
    main()
