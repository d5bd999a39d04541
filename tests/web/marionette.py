"""A WebDriver server for Firefox: W3C WebDriver over HTTP on the loopback address, as selenium
speaks it, turned into Firefox's own Marionette protocol (JSON over TCP), as geckodriver does,
which Debian does not package. It starts a headless Firefox on a fresh profile and ends it with
the session.

    bridge = MarionetteBridge("/usr/bin/firefox-esr")
    browser = webdriver.Remote(command_executor=bridge.url, options=webdriver.FirefoxOptions())
"""

import http.server
import json
import os
import re
import socket
import subprocess
import tempfile
import threading
import time

# Preferences of the fresh profile: Marionette on a port of the system's choice, written back into
# the profile, the page's language, one device pixel to the CSS pixel, and no first-run pages.
PREFERENCES = {
    "marionette.port": 0,
    "intl.accept_languages": "cs",
    "layout.css.devPixelsPerPx": "1.0",
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.page": 0,
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
}

# W3C errors that are not the server's fault, by their HTTP status; any other is 500.
STATUS = {"no such element": 404, "no such window": 404, "no such frame": 404,
          "invalid argument": 400, "invalid selector": 400, "javascript error": 500,
          "stale element reference": 404, "element not interactable": 400,
          "element click intercepted": 400, "script timeout": 500, "timeout": 500}

# The W3C routes after /session/ID, each with its Marionette command. {id} is an element's
# reference, {name} a property's, attribute's or style's name.
ROUTES = [
    ("DELETE", "", "Marionette:Quit"),
    ("GET", "/title", "WebDriver:GetTitle"),
    ("POST", "/url", "WebDriver:Navigate"),
    ("GET", "/url", "WebDriver:GetCurrentURL"),
    ("POST", "/refresh", "WebDriver:Refresh"),
    ("POST", "/execute/sync", "WebDriver:ExecuteScript"),
    ("POST", "/execute/async", "WebDriver:ExecuteAsyncScript"),
    ("GET", "/timeouts", "WebDriver:GetTimeouts"),
    ("POST", "/timeouts", "WebDriver:SetTimeouts"),
    ("GET", "/window", "WebDriver:GetWindowHandle"),
    ("GET", "/window/handles", "WebDriver:GetWindowHandles"),
    ("GET", "/window/rect", "WebDriver:GetWindowRect"),
    ("POST", "/window/rect", "WebDriver:SetWindowRect"),
    ("GET", "/screenshot", "WebDriver:TakeScreenshot"),
    ("POST", "/actions", "WebDriver:PerformActions"),
    ("DELETE", "/actions", "WebDriver:ReleaseActions"),
    ("POST", "/element", "WebDriver:FindElement"),
    ("POST", "/elements", "WebDriver:FindElements"),
    ("GET", "/element/active", "WebDriver:GetActiveElement"),
    ("POST", "/element/{id}/element", "WebDriver:FindElement"),
    ("POST", "/element/{id}/elements", "WebDriver:FindElements"),
    ("POST", "/element/{id}/click", "WebDriver:ElementClick"),
    ("POST", "/element/{id}/clear", "WebDriver:ElementClear"),
    ("POST", "/element/{id}/value", "WebDriver:ElementSendKeys"),
    ("GET", "/element/{id}/property/{name}", "WebDriver:GetElementProperty"),
    ("GET", "/element/{id}/attribute/{name}", "WebDriver:GetElementAttribute"),
    ("GET", "/element/{id}/css/{name}", "WebDriver:GetElementCSSValue"),
    ("GET", "/element/{id}/text", "WebDriver:GetElementText"),
    ("GET", "/element/{id}/name", "WebDriver:GetElementTagName"),
    ("GET", "/element/{id}/rect", "WebDriver:GetElementRect"),
    ("GET", "/element/{id}/enabled", "WebDriver:IsElementEnabled"),
    ("GET", "/element/{id}/selected", "WebDriver:IsElementSelected"),
    ("GET", "/element/{id}/displayed", "WebDriver:IsElementDisplayed"),
    ("GET", "/element/{id}/screenshot", "WebDriver:TakeScreenshot"),
    ("GET", "/element/{id}/computedrole", "WebDriver:GetComputedRole"),
    ("GET", "/element/{id}/computedlabel", "WebDriver:GetComputedLabel"),
]


def _route_pattern(path):
    return re.compile("^/session/[^/]+" + re.sub(r"\{(\w+)\}", r"(?P<\1>[^/]+)", path) + "$")


COMPILED = [(method, _route_pattern(path), command) for method, path, command in ROUTES]


class Marionette:
    """One connection to Firefox's Marionette: a command goes as [0, id, name, parameters], its
    answer comes as [1, id, error, result], each message prefixed by its length and a colon."""

    def __init__(self, port):
        self.socket = socket.create_connection(("127.0.0.1", port))
        # A command is one small write awaiting its answer: no waiting to gather more.
        self.socket.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.file = self.socket.makefile("rb")
        self.lock = threading.Lock()
        self.last = 0
        self.receive()  # the greeting: application type and protocol level

    def receive(self):
        length = b""
        while not length.endswith(b":"):
            byte = self.file.read(1)
            if not byte:
                raise ConnectionError("Marionette closed the connection")
            length += byte
        return json.loads(self.file.read(int(length[:-1])))

    def command(self, name, parameters):
        with self.lock:
            self.last += 1
            data = json.dumps([0, self.last, name, parameters]).encode()
            self.socket.sendall(str(len(data)).encode() + b":" + data)
            while True:
                kind, number, error, result = self.receive()
                if kind == 1 and number == self.last:
                    return error, result

    def close(self):
        self.file.close()
        self.socket.close()


class MarionetteBridge:
    """A headless Firefox (or one that shows its window) on a fresh profile and the WebDriver
    server in front of it."""

    def __init__(self, firefox, timeout=60, headless=True):
        self.profile = tempfile.TemporaryDirectory(prefix="sumarel-firefox-")
        with open(os.path.join(self.profile.name, "user.js"), "w") as prefs:
            for name, value in PREFERENCES.items():
                prefs.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        self.process = subprocess.Popen(
            [firefox] + ["--headless"] * headless
            + ["--marionette", "--no-remote", "--profile", self.profile.name],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            env={**os.environ, "MOZ_CRASHREPORTER_DISABLE": "1"})
        self.marionette = Marionette(self._wait_for_port(timeout))
        self.session = None

        bridge = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def setup(self):
                super().setup()
                self.connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

            def log_message(self, *args):
                pass

            def do_GET(self):
                self.answer(*bridge.handle("GET", self.path, {}))

            def do_POST(self):
                length = int(self.headers.get("Content-Length") or 0)
                body = json.loads(self.rfile.read(length) or b"{}") if length else {}
                self.answer(*bridge.handle("POST", self.path, body))

            def do_DELETE(self):
                self.answer(*bridge.handle("DELETE", self.path, {}))

            def answer(self, status, value):
                data = json.dumps({"value": value}).encode()
                self.send_response(status)
                self.send_header("Content-Type", "application/json; charset=utf-8")
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                self.wfile.write(data)

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}"

    def _wait_for_port(self, timeout):
        port_file = os.path.join(self.profile.name, "MarionetteActivePort")
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError(f"Firefox ended with {self.process.returncode} on starting")
            try:
                with open(port_file) as file:
                    port = int(file.read().strip() or 0)
                if port:
                    return port
            except (OSError, ValueError):
                pass
            time.sleep(0.05)
        self.process.kill()
        raise RuntimeError("Firefox opened no Marionette port")

    def handle(self, method, path, body):
        if path == "/status":
            return 200, {"ready": self.session is None, "message": ""}
        if method == "POST" and path == "/session":
            capabilities = body.get("capabilities", {})
            wanted = dict(capabilities.get("alwaysMatch", {}))
            wanted.update((capabilities.get("firstMatch") or [{}])[0])
            wanted = {k: v for k, v in wanted.items() if not k.startswith("moz:firefoxOptions")}
            error, result = self.marionette.command("WebDriver:NewSession", wanted)
            if error:
                return self.error(error)
            self.session = result["sessionId"]
            return 200, {"sessionId": self.session, "capabilities": result["capabilities"]}
        for route_method, pattern, command in COMPILED:
            match = route_method == method and pattern.match(path)
            if not match:
                continue
            parameters = dict(body)
            fields = match.groupdict()
            if "id" in fields:
                if command.startswith("WebDriver:FindElement"):
                    parameters["element"] = fields["id"]
                else:
                    parameters["id"] = fields["id"]
            if "name" in fields:
                parameters["propertyName" if command.endswith("CSSValue") else "name"] = \
                    fields["name"]
            if command == "WebDriver:TakeScreenshot":
                parameters.update(full=False, hash=False, scroll=True)
            if command == "Marionette:Quit":
                # The session ends with the browser, as a session of geckodriver's does.
                parameters = {"flags": ["eForceQuit"]}
            error, result = self.marionette.command(command, parameters)
            if error:
                return self.error(error)
            if command == "Marionette:Quit":
                self.session = None
            # Marionette answers a value that is no object as {"value": ...}.
            if isinstance(result, dict) and set(result) == {"value"}:
                result = result["value"]
            return 200, result
        return 404, {"error": "unknown command", "message": f"{method} {path}", "stacktrace": ""}

    @staticmethod
    def error(error):
        return STATUS.get(error.get("error"), 500), {
            "error": error.get("error", "unknown error"), "message": error.get("message", ""),
            "stacktrace": error.get("stacktrace", "")}

    def quit(self):
        """Ends Firefox, by itself where the session has not ended it, and the server."""
        self.marionette.close()
        if self.session is not None:
            self.process.terminate()
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.server.shutdown()
        self.server.server_close()
        self.profile.cleanup()
