#!/usr/bin/env python3
"""The web page of Sumarel beyond a mouse on a large screen: the keyboard alone, a phone's
screen and a zoomed page, touch, the sizing frame, the page's content security policy, the
page offline and installed, and the bridge between the program and the page's script. It drives
the browser of test_page.py with its server and helpers.

    test_reach.py --page BUILD/page [--chromedriver PATH] [unittest options]
"""

import argparse
import base64
import io
import functools
import gzip
import hashlib
import http.server
import json
import os
import threading
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
from collections import Counter

from PIL import Image
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions import interaction
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.pointer_input import PointerInput
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import browsers
import test_page
from logging_server import LoggingServer, webkit_visits
from test_page import start_browser, start_server


def page_copy(edit=lambda html: html, keep_policy=False):
    """A copy of the built page in a temporary folder, its index.html changed by edit. An edited
    script no longer has the hash that the page's policy names, so the copy goes without it
    unless the edit sees to the policy itself."""
    folder = tempfile.mkdtemp()
    shutil.copytree(test_page.PAGE, folder, dirs_exist_ok=True)
    path = os.path.join(folder, "index.html")
    with open(path, encoding="utf-8") as file:
        html = file.read()
    changed = edit(html)
    if changed != html:
        if not keep_policy:
            changed = re.sub(r'<meta http-equiv="Content-Security-Policy"[^>]*>\n', "", changed)
        with open(path, "w", encoding="utf-8") as file:
            file.write(changed)
    return folder


# Records what the page writes to its console, for a test to read in any browser.
CONSOLE = ("<script>window.consoleLines = [];"
           "console.warn = console.error = (...words) => consoleLines.push(words.join(' '));"
           "</script>\n")


class Bridge(test_page.PageTest):
    def test_the_program_stops_at_its_start_naming_a_function_the_page_lacks_or_adds(self):
        # The bridge's object as the build minifies it.
        rows = [
            ("a function missing", "addCommand:addCommand,showError:showError,",
             "addCommand:addCommand,", "the page's script lacks the function SumarelPage.showError"),
            ("a function more", "end:end,", "end:end,extra:()=>{},",
             "the page's script has SumarelPage.extra, which the program does not call"),
        ]
        for rule, old, new, message in rows:
            with self.subTest(rule):
                def edit(html):
                    self.assertIn(old, html)
                    return html.replace("<head>\n", "<head>\n" + CONSOLE, 1).replace(old, new, 1)
                folder = page_copy(edit)
                server = start_server(folder)
                try:
                    self.browser.get(f"http://127.0.0.1:{server.server_address[1]}/index.html")
                    self.wait_for(lambda: any(message in line for line in self.browser.execute_script(
                        "return consoleLines;")), message)
                    self.assertFalse(self.browser.find_elements(By.CSS_SELECTOR, ".window"))
                finally:
                    server.shutdown()
                    server.server_close()
                    shutil.rmtree(folder)


class ReachTest(test_page.PageTest):
    """The suite's browser has a viewport of SIZE CSS pixels."""

    SIZE = (1280, 900)

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        if tuple(cls.SIZE) != (1280, 900):
            cls.set_view(*cls.SIZE)

    @classmethod
    def set_view(cls, width, height):
        # Chromium keeps its window 500 pixels wide at the least, and a headless one counts a
        # browser's bars into its height: its viewport is set by its own protocol. Another
        # browser's window is sized to give the viewport asked for.
        if hasattr(cls.browser, "execute_cdp_cmd"):
            cls.browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
            return
        outer = cls.browser.get_window_size()
        inner = cls.browser.execute_script("return [innerWidth, innerHeight];")
        cls.browser.set_window_size(width + outer["width"] - inner[0],
                                    height + outer["height"] - inner[1])

    def drag(self, element, x, y, pointer="mouse"):
        """A drag from the middle of element by x, y CSS pixels, by mouse or by a finger."""
        kind = interaction.POINTER_TOUCH if pointer == "touch" else interaction.POINTER_MOUSE
        actions = ActionBuilder(self.browser, mouse=PointerInput(kind, pointer))
        actions.pointer_action.move_to(element).pointer_down().move_by(x, y).pointer_up()
        actions.perform()

    def let_the_page_scroll(self):
        """Room for the page to pan, which a finger's drag must not use."""
        self.browser.execute_script(
            "document.body.style.minWidth = document.body.style.minHeight = '300vmax';")

    def element(self, selector):
        return self.browser.find_element(By.CSS_SELECTOR, selector)

    def focused_matches(self, selector):
        return self.browser.execute_script(
            "return document.activeElement.matches(arguments[0]);", selector)

    def open_by_keys(self, form):
        # F10, then the second menu, Nápověda, whose first command opens Help and second About.
        self.press(Keys.F10, Keys.ARROW_RIGHT, Keys.ARROW_DOWN)
        if form == "About":
            self.press(Keys.ARROW_DOWN)
        self.press(Keys.ENTER)
        self.assertTrue(self.shown(form))

    def view(self):
        return self.browser.execute_script(
            "const v = visualViewport; return [v.pageLeft, v.pageTop, v.width, v.height];")


class KeyboardAlone(ReachTest):
    def test_tab_reaches_the_close_box_of_a_window_without_tab_stops_and_it_closes_the_window(self):
        for form, key in (("Help", Keys.SPACE), ("About", Keys.ENTER)):
            with self.subTest(form):
                self.open_page()
                self.open_by_keys(form)
                # Enter and Esc on the window itself close nothing, as on the desktop.
                self.press(Keys.ENTER, Keys.ESCAPE)
                self.assertTrue(self.shown(form))
                self.assertEqual(self.focused_id(), form)
                self.press(Keys.TAB)
                self.assertTrue(self.focused_matches(f"#{form} .close"))
                self.press_shift_tab()
                self.press(Keys.TAB)
                self.assertTrue(self.focused_matches(f"#{form} .close"), "Tab stays on it")
                self.press(key)
                self.assertFalse(self.shown(form))
                self.assertEqual(self.focused_id(), "Main-M1")
                self.assertFalse(self.browser.execute_script(
                    "return document.getElementById('Main').inert;"))
                # Opened again, the window has the focus itself, not its close box.
                self.open_by_keys(form)
                self.assertEqual(self.focused_id(), form)

    def test_main_keeps_its_designed_tab_order_and_closes_by_konec(self):
        self.control("Button2").click()
        self.press(Keys.TAB)
        self.assertEqual(self.focused_id(), "Main-M1")
        self.press(Keys.F10, Keys.ENTER, Keys.ENTER)
        self.wait_for(lambda: self.shown("ended"), "the end")


class SizingGrip(ReachTest):
    def test_each_window_sizes_by_its_grip_by_mouse_and_by_touch(self):
        rows = [
            ("Main", None, "mouse", (-100, -80)),
            ("Main", None, "touch", (60, 40)),
            ("Help", "Nápověda", "mouse", (50, 30)),
            ("About", "O programu", "touch", (-90, -60)),
        ]
        for form, command, pointer, (x, y) in rows:
            with self.subTest(f"{form} by {pointer}"):
                self.open_page()
                if command:
                    self.choose("Nápověda", command)
                self.let_the_page_scroll()
                left, top, width, height = self.window_place(form)
                self.drag(self.element(f"#{form} .grip"), x, y, pointer)
                self.assertEqual(self.window_place(form), [left, top, width + x, height + y])
                self.assertEqual(self.view()[:2], [0, 0], "the page is not panned")
                if x < 0:
                    # Smaller than its controls, the client area scrolls to them.
                    self.assertTrue(self.browser.execute_script(
                        "const c = document.querySelector(arguments[0]);"
                        "return c.scrollWidth > c.clientWidth && c.scrollHeight > c.clientHeight;",
                        f"#{form} .client"))

    def test_the_grip_sizes_as_the_browsers_own_sizing_corner_does(self):
        self.browser.execute_script(
            "const box = document.createElement('div');"
            "box.id = 'native';"
            "box.style.cssText = 'position: fixed; left: 20px; top: 20px; width: 300px;"
            "    height: 200px; resize: both; overflow: hidden; z-index: 100000;';"
            "document.body.append(box);")
        box = self.element("#native")
        grip = self.element("#Main .grip")
        for x, y in ((-60, -40), (35, 25)):
            with self.subTest(f"{x}, {y}"):
                before = [box.size["width"], box.size["height"]]
                # The browser's corner: its last few pixels.
                ActionChains(self.browser).move_to_element_with_offset(
                    box, before[0] // 2 - 3, before[1] // 2 - 3).click_and_hold().move_by_offset(
                    x, y).release().perform()
                native = [box.size["width"] - before[0], box.size["height"] - before[1]]
                place = self.window_place("Main")
                self.drag(grip, x, y)
                ours = [a - b for a, b in zip(self.window_place("Main")[2:], place[2:])]
                self.assertEqual(ours, native)


class SmallView(ReachTest):
    """Each window opens fully in view, moved in and shrunk no more than it must."""

    PLACES = {}

    def in_view(self, selector):
        left, top, width, height = self.view()
        rect = self.browser.execute_script(
            "const r = document.querySelector(arguments[0]).getBoundingClientRect();"
            "return [r.left + scrollX, r.top + scrollY, r.right + scrollX, r.bottom + scrollY];",
            selector)
        return (rect[0] >= left - 0.5 and rect[1] >= top - 0.5 and rect[2] <= left + width + 0.5
                and rect[3] <= top + height + 0.5)

    def check_places(self):
        self.assertEqual(self.window_place("Main"), self.PLACES["Main"])
        for form, command in (("Help", "Nápověda"), ("About", "O programu")):
            self.choose("Nápověda", command)
            self.assertEqual(self.window_place(form), self.PLACES[form], form)
            self.assertTrue(self.in_view(f"#{form}"), form)
            self.press(Keys.TAB, Keys.ENTER)
            self.assertFalse(self.shown(form))

    def check_tab_brings_each_control_into_view(self):
        # In view within Main's client area, which is in view itself; of a control wider than
        # the area (Button1 on a phone) the browser shows half the area's width at least.
        shown = ("const c = document.querySelector('#Main .client').getBoundingClientRect();"
                 "const r = document.activeElement.getBoundingClientRect();"
                 "const fits = (a, b) => (r[a] >= c[a] && r[b] <= c[b])"
                 "    || Math.min(r[b], c[b]) - Math.max(r[a], c[a]) >= (c[b] - c[a]) / 2;"
                 "return fits('left', 'right') && fits('top', 'bottom');")
        self.assertTrue(self.in_view("#Main .client"))
        seen = set()
        for _ in range(60):
            self.press(Keys.TAB)
            name = self.focused_id()
            seen.add(name)
            self.assertTrue(self.browser.execute_script(shown), f"{name} in view")
        self.assertEqual(len(seen), 57, "every tab stop reached")


class Phone(SmallView):
    """A phone's view of 360 CSS pixels, which Chromium gives. Firefox and WebKit keep their
    windows some 450 to 500 pixels wide at the least: there each window opens by the same rule in
    the view they give, narrower still than the windows are designed."""

    SIZE = (360, 740)
    PLACES = {"Main": [0, 124, 360, 576], "Help": [0, 172, 360, 367],
              "About": [0, 147, 360, 232]}
    DESIGNED = {"Main": [192, 124, 649, 576], "Help": [529, 172, 649, 367],
                "About": [600, 147, 409, 232]}

    def setUp(self):
        super().setUp()
        self.width = self.browser.execute_script("return innerWidth;")
        self.assertLess(self.width, 649, "a view narrower than the windows")
        if self.width != self.SIZE[0]:
            # As wide as the view at the most, and moved left as far as that needs.
            self.PLACES = {form: [max(min(left, self.width - min(width, self.width)), 0), top,
                                  min(width, self.width), height]
                           for form, (left, top, width, height) in self.DESIGNED.items()}

    def test_every_window_opens_in_view_at_its_designed_height(self):
        self.check_places()

    def test_tab_brings_each_control_into_view_and_a_tap_uses_it(self):
        self.check_tab_brings_each_control_into_view()
        self.type_into("M1", "90")
        button = self.control("Button1")
        self.browser.execute_script("arguments[0].scrollIntoView({block: 'nearest'});", button)
        self.drag(button, 0, 0, "touch")
        self.assertEqual(self.control("CM").get_property("value"), "30")

    def test_a_finger_on_a_title_bar_moves_the_window_and_not_the_page(self):
        self.choose("Nápověda", "Nápověda")
        self.let_the_page_scroll()
        # Up and to the left, the way a finger pans a page down and to the right.
        self.drag(self.element("#Help .caption"), -20, -30, "touch")
        self.assertEqual(self.window_place("Help"), [-20, 142, self.width, 367])
        self.assertEqual(self.view()[:2], [0, 0])

    def test_the_page_is_laid_out_for_the_device_width(self):
        self.assertEqual(self.browser.execute_script(
            "return document.querySelector('meta[name=viewport]').content;"),
            "width=device-width, initial-scale=1")
        self.assertEqual(self.browser.execute_script(
            "return document.documentElement.scrollWidth;"), self.width,
            "nothing wider than the screen")


class ZoomedTwice(SmallView):
    """1280 x 800 at 200 %: 640 x 400 CSS pixels."""

    SIZE = (640, 400)
    PLACES = {"Main": [0, 0, 640, 400], "Help": [0, 33, 640, 367], "About": [231, 147, 409, 232]}

    def test_every_window_opens_in_view_moved_in_as_far_as_it_must(self):
        self.check_places()

    def test_tab_brings_each_control_into_view(self):
        self.check_tab_brings_each_control_into_view()


# Records the page's policy violations, for a test to read in any browser.
VIOLATIONS = ("window.violations = [];"
              "document.addEventListener('securitypolicyviolation',"
              " (e) => violations.push(`${e.violatedDirective} ${e.blockedURI}`));")


class ContentSecurityPolicy(ReachTest):
    def policy(self):
        return self.browser.execute_script(
            "const m = document.querySelector('meta[http-equiv=Content-Security-Policy]');"
            "return m && m.content;")

    def test_the_policy_allows_the_page_its_own_inline_code_and_files_alone(self):
        policy = self.policy()
        directives = dict(d.strip().split(" ", 1) for d in policy.split(";"))
        self.assertEqual(directives["default-src"], "'none'")
        self.assertEqual(directives["object-src"], "'none'")
        self.assertEqual(directives["base-uri"], "'none'")
        self.assertIn("'wasm-unsafe-eval'", directives["script-src"])
        for name, sources in directives.items():
            with self.subTest(name):
                for source in sources.split():
                    self.assertRegex(source, r"^'(none|self|wasm-unsafe-eval|sha256-[A-Za-z0-9+/]+=*)'$")
        # Each inline script and style is allowed by its hash, and nothing more.
        for kind, directive in (("script", "script-src"), ("style", "style-src")):
            hashes = {f"'sha256-{base64.b64encode(hashlib.sha256(text.encode()).digest()).decode()}'"
                      for text in self.browser.execute_script(
                          "return [...document.querySelectorAll(arguments[0])].map(e => e.textContent);",
                          kind)}
            allowed = {s for s in directives[directive].split() if s.startswith("'sha256-")}
            self.assertEqual(allowed, hashes, kind)

    def test_every_window_the_dialog_the_logo_and_the_faces_work_under_it(self):
        recorder = base64.b64encode(hashlib.sha256(VIOLATIONS.encode()).digest()).decode()

        def edit(html):
            # The policy as built, with the recorder's hash added; the recorder first.
            html = re.sub(r"(script-src )", rf"\1'sha256-{recorder}' ", html, count=1)
            return html.replace("<title>", f"<script>{VIOLATIONS}</script>\n<title>", 1)

        folder = page_copy(edit, keep_policy=True)
        server = start_server(folder)
        try:
            self.browser.get(f"http://127.0.0.1:{server.server_address[1]}/index.html")
            self.wait_for(lambda: self.focused_id() == "Main-M1", "Main with the focus in M1")
            self.assertIn("'wasm-unsafe-eval'", self.policy())
            self.type_into("M1", "x")
            self.click("Button1")
            self.assertTrue(self.error_open())
            self.press(Keys.ENTER)
            self.assertFalse(self.error_open())
            for form, command in (("Help", "Nápověda"), ("About", "O programu")):
                self.choose("Nápověda", command)
                self.assertTrue(self.shown(form))
                self.assertGreater(self.browser.execute_script(
                    "const d = document.getElementById(arguments[0]).getContext('2d')"
                    "    .getImageData(0, 0, 150, 150).data;"
                    "let blue = 0;"
                    "for (let i = 0; i < d.length; i += 4) if (d[i + 2] > 200 && d[i] < 120) ++blue;"
                    "return blue;", f"{form}-Image1"), 500, f"{form}'s logo")
                self.element(f"#{form} .close").click()
            self.assertTrue(self.browser.execute_script(
                "return document.fonts.ready.then(() =>"
                "    document.fonts.check('bold 13px \"Liberation Sans\"') &&"
                "    [...document.querySelectorAll('.titlebar .icon')].every(i => i.naturalWidth > 0));"),
                "the bold face and the title bars' icons")
            self.assertEqual(self.browser.execute_script("return violations;"), [])
        finally:
            server.shutdown()
            server.server_close()
            shutil.rmtree(folder)


class OfflineAndInstalled(ReachTest):
    def serve(self, folder, port=0):
        server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", port), functools.partial(test_page.QuietHandler, directory=folder))
        threading.Thread(target=server.serve_forever, daemon=True).start()
        return server

    def wait_for_service_worker(self):
        self.wait_for(lambda: self.browser.execute_script(
            "return !!navigator.serviceWorker.controller;"), "the page in its service worker's care")

    def caches(self):
        return self.browser.execute_async_script(
            "caches.keys().then(arguments[0]);")

    def test_once_visited_the_page_works_offline_and_a_new_build_replaces_its_copies(self):
        folder = page_copy()
        server = self.serve(folder)
        port = server.server_address[1]
        url = f"http://127.0.0.1:{port}/index.html"
        try:
            self.browser.get(url)
            self.wait_for(lambda: self.focused_id() == "Main-M1", "Main")
            self.wait_for_service_worker()
            old = self.caches()
            self.assertEqual(len(old), 1)
            server.shutdown()
            server.server_close()
            with self.subTest("offline"):
                self.browser.get(url)
                self.wait_for(lambda: self.focused_id() == "Main-M1", "Main offline")
                self.type_into("M1", "90")
                self.click("Button1")
                self.assertEqual(self.control("CM").get_property("value"), "30")
                self.assertTrue(self.browser.execute_script(
                    "return document.fonts.check('bold 13px \"Liberation Sans\"');"))
            with self.subTest("a new build"):
                def change(name, old_text, new_text):
                    # A build's file is newer by a second at least, as the server tells it.
                    path = os.path.join(folder, name)
                    built = os.stat(path).st_mtime
                    with open(path, encoding="utf-8") as file:
                        text = file.read()
                    self.assertIn(old_text, text)
                    with open(path, "w", encoding="utf-8") as file:
                        file.write(text.replace(old_text, new_text, 1))
                    os.utime(path, (built + 60, built + 60))
                def integrity(name):
                    with open(os.path.join(folder, name), "rb") as file:
                        digest = hashlib.sha256(file.read()).digest()
                    return "sha256-" + base64.b64encode(digest).decode()
                built = integrity("index.html")
                change("index.html", '<div id="desktop">', '<div id="desktop" data-build="next">')
                # The new build's service worker, with its version and its page's hash.
                change("service-worker.js", 'const version = "', 'const version = "next')
                change("service-worker.js", built, integrity("index.html"))
                server = self.serve(folder, port)

                # The browser looks for a new service worker as the page is opened; the new
                # one takes the new build's files, removes the old copies and serves the next
                # opening.
                self.browser.get(url)
                self.wait_for(lambda: old[0] not in self.caches(), "the old copies gone")

                def new_build_shown():
                    self.browser.get(url)
                    return self.browser.execute_script(
                        "return document.getElementById('desktop').dataset.build;") == "next"
                self.wait_for(new_build_shown, "the new build")
                self.wait_for(lambda: self.focused_id() == "Main-M1", "Main of the new build")
                self.assertEqual(len(self.caches()), 1)
                self.assertTrue(self.caches()[0].startswith("sumarel-next"))
        finally:
            server.shutdown()
            server.server_close()
            shutil.rmtree(folder)

    def driven_visit(self, server):
        """The responses to a visit of the page, as a visitor types its address (not as
        "index.html"), until the page is in its service worker's care and the browser quiet."""
        self.browser.get(server.url)
        self.wait_for(lambda: self.focused_id() == "Main-M1", "Main")
        self.wait_for_service_worker()
        return server.take_quiet_log()

    def test_a_first_visit_fetches_each_file_once_and_a_second_only_asks_if_modified(self):
        server = LoggingServer(test_page.PAGE).start()
        try:
            if self.browser.engine == "webkit":
                # WebKitWebDriver's session is private and keeps no HTTP cache, from which the
                # service worker could take the visit's files: WebKit as a user runs it. In the
                # private session the page still hands its program over.
                logs = webkit_visits(server)
                server.stop()
                server = LoggingServer(test_page.PAGE).start()
                private = [name for name, _, _ in self.driven_visit(server)]
                self.assertEqual(private.count("sumarel.wasm"), 1,
                                 "the program asked for in a private session")
            else:
                logs = [self.driven_visit(server) for _ in range(2)]
        finally:
            server.stop()
        first, second = logs
        names = [name for name, _, _ in first]
        self.assertEqual(sorted({name for name in names if names.count(name) > 1}), [],
                         "asked for more than once")
        self.assertLessEqual({"index.html", "sumarel.wasm", "service-worker.js",
                              "LiberationSans-Regular.woff", "icon.svg"}, set(names))
        self.assertEqual({status for _, status, _ in first}, {200})
        self.assertEqual([(name, status) for name, status, _ in second if status != 304], [])

    def test_the_manifest_names_the_app_its_icons_colours_and_window(self):
        manifest = json.loads(self.browser.execute_async_script(
            "fetch(document.querySelector('link[rel=manifest]').href)"
            "    .then(r => r.text()).then(arguments[0]);"))
        self.assertEqual((manifest["name"], manifest["display"], manifest["start_url"]),
                         ("Sumarel", "standalone", "index.html"))
        self.assertEqual(manifest["theme_color"], self.browser.execute_script(
            "return document.querySelector('meta[name=theme-color]').content;"))
        for icon in manifest["icons"]:
            with self.subTest(icon["src"]):
                width, height = self.browser.execute_async_script(
                    "const done = arguments[1]; const image = new Image();"
                    "image.onload = () => done([image.naturalWidth, image.naturalHeight]);"
                    "image.onerror = () => done([0, 0]); image.src = arguments[0];", icon["src"])
                self.assertGreater(width, 0)
                if icon["sizes"] != "any":
                    self.assertEqual(f"{width}x{height}", icon["sizes"])

    def test_the_browser_can_install_the_page(self):
        if not hasattr(self.browser, "execute_cdp_cmd"):
            self.skipTest("the reasons a page cannot be installed are Chromium's to tell")
        self.wait_for_service_worker()
        errors = self.browser.execute_cdp_cmd("Page.getInstallabilityErrors", {})
        self.assertEqual(errors["installabilityErrors"], [])


class WhatAuditsAsk(ReachTest):
    def test_the_page_describes_itself_names_its_menu_bar_and_shows_its_faces_meanwhile(self):
        self.assertGreater(len(self.browser.execute_script(
            "return document.querySelector('meta[name=description]').content;")), 50)
        self.assertEqual(self.browser.execute_script(
            "return document.querySelector('#Main .menubar').getAttribute('aria-label');"),
            "Nabídka")
        self.assertEqual(self.browser.execute_script(
            "return [...document.fonts].map(face => face.display);"), ["swap", "swap"])

    def test_after_konec_the_page_has_its_main_landmark_and_a_heading(self):
        self.press(Keys.F10, Keys.ENTER, Keys.ENTER)
        self.wait_for(lambda: self.shown("ended"), "the end")
        self.assertEqual(self.element("main h1").text, "Sumarel byl ukončen.")
        self.assertTrue(self.focused_matches("main #restart"))

    def test_each_file_that_compresses_is_beside_its_compressed_copies(self):
        brotli = shutil.which("brotli")
        for name in ("index.html", "sumarel.wasm", "service-worker.js", "sumarel.webmanifest",
                     "favicon.ico", "icon.svg"):
            with self.subTest(name):
                path = os.path.join(test_page.PAGE, name)
                with open(path, "rb") as file, open(path + ".gz", "rb") as packed:
                    original = file.read()
                    self.assertEqual(gzip.decompress(packed.read()), original)
                if brotli:
                    self.assertEqual(subprocess.run([brotli, "-d", "-c", path + ".br"],
                                                    capture_output=True, check=True).stdout,
                                     original)


class ForcedColours(ReachTest):
    """A high-contrast theme (forced-colors: active), as Chromium's protocol emulates it: the
    browser draws every ground, text and border in the system's colours."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        if cls.browser.engine == "chromium":
            cls.browser.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                "features": [{"name": "forced-colors", "value": "active"}]})

    def setUp(self):
        if self.browser.engine != "chromium":
            self.skipTest("only Chromium's protocol emulates forced colours")
        super().setUp()

    def picture(self, element):
        return Image.open(io.BytesIO(element.screenshot_as_png)).convert("RGB")

    def ground(self, element):
        return Counter(self.picture(element).getdata()).most_common(1)[0][0]

    def test_window_states_menu_highlights_the_grip_and_focus_marks_stay_visible(self):
        self.assertTrue(self.browser.execute_script(
            "return matchMedia('(forced-colors: active)').matches;"))
        self.open_by_keys("Help")
        self.assertNotEqual(self.ground(self.element("#Help .titlebar")),
                            self.ground(self.element("#Main .titlebar")),
                            "the active window's title bar against the inactive one's")
        self.assertGreater(len(set(self.picture(self.element("#Main .grip")).getdata())), 1,
                           "the sizing grip is drawn")
        self.element("#Main .caption").click()
        self.press(Keys.F10)
        soubor, napoveda = self.browser.find_elements(By.CSS_SELECTOR, "#Main .menu > button")
        self.assertNotEqual(self.ground(soubor), self.ground(napoveda), "the focused menu title")
        self.press(Keys.ARROW_RIGHT, Keys.ARROW_DOWN)
        focused, other = self.browser.find_elements(By.CSS_SELECTOR,
                                                    "#Main .menu-list:not([hidden]) > button")
        self.assertNotEqual(self.ground(focused), self.ground(other), "the focused command")
        self.press(Keys.ESCAPE, Keys.ESCAPE)
        # A control reached by Tab shows its focus mark.
        for before, name in (("S16", "Button1"), ("ChckNic", "ClearForm"), ("RadioButton1", "CheckBox1")):
            with self.subTest(name):
                control = self.control(name)
                unfocused = self.picture(control)
                self.browser.execute_script("arguments[0].focus();", self.toggle(before)
                                            if before.startswith("Radio") else self.control(before))
                self.press(Keys.TAB)
                self.assertEqual(self.focused_id(), f"Main-{name}")
                self.assertNotEqual(list(self.picture(control).getdata()), list(unfocused.getdata()),
                                    "the focus mark")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--page", required=True)
    parser.add_argument("--engine", choices=browsers.ENGINES, default=test_page.ENGINE)
    parser.add_argument("--chromedriver")
    args, rest = parser.parse_known_args()
    test_page.PAGE, test_page.ENGINE = args.page, args.engine
    browsers.CHROMEDRIVER = args.chromedriver or browsers.CHROMEDRIVER
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
