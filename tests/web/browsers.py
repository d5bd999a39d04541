"""The three browser engines the page is tried in, each from Debian's packages and driven through
WebDriver by selenium: Chromium through chromedriver, headless; Firefox through its own Marionette,
headless, behind our WebDriver bridge (marionette.py); WebKit's GTK browser through
WebKitWebDriver, on a private Xvfb display of its own, as it has no headless mode.

    browser = start_browser("firefox", 1280, 900)

With accessible=True the browser shows its window on a private display, as a screen reader
needs it (a headless Chromium or Firefox tells the accessibility bus nothing), and offers its
accessible objects on the session bus of the process (accessibility_bus.py).
"""

import atexit
import contextlib
import glob
import os
import shutil
import subprocess
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.remote.webelement import WebElement

from marionette import MarionetteBridge

ENGINES = ("chromium", "firefox", "webkit")

# The drivers and browsers, as Debian installs them; CHROMEDRIVER may be set to another, as may
# the variable SUMAREL_CHROMEDRIVER.
CHROMEDRIVER = os.environ.get("SUMAREL_CHROMEDRIVER")
FIREFOX = "/usr/bin/firefox-esr"
WEBKIT_DRIVER = "/usr/bin/WebKitWebDriver"
WEBKIT_BROWSER = (glob.glob("/usr/lib/*/webkit2gtk-4.1/MiniBrowser") or [""])[0]


def start_browser(engine, width=1280, height=900, accessible=False):
    """A fresh browser of the engine whose page area is about width x height CSS pixels."""
    start = {"chromium": _chromium, "firefox": _firefox, "webkit": _webkit}[engine]
    if not accessible or engine == "webkit":
        return start(width, height, accessible)
    with _on_private_display():
        return start(width, height, accessible)


def _chromium(width, height, accessible):
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    shown = ("--force-renderer-accessibility",) if accessible else ("--headless=new",)
    for argument in shown + ("--no-sandbox", "--disable-gpu",
                             "--disable-dev-shm-usage", f"--window-size={width},{height}",
                             "--force-device-scale-factor=1", "--lang=cs"):
        options.add_argument(argument)
    service = Service(executable_path=CHROMEDRIVER) if CHROMEDRIVER else Service()
    browser = webdriver.Chrome(service=service, options=options)
    browser.engine = "chromium"
    browser.process_id = browser.service.process.pid
    return browser


class Firefox(webdriver.Remote):
    """selenium's client on the bridge, which ends Firefox with the session."""

    def __init__(self, headless=True):
        self.bridge = MarionetteBridge(FIREFOX, headless=headless)
        try:
            super().__init__(command_executor=self.bridge.url, options=webdriver.FirefoxOptions())
        except Exception:
            self.bridge.quit()
            raise
        self.engine = "firefox"
        self.process_id = self.bridge.process.pid

    def quit(self):
        try:
            super().quit()
        finally:
            self.bridge.quit()


def _firefox(width, height, accessible):
    browser = Firefox(headless=not accessible)
    _fit_page_area(browser, width, height)
    return browser


class WebKitElement(WebElement):
    """An element whose text is its rendered text, as WebDriver defines it. WebKitWebDriver's
    own answer leaves out text that cannot be selected, such as a title bar's caption."""

    @property
    def text(self):
        return self.parent.execute_script("return arguments[0].innerText;", self)


def _webkit(width, height, accessible):
    options = webdriver.WebKitGTKOptions()
    options.binary_location = WEBKIT_BROWSER
    options.add_argument("--automation")
    with _on_private_display():
        browser = webdriver.WebKitGTK(executable_path=WEBKIT_DRIVER, options=options)
    browser.engine = "webkit"
    browser._web_element_cls = WebKitElement
    browser.process_id = browser.service.process.pid
    _fit_page_area(browser, width, height)
    return browser


def _fit_page_area(browser, width, height):
    """Sizes the window so that its page area, within the browser's own bars, is as asked."""
    browser.set_window_size(width, height)
    inner = browser.execute_script("return [innerWidth, innerHeight];")
    browser.set_window_size(2 * width - inner[0], 2 * height - inner[1])


@contextlib.contextmanager
def _on_private_display():
    """DISPLAY set to the private display for the programs started meanwhile."""
    previous = os.environ.get("DISPLAY")
    os.environ["DISPLAY"] = private_display()
    try:
        yield
    finally:
        if previous is None:
            del os.environ["DISPLAY"]
        else:
            os.environ["DISPLAY"] = previous


_display = None


def private_display():
    """The display WebKit's windows open on: one Xvfb for this process, larger than any window
    asked for, ended when the process ends."""
    global _display
    if _display is None:
        scratch = tempfile.mkdtemp(prefix="sumarel-xvfb-")
        number_file = os.path.join(scratch, "display")
        with open(number_file, "w") as out:
            xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(out.fileno()), "-nolisten", "tcp",
                                     "-screen", "0", "2560x1600x24"],
                                    pass_fds=(out.fileno(),), stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
        for _ in range(200):
            with open(number_file) as file:
                number = file.read()
            if number.endswith("\n"):
                break
            if xvfb.poll() is not None:
                raise RuntimeError("Xvfb did not start")
            time.sleep(0.05)
        else:
            raise RuntimeError("Xvfb gave no display")

        def stop():
            xvfb.terminate()
            xvfb.wait()
            shutil.rmtree(scratch, ignore_errors=True)

        atexit.register(stop)
        _display = f":{number.strip()}"
    return _display


def insert_text(browser, text):
    """Puts text in at the focused control's selection as a paste does, with the input events
    a paste brings: through Chromium's own input, elsewhere through the page's editing command."""
    if browser.engine == "chromium":
        browser.execute_cdp_cmd("Input.insertText", {"text": text})
    else:
        browser.execute_script("document.execCommand('insertText', false, arguments[0]);", text)


def accessible_nodes(browser):
    """The role and name that the engine gives each shown control, window and menu of the page,
    as WebDriver tells them, with an empty description, which WebDriver does not tell."""
    elements = browser.execute_script(
        "return [...document.querySelectorAll('input, button, [role], dialog, .window')]"
        "    .filter(e => e.checkVisibility());")
    return [(element.aria_role, element.accessible_name, "") for element in elements]
