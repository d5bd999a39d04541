#!/usr/bin/env python3
"""Measures the web page: startup_web.py PAGE_FOLDER [--runs N] (see benchmarks/startup-web)."""

import argparse
import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "web"))
from browsers import start_browser  # noqa: E402
from test_page import QuietHandler, start_server  # noqa: E402

# Already compressed: a server sends these as they are.
STORED = (".woff", ".woff2", ".png", ".jpg")


def transferred(folder, names):
    """Each file's size, what a server compressing on the fly at gzip's level 6 sends, and what a
    server sending the build's own compressed files (.br, else .gz) sends."""
    rows = []
    for name in names:
        path = os.path.join(folder, name)
        with open(path, "rb") as file:
            data = file.read()
        sent = len(data) if name.endswith(STORED) else len(gzip.compress(data, 6))
        ahead = min([len(data)] + [os.path.getsize(path + kind) for kind in (".br", ".gz")
                                   if os.path.exists(path + kind)])
        rows.append((name, len(data), sent, ahead))
    return rows


class UncachedHandler(QuietHandler):
    """Has a browser keep nothing it was sent, for engines whose cache WebDriver cannot turn
    off."""

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()


def busy_seconds(root):
    """The processor time used so far by the process root and all its descendants."""
    children = {}
    for entry in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{entry}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue  # a process that just ended
        children.setdefault(int(fields[1]), []).append((int(entry), fields))
    total, waiting = 0, [root]
    while waiting:
        for pid, fields in children.get(waiting.pop(), []):
            total += int(fields[11]) + int(fields[12])
            waiting.append(pid)
    return total / os.sysconf("SC_CLK_TCK")


def settle(browser, quiet=0.05, window=0.5, longest=30):
    """Waits until the browser's processes use less than quiet seconds of processor time in a
    window. A fresh Chromium loads its own built-in pages over its first seconds, which would
    take both of this machine's cores from the page being measured; a user's browser has long
    done that."""
    root = browser.process_id
    before = busy_seconds(root)
    for _ in range(int(longest / window)):
        time.sleep(window)
        now = busy_seconds(root)
        if now - before < quiet:
            return
        before = now


def load(browser, url):
    browser.get(url)
    return browser.execute_async_script(
        "const done = arguments[0];"
        "const wait = () => {"
        "    const mark = performance.getEntriesByName('sumarel-interactive')[0];"
        "    if (mark) done(mark.startTime); else setTimeout(wait, 5);"
        "};"
        "wait();")


def huge_paste(browser, url, runs):
    """Medians of: the paste until drawn; the click's handler, which reads the boxes, adds up and
    opens the error dialog; and the click until the dialog is drawn."""
    pasted, handled, dialog = [], [], []
    for _ in range(runs):
        load(browser, url)
        browser.execute_script("document.getElementById('Main-M1').select();")
        pasted.append(browser.execute_async_script(
            "const done = arguments[0]; const start = performance.now();"
            "document.execCommand('insertText', false, '7'.repeat(10_000_000));"
            "requestAnimationFrame(() => setTimeout(() => done(performance.now() - start)));"))
        handler, drawn = browser.execute_async_script(
            "const done = arguments[0]; const start = performance.now();"
            "document.getElementById('Main-Button1').click();"
            "const handled = performance.now() - start;"
            "requestAnimationFrame(() => setTimeout(() => done([handled,"
            "    document.getElementById('error').open ? performance.now() - start : -1])));")
        handled.append(handler)
        dialog.append(drawn)
    return statistics.median(pasted), statistics.median(handled), statistics.median(dialog)


# The same ten megabytes in Chromium's own input alone on a page, whose button opens a modal
# dialog: what the browser itself costs for the case, with no program behind it.
BARE_PAGE = ("<input id=box spellcheck=false><button id=open>OK</button>"
             "<dialog id=dialog><p>Error</p><button>OK</button></dialog>"
             "<script>document.getElementById('open').onclick ="
             " () => document.getElementById('dialog').showModal();</script>")


def bare_paste(browser, runs):
    dialog = []
    for _ in range(runs):
        browser.get("about:blank")
        browser.execute_script("document.documentElement.innerHTML = arguments[0];"
                               "for (const old of document.scripts) {"
                               "    const script = document.createElement('script');"
                               "    script.textContent = old.textContent; old.replaceWith(script);"
                               "}"
                               "document.getElementById('box').focus();", BARE_PAGE)
        browser.execute_async_script(
            "const done = arguments[0];"
            "document.execCommand('insertText', false, '7'.repeat(10_000_000));"
            "requestAnimationFrame(() => setTimeout(done));")
        dialog.append(browser.execute_async_script(
            "const done = arguments[0]; const start = performance.now();"
            "document.getElementById('open').click();"
            "requestAnimationFrame(() => setTimeout(() => done("
            "    document.getElementById('dialog').open ? performance.now() - start : -1)));"))
    return statistics.median(dialog)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page")
    parser.add_argument("--runs", type=int, default=15)
    args = parser.parse_args()

    server = start_server(args.page)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    browser = start_browser("chromium")
    try:
        browser.execute_cdp_cmd("Network.enable", {})
        browser.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        # Each load a first visit: the page's service worker would serve the later ones.
        browser.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})
        load(browser, url)
        names = ["index.html"] + sorted({
            entry.split("/")[-1] for entry in browser.execute_script(
                "return performance.getEntriesByType('resource').map(e => e.name);")})
        rows = transferred(args.page, names)
        print(f"{'file':32} {'bytes':>9} {'sent':>9} {'ahead':>9}")
        for name, size, sent, ahead in rows:
            print(f"{name:32} {size:9d} {sent:9d} {ahead:9d}")
        print(f"{'total':32} {sum(r[1] for r in rows):9d} {sum(r[2] for r in rows):9d}"
              f" {sum(r[3] for r in rows):9d}"
              f"  ({sum(r[2] for r in rows) / 1024:.0f} KiB sent, target 600 KB; "
              f"{sum(r[3] for r in rows) / 1024:.0f} KiB from the build's compressed files)")

        settle(browser)
        times = [load(browser, url) for _ in range(args.runs)]
        print(f"navigation to the main window answering in Chromium: median {statistics.median(times):.1f} ms"
              f" (min {min(times):.1f}, max {max(times):.1f}; {args.runs} loads, cache off;"
              " target 150 ms)")
        # The loads in their order show whether a fresh browser's warming up is left in them.
        print("  the loads in order, ms: " + " ".join(f"{time:.0f}" for time in times))

        pasted, handled, dialog = huge_paste(browser, url, 5)
        print(f"10 MB pasted into M1: {pasted:.0f} ms to paste and show; {handled:.0f} ms in the"
              f" click's handler, {dialog:.0f} ms from the click to the error dialog drawn"
              " (medians of 5; target 500 ms)")
        print(f"the same in Chromium's input alone on a page: {bare_paste(browser, 5):.0f} ms from"
              " the click to its dialog drawn (median of 5)")
    finally:
        browser.quit()
        server.shutdown()

    uncached = start_server(args.page, UncachedHandler)
    try:
        for engine, name in (("firefox", "Firefox"), ("webkit", "WebKit")):
            print(f"navigation to the main window answering in {name}:"
                  f" {startup(engine, uncached, args.runs)}")
    finally:
        uncached.shutdown()


def startup(engine, server, runs):
    """The median of the loads in another engine, served with nothing to keep."""
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    browser = start_browser(engine)
    try:
        load(browser, url)
        settle(browser)
        times = [load(browser, url) for _ in range(runs)]
    finally:
        browser.quit()
    # These engines give the page its clock to the millisecond only.
    return (f"median {statistics.median(times):.0f} ms (min {min(times):.0f}, max {max(times):.0f};"
            f" {runs} loads, nothing cached; target 150 ms)")


if __name__ == "__main__":
    main()
