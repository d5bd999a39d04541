"""A static server of a folder on the loopback address that writes down every response it sends,
for the tests and the benchmark that count what a visit to the page fetches.

    server = LoggingServer(folder, compressed=True); ...; server.take_log()
"""

import email.utils
import http.server
import os
import shutil
import subprocess
import tempfile
import threading
import time
import urllib.parse

import browsers

KINDS = {".html": "text/html; charset=utf-8", ".wasm": "application/wasm",
         ".js": "text/javascript", ".woff": "font/woff", ".ico": "image/vnd.microsoft.icon",
         ".png": "image/png", ".svg": "image/svg+xml", ".webmanifest": "application/manifest+json",
         ".txt": "text/plain; charset=utf-8"}


class LoggingServer(http.server.ThreadingHTTPServer):
    """A static server of a folder on the loopback address that writes down every response it
    sends: the path, the status and the bytes of the body. With compressed set it sends a file's
    .br or .gz copy in its place where the browser takes it, as a host serving the build's
    copies does. It answers a request that holds the file's validator with "not modified"."""

    daemon_threads = True

    def __init__(self, folder, compressed=False, port=0):
        super().__init__(("127.0.0.1", port), LoggingHandler)
        self.folder, self.compressed = folder, compressed
        self.log, self.lock = [], threading.Lock()

    def start(self):
        threading.Thread(target=self.serve_forever, daemon=True).start()
        return self

    def stop(self):
        self.shutdown()
        self.server_close()

    @property
    def url(self):
        return f"http://127.0.0.1:{self.server_address[1]}/"

    def take_log(self):
        with self.lock:
            log, self.log = self.log, []
        return log

    def take_quiet_log(self, after=None, quiet=1.5, longest=60):
        """The responses sent once the server has sent after (a file's name, if given) and then
        nothing for quiet seconds, taken as take_log takes them."""
        log, last = [], time.monotonic()
        deadline = last + longest
        while time.monotonic() < deadline:
            time.sleep(0.1)
            more = self.take_log()
            if more:
                log += more
                last = time.monotonic()
            elif ((after is None or any(name == after for name, _, _ in log))
                  and time.monotonic() - last > quiet):
                return log
        raise TimeoutError(f"waited for the server to send {after or 'nothing more'}")


class LoggingHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        name = urllib.parse.urlsplit(self.path).path.lstrip("/") or "index.html"
        path = os.path.join(self.server.folder, name)
        if "/" in name or not os.path.isfile(path):
            return self.answer(name, 404, {}, b"")
        kind = KINDS.get(os.path.splitext(name)[1], "application/octet-stream")
        headers = {"Content-Type": kind, "Vary": "Accept-Encoding"}
        accepted = self.headers.get("Accept-Encoding", "")
        if self.server.compressed:
            for encoding, suffix in (("br", ".br"), ("gzip", ".gz")):
                if encoding in accepted and os.path.isfile(path + suffix):
                    path = path + suffix
                    headers["Content-Encoding"] = encoding
                    break
        stat = os.stat(path)
        tag = f'"{stat.st_size:x}-{stat.st_mtime_ns:x}"'
        headers["ETag"] = tag
        headers["Last-Modified"] = email.utils.formatdate(stat.st_mtime, usegmt=True)
        if name in ("index.html", "service-worker.js"):
            headers["Cache-Control"] = "no-cache"
        if self.headers.get("If-None-Match") == tag:
            return self.answer(name, 304, headers, b"")
        with open(path, "rb") as file:
            self.answer(name, 200, headers, file.read())

    def answer(self, name, status, headers, body):
        self.send_response(status)
        for key, value in headers.items():
            self.send_header(key, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
        with self.server.lock:
            self.server.log.append((name, status, len(body)))

    def log_message(self, *args):
        pass



def webkit_visits(server):
    """A first and a second visit in WebKitGTK's browser as a user runs it, with a profile of its
    own: WebKitWebDriver runs it in a private session, which keeps no HTTP cache, so that nothing
    there can answer "not modified". The browser is started for each visit and ends after it."""
    profile = tempfile.mkdtemp(prefix="sumarel-webkit-")
    environment = dict(os.environ, HOME=profile, DISPLAY=browsers.private_display(),
                       XDG_CACHE_HOME=f"{profile}/cache", XDG_DATA_HOME=f"{profile}/data",
                       XDG_CONFIG_HOME=f"{profile}/config")
    logs = []
    try:
        # The first visit ends when the service worker has fetched its files, the second when
        # the browser has asked for the service worker's script again.
        for last in ("sumarel.webmanifest", "service-worker.js"):
            browser = subprocess.Popen([browsers.WEBKIT_BROWSER, server.url], env=environment,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                logs.append(server.take_quiet_log(last, quiet=3))
            finally:
                browser.terminate()
                browser.wait()
    finally:
        shutil.rmtree(profile, ignore_errors=True)
    return logs

if __name__ == "__main__":
    import argparse
    parser = argparse.ArgumentParser(description="Serves a folder until interrupted.")
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8765)
    parser.add_argument("--compressed", action="store_true",
                        help="send each file's .br or .gz copy where the browser takes it")
    args = parser.parse_args()
    server = LoggingServer(args.folder, args.compressed, args.port)
    print(f"{server.url}index.html", flush=True)
    server.serve_forever()
