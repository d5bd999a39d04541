#!/usr/bin/env python3
"""The web page of Sumarel in a browser (Chromium, Firefox or WebKit), driven through WebDriver as a user drives it:
typing, pasting, clicking and keys, and reading what the page shows and what it tells screen
readers. The page is served from its folder by a plain static server on the loopback address.

    test_page.py --page BUILD/page --tables tests/behaviour [--engine chromium|firefox|webkit]
                 [--chromedriver PATH] [unittest options]
"""

import argparse
import functools
import http.server
import os
import sys
import tempfile
import threading
import unicodedata
import unittest

import accessibility_bus
import browsers
from fontTools.ttLib import TTFont
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

from behaviour_table import read_table, rows_run_on

PAGE = None
TABLES = None
BEHAVIOUR_TABLES = ("sheet", "windows", "layout")
ROWS = {}  # the behaviour tables' rows by the table's name, read before any test runs
ENGINE = "chromium"

TRACKS = range(1, 17)
BOXES = [f"{kind}{n}" for n in TRACKS for kind in ("M", "S")] + ["CH", "CM", "CS"]
ALL_TICKED = "1" * 16
INVALID = "' is not a valid integer value."
OUT_OF_RANGE = "Výsledek je mimo rozsah od -2147483648 do 2147483647."


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".woff": "font/woff"}

    def log_message(self, *args):
        pass


# A server that sends the program's WebAssembly as bytes of no particular kind.
class PlainHandler(QuietHandler):
    extensions_map = {**QuietHandler.extensions_map, ".wasm": "application/octet-stream"}


def start_server(folder, handler=QuietHandler):
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(handler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def start_browser(width=1280, height=900, accessible=False):
    return browsers.start_browser(ENGINE, width, height, accessible)


class PageTest(unittest.TestCase):
    """Each test opens the page afresh in one browser shared by the suite, which offers its
    accessible objects to the accessibility bus when ACCESSIBLE."""

    ACCESSIBLE = False

    @classmethod
    def setUpClass(cls):
        cls.server = start_server(PAGE)
        cls.url = f"http://127.0.0.1:{cls.server.server_address[1]}/index.html"
        cls.profile = tempfile.TemporaryDirectory()
        cls.browser = start_browser(accessible=cls.ACCESSIBLE)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.server.shutdown()
        cls.profile.cleanup()

    def setUp(self):
        self.open_page()

    def open_page(self):
        self.browser.get(self.url)
        self.wait_for(lambda: self.focused_id() == "Main-M1", "Main with the focus in M1")

    # What a user does.
    def control(self, name, form="Main"):
        return self.browser.find_element(By.ID, f"{form}-{name}")

    def toggle(self, name):
        return self.control(name).find_element(By.TAG_NAME, "input")

    def type_into(self, name, text):
        box = self.control(name)
        box.click()
        box.send_keys(Keys.CONTROL, "a")
        if len(text) > 200 or any(ord(c) > 0xFFFF or unicodedata.category(c) in ("Cf", "Zl", "Zp")
                                  for c in text):
            # Long texts, characters beyond the keyboard's and invisible ones come in as a paste
            # does.
            browsers.insert_text(self.browser, text)
            if not text:
                box.send_keys(Keys.DELETE)
        elif text:
            box.send_keys(text)
        else:
            box.send_keys(Keys.DELETE)

    def click(self, name, form="Main"):
        self.control(name, form).click()

    def choose(self, menu, command):
        bar = self.browser.find_element(By.CSS_SELECTOR, "#Main .menubar")
        bar.find_element(By.XPATH, f".//div[@class='menu']/button[.='{menu}']").click()
        bar.find_element(By.XPATH, f".//div[@class='menu-list']/button[.='{command}']").click()

    def press(self, *keys):
        ActionChains(self.browser).send_keys(*keys).perform()

    def press_shift_tab(self):
        ActionChains(self.browser).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(
            Keys.SHIFT).perform()

    # What the page shows.
    def focused_id(self):
        return self.browser.execute_script(
            "const e = document.activeElement;"
            "return e.closest('.toggle') ? e.closest('.toggle').id : e.id;")

    def boxes(self):
        return self.browser.execute_script(
            "return Object.fromEntries(arguments[0].map("
            "    name => [name, document.getElementById('Main-' + name).value]));", BOXES)

    def ticks(self):
        return self.browser.execute_script(
            "return [...Array(16).keys()].map(i => document.querySelector("
            "    `#Main-CheckBox${i + 1} input`).checked ? '1' : '0').join('');")

    def shown(self, element_id):
        return self.browser.execute_script(
            "const e = document.getElementById(arguments[0]);"
            "return !!e && e.checkVisibility() && !e.closest('[hidden]');", element_id)

    def error_open(self):
        return self.browser.execute_script("return document.getElementById('error').open;")

    def error_text(self):
        return self.browser.find_element(By.ID, "error-message").get_property("textContent")

    def wait_for(self, condition, what, timeout=10):
        WebDriverWait(self.browser, timeout).until(lambda _: condition(),
                                                    message=f"waited for {what}")

    def window_place(self, form):
        return self.browser.execute_script(
            "const w = document.getElementById(arguments[0]);"
            "return [w.offsetLeft, w.offsetTop, w.offsetWidth, w.offsetHeight];", form)

    def z_order(self, form):
        return int(self.browser.execute_script(
            "return document.getElementById(arguments[0]).style.zIndex;", form))

    def set_up_sheet(self, typed, unticked=(), format_=""):
        for name, text in typed.items():
            self.type_into(name, text)
        for n in unticked:
            self.toggle(f"CheckBox{n}").click()
        if format_:
            self.toggle(format_).click()


class MainWindow(PageTest):
    def test_starts_from_a_server_that_does_not_know_webassembly(self):
        server = start_server(PAGE, PlainHandler)
        try:
            self.browser.get(f"http://127.0.0.1:{server.server_address[1]}/index.html")
            self.wait_for(lambda: self.focused_id() == "Main-M1", "Main with the focus in M1")
        finally:
            server.shutdown()
            server.server_close()

    def test_opens_where_designed_with_title_icon_face_and_logo(self):
        self.assertEqual(self.browser.title, "Sumarel")
        self.assertEqual(self.window_place("Main"), [192, 124, 649, 576])
        self.assertEqual(self.browser.find_element(By.CSS_SELECTOR, "#Main .caption").text,
                         "Sumarel v0.7")
        self.assertEqual(self.browser.execute_script(
            "return document.querySelector('link[rel=icon]').href.split('/').pop();"),
            "favicon.ico")
        self.assertFalse(self.shown("Help"))
        self.assertFalse(self.shown("About"))
        # The first box has the focus with its text selected, so typing replaces it.
        self.assertEqual(self.browser.execute_script(
            "const e = document.activeElement; return [e.selectionStart, e.selectionEnd];"),
            [0, 1])
        self.assertTrue(self.browser.execute_script(
            "return document.fonts.ready.then(() => document.fonts.check('bold 13px \"Liberation Sans\"'));"))
        # The logo decoded by libjpeg, drawn as its window opens: the dark grey ground in a corner,
        # the blue in the middle.
        for form, command in (("Help", "Nápověda"), ("About", "O programu")):
            self.choose("Nápověda", command)
            corner, blue = self.browser.execute_script(
                "const c = document.getElementById(arguments[0]).getContext('2d');"
                "const at = (x, y) => [...c.getImageData(x, y, 1, 1).data];"
                "let blue = 0;"
                "const d = c.getImageData(0, 0, 150, 150).data;"
                "for (let i = 0; i < d.length; i += 4) if (d[i + 2] > 200 && d[i] < 120) ++blue;"
                "return [at(2, 2), blue];", f"{form}-Image1")
            self.assertTrue(all(abs(v - 77) < 20 for v in corner[:3]) and corner[3] == 255,
                            f"{form}'s logo ground: {corner}")
            self.assertGreater(blue, 500, f"{form}'s logo has its blue")
            self.browser.find_element(By.CSS_SELECTOR, f"#{form} .close").click()

    def test_every_text_of_the_windows_is_in_the_page_faces(self):
        # A character outside them is drawn in another face, found by searching the system's
        # faces: tens of milliseconds of a fresh browser's first start.
        text = self.browser.execute_script(
            "return [...document.querySelectorAll('#desktop, dialog, #ended')]"
            ".map(e => e.textContent).join('');")
        for face in ("Regular", "Bold"):
            characters = TTFont(os.path.join(PAGE, f"LiberationSans-{face}.woff")).getBestCmap()
            missing = sorted({c for c in text if not c.isspace() and ord(c) not in characters})
            self.assertEqual(missing, [], f"characters not in {face}")

    def test_tab_walks_the_designed_order_and_selects_a_box_text(self):
        for format_ in ("RadioButton1", "RadioButton3"):
            with self.subTest(format_):
                self.open_page()
                self.toggle(format_).click()
                self.type_into("M1", "12")
                self.control("S16").click()
                order = [f"{kind}{n}" for n in TRACKS for kind in ("M", "S")]
                order += ["Button1", "CM", "CS", "CH", format_]
                order += [f"CheckBox{n}" for n in TRACKS]
                order += ["ChckAll", "ChckNic", "ClearForm", "Button2", "M1"]
                for name in order[32:]:
                    self.press(Keys.TAB)
                    self.assertEqual(self.focused_id(), f"Main-{name}")
                self.assertEqual(self.browser.execute_script(
                    "const e = document.activeElement; return [e.selectionStart, e.selectionEnd];"),
                    [0, 2])
                for name in order[1:32]:
                    self.press(Keys.TAB)
                    self.assertEqual(self.focused_id(), f"Main-{name}")
                # Shift+Tab goes back the same way, round the end too.
                self.browser.execute_script("arguments[0].focus();", self.toggle("CheckBox1"))
                self.press_shift_tab()
                self.assertEqual(self.focused_id(), f"Main-{format_}")
                self.control("M1").click()
                self.press_shift_tab()
                self.assertEqual(self.focused_id(), "Main-Button2")

    def test_boxes_have_no_length_limit(self):
        text = "7" * 100_000
        self.type_into("M3", text)
        self.assertEqual(self.control("M3").get_property("value"), text)

    def test_the_cursor_of_a_long_box_stays_on(self):
        def caret(name):
            return self.browser.execute_script(
                "return getComputedStyle(arguments[0]).caretAnimation;", self.control(name))

        if not self.browser.execute_script("return CSS.supports('caret-animation', 'manual');"):
            self.skipTest("the engine has no caret-animation: every caret blinks")
        self.type_into("M3", "7" * 4097)
        self.assertEqual((caret("M3"), caret("M4")), ("manual", "auto"))
        self.press(Keys.BACKSPACE)
        with self.subTest("a box back at the desktop box's long-text length blinks again"):
            self.assertEqual(caret("M3"), "auto")
        self.press("7")
        self.click("ClearForm")
        with self.subTest("a long box the program clears blinks again"):
            self.assertEqual((self.control("M3").get_property("value"), caret("M3")), ("0", "auto"))


class ErrorDialog(PageTest):
    def test_long_texts_are_cut_within_the_page(self):
        # A message over 4000 UTF-16 units shows its first 2000 and last 2000 around an
        # ellipsis; a surrogate pair on either edge is left out whole. (No row has a character
        # beyond U+FFFF inside the kept parts, so Python's slices count UTF-16 units here.)
        fits = 4000 - len("'" + INVALID)
        tail_pair = "8" * 100_000 + "😀" + "7" * (1999 - len(INVALID))
        rows = [
            ("a message of 4000 units is shown whole", "8" * fits, lambda m: m),
            ("one unit more is cut", "8" * (fits + 1), lambda m: m[:2000] + "…" + m[-2000:]),
            ("a pair at the head's edge stays out whole", "9" * 1998 + "😀" + "8" * 100_000,
             lambda m: m[:1999] + "…" + m[-2000:]),
            ("a pair at the tail's edge stays out whole", tail_pair,
             lambda m: m[:2000] + "…" + m[-1999:]),
        ]
        for rule, long_text, shown in rows:
            with self.subTest(rule):
                self.type_into("M1", long_text)
                self.click("Button1")
                message = f"'{long_text}{INVALID}"
                self.assertEqual(self.error_text(), shown(message))
                width, height, page_width, page_height = self.browser.execute_script(
                    "const r = document.getElementById('error').getBoundingClientRect();"
                    "return [r.width, r.height, innerWidth, innerHeight];")
                self.assertLessEqual(width, page_width)
                self.assertLessEqual(height, page_height)
                self.press(Keys.ENTER)
                self.assertEqual(self.control("M1").get_property("value"), long_text)


    def test_tab_stays_on_ok_and_the_focus_goes_back_to_the_button_that_raised_it(self):
        # Raised by each key a button takes, dismissed by each way; Tab and Shift+Tab never
        # leave OK, the raising button has the focus again and still takes Enter and Space.
        # The box read first is made bad, then mended to 12: a total, or 12 minutes carried.
        rows = [("Button1", "M4", Keys.ENTER, Keys.ESCAPE, ("CM", "12")),
                ("Button2", "CM", Keys.SPACE, Keys.ENTER, ("M1", "12")),
                ("Button1", "M4", Keys.SPACE, "OK", ("CM", "12"))]
        for button, bad, key, dismiss, (box, total) in rows:
            with self.subTest(f"{button} by {key!r}, closed by {dismiss!r}"):
                self.open_page()
                self.type_into(bad, "x")
                self.browser.execute_script("arguments[0].focus();", self.control(button))
                self.press(key)
                self.wait_for(self.error_open, "the error dialog")
                for _ in range(3):
                    self.press(Keys.TAB)
                    self.assertEqual(self.focused_id(), "error-ok", "Tab")
                    self.press_shift_tab()
                    self.assertEqual(self.focused_id(), "error-ok", "Shift+Tab")
                if dismiss == "OK":
                    self.browser.find_element(By.ID, "error-ok").click()
                else:
                    self.press(dismiss)
                self.assertFalse(self.error_open())
                self.assertEqual(self.focused_id(), f"Main-{button}")
                self.browser.execute_script("arguments[0].value = '12';", self.control(bad))
                self.press(key)
                self.assertFalse(self.error_open())
                self.assertEqual(self.control(box).get_property("value"), total)


    def test_a_click_beside_the_dialog_runs_nothing_and_leaves_the_focus_on_ok(self):
        self.type_into("M4", "x")
        self.click("Button1")
        for name in ("ClearForm", "M1"):
            # At the control's place in the page, as WebDriver lets no pointer at an inert one.
            x, y = self.browser.execute_script(
                "const r = arguments[0].getBoundingClientRect();"
                "return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)];",
                self.control(name))
            click = ActionBuilder(self.browser)
            click.pointer_action.move_to_location(x, y).click()
            click.perform()
            self.assertTrue(self.error_open())
            self.assertEqual(self.focused_id(), "error-ok", name)
        self.press(Keys.ENTER)
        self.assertFalse(self.error_open())
        self.assertEqual(self.control("M4").get_property("value"), "x")
        self.assertEqual(self.focused_id(), "Main-Button1")


class HelpAndAbout(PageTest):
    def test_help_is_modeless_raised_when_opened_again_and_keeps_its_place(self):
        self.choose("Nápověda", "Nápověda")
        self.assertTrue(self.shown("Help"))
        self.assertEqual(self.window_place("Help"), [529, 172, 649, 367])
        self.assertGreater(self.z_order("Help"), self.z_order("Main"))
        self.assertEqual(self.focused_id(), "Help")
        # With no tab stops of its own, Tab reaches its close box (see test_reach.py).
        self.press(Keys.TAB)
        self.assertTrue(self.browser.execute_script(
            "return document.activeElement.matches('#Help .close');"))
        # Main stays usable beside it and comes to the front when clicked.
        self.type_into("M1", "90")
        self.click("Button1")
        self.assertEqual(self.control("CM").get_property("value"), "30")
        self.assertGreater(self.z_order("Main"), self.z_order("Help"))
        # Moved by its title bar, closed, and opened again: where it was left, in front.
        title = self.browser.find_element(By.CSS_SELECTOR, "#Help .titlebar .caption")
        ActionChains(self.browser).drag_and_drop_by_offset(title, 40, 30).perform()
        self.assertEqual(self.window_place("Help")[:2], [569, 202])
        self.browser.find_element(By.CSS_SELECTOR, "#Help .close").click()
        self.assertFalse(self.shown("Help"))
        self.choose("Nápověda", "Nápověda")
        self.choose("Nápověda", "Nápověda")
        self.assertEqual(len(self.browser.find_elements(By.CSS_SELECTOR, "#Help")), 1)
        self.assertEqual(self.window_place("Help")[:2], [569, 202])
        self.assertGreater(self.z_order("Help"), self.z_order("Main"))

    def test_a_menu_command_moves_the_focus_once(self):
        # Where the command puts the focus, else back to the box that had it before the menu: a
        # move back and then on in one task, Firefox reports to screen readers out of order.
        # "Nic" is a command of no object, which moves the focus nowhere.
        rows = [("Nápověda", "keys", ["Help"]), ("Nápověda", "mouse", ["Help"]),
                ("O programu", "keys", ["About"]), ("Nic", "keys", ["Main-M1"])]
        for command, by, moves in rows:
            with self.subTest(f"{command} by {by}"):
                self.open_page()
                self.browser.execute_script(
                    "const list = document.querySelectorAll('#Main .menu-list')[1];"
                    "SumarelPage.listenForClicks(SumarelPage.addCommand(list, 'Nic'), 0);")
                bar = self.browser.find_element(By.CSS_SELECTOR, "#Main .menubar")
                item = bar.find_element(By.XPATH, f".//div[@class='menu-list']/button[.='{command}']")
                if by == "mouse":
                    bar.find_element(By.XPATH, ".//button[.='Nápověda']").click()
                    ActionChains(self.browser).move_to_element(item).perform()
                else:
                    self.press(Keys.F10, Keys.ARROW_RIGHT, Keys.ARROW_DOWN)
                    self.wait_for(item.is_displayed, "the menu open")
                    self.browser.execute_script("arguments[0].focus();", item)
                self.wait_for(lambda: self.browser.execute_script(
                    "return document.activeElement === arguments[0];", item), f"{command} focused")
                self.browser.execute_script(
                    "window.focusMoves = [];"
                    "document.addEventListener('focusin', (e) => focusMoves.push(e.target.id));")
                if by == "mouse":
                    item.click()
                else:
                    self.press(Keys.ENTER)
                self.wait_for(lambda: self.browser.execute_script("return focusMoves;"),
                              "a focus move")
                self.assertEqual(self.browser.execute_script("return focusMoves;"), moves)
                self.assertFalse(self.browser.find_elements(
                    By.CSS_SELECTOR, ".menu-list:not([hidden])"), "the menu closed")
                if command == "O programu":
                    self.browser.find_element(By.CSS_SELECTOR, "#About .close").click()
                    self.assertEqual(self.focused_id(), "Main-M1")

    def test_about_is_modal_until_closed_then_main_is_as_it_was(self):
        self.type_into("M1", "5")
        ActionChains(self.browser).key_down(Keys.SHIFT).send_keys(Keys.HOME).key_up(
            Keys.SHIFT).perform()
        self.choose("Nápověda", "O programu")
        self.assertTrue(self.shown("About"))
        self.assertEqual(self.window_place("About"), [600, 147, 409, 232])
        self.assertTrue(self.browser.execute_script("return document.getElementById('Main').inert;"))
        # A click where the button is, as WebDriver lets no pointer at an inert element itself.
        x, y = self.browser.execute_script(
            "const r = document.getElementById('Main-Button1').getBoundingClientRect();"
            "return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)];")
        click = ActionBuilder(self.browser)
        click.pointer_action.move_to_location(x, y).click()
        click.perform()
        self.browser.execute_script("document.getElementById('Main-Button1').click();")
        self.press(Keys.F10)
        self.assertEqual(self.control("CM").get_property("value"), "0")
        self.browser.find_element(By.CSS_SELECTOR, "#About .close").click()
        self.assertFalse(self.shown("About"))
        self.assertFalse(self.browser.execute_script("return document.getElementById('Main').inert;"))
        self.assertEqual(self.focused_id(), "Main-M1")
        self.assertEqual(self.browser.execute_script(
            "const box = document.activeElement; return [box.selectionStart, box.selectionEnd];"),
            [0, 1])
        self.click("Button1")
        self.assertEqual(self.control("CM").get_property("value"), "5")


class KeysAndEnd(PageTest):
    def test_konec_ends_the_program_and_the_page_starts_it_again(self):
        self.press(Keys.F10, Keys.ENTER, Keys.ENTER)
        self.wait_for(lambda: not self.browser.find_elements(By.CSS_SELECTOR, ".window"),
                      "the windows to go")
        ended = self.browser.find_element(By.ID, "ended")
        self.assertTrue(ended.is_displayed())
        self.assertIn("Sumarel byl ukončen.", ended.text)
        self.browser.find_element(By.ID, "restart").click()
        self.wait_for(lambda: self.focused_id() == "Main-M1", "Main again")

    def test_the_close_box_of_main_ends_the_program(self):
        self.browser.find_element(By.CSS_SELECTOR, "#Main .close").click()
        self.wait_for(lambda: self.shown("ended"), "the end")


class ScreenReaderEvents(PageTest):
    """What the engine tells a screen reader on Linux, as the events come: Orca walks up from a
    focused object to tell the window or dialog the focus entered, so what it finds there as
    the focus event comes is what it says."""

    ACCESSIBLE = True

    @classmethod
    def setUpClass(cls):
        cls.bus = accessibility_bus.AccessibilityBus()
        super().setUpClass()

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        cls.bus.close()

    def test_the_error_dialog_is_heard_with_its_caption_and_message(self):
        self.type_into("M4", "x")
        self.browser.execute_script("arguments[0].focus();", self.control("Button1"))
        mark = self.bus.mark()
        self.press(Keys.ENTER)
        heard = self.bus.wait_for_focus(mark, "error-ok")
        # OK's parent is the dialog: with an element between them (OK in a form) WebKit adds it
        # to its tree only after the focus event, and Orca said "OK push button" alone.
        role, name, description, _ = heard[-1].parent or ("", "", "", "")
        self.assertIn(role, ("alert", "dialog"), heard[-1])
        self.assertEqual((name, description), ("Sumarel", "'x" + INVALID))
        # The page behind stays in the document, inert: Firefox took the page's main landmark
        # out of its tree for a modal dialog, and Orca said "OK push button" alone.
        left = [event.subject for event in heard if event.kind == "removed"
                and event.parent and event.parent[0] == "document web"
                and (event.subject or ("",) * 4)[3] != "error"]
        self.assertEqual(left, [], "what left the document as the dialog opened")
        mark = self.bus.mark()
        self.press(Keys.ENTER)
        self.bus.wait_for_focus(mark, "Main-Button1")

    def test_the_format_buttons_are_heard_in_their_group_named_by_its_caption(self):
        # They lie over the group box, not inside it; its caption names their group all the same.
        for name, caption in (("RadioButton2", "mm:ss"), ("RadioButton3", "ss")):
            with self.subTest(name):
                mark = self.bus.mark()
                self.toggle(name).click()
                focus = self.bus.wait_for_focus(mark, name=caption)[-1]
                groups = [ancestor[1] for ancestor in focus.ancestors if ancestor]
                self.assertIn("Formát celkové délky", groups, focus.ancestors)


class Accessibility(PageTest):
    def tree(self):
        if ENGINE != "chromium":
            return browsers.accessible_nodes(self.browser)
        nodes = self.browser.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        value = lambda node, key: (node.get(key) or {}).get("value", "")
        return [(value(n, "role"), value(n, "name"), value(n, "description"))
                for n in nodes if not n.get("ignored")]

    def test_boxes_toggles_and_buttons_are_named(self):
        named = {(role, name) for role, name, _ in self.tree()}
        expected = {("textbox", f"Track {n} {unit}") for n in TRACKS for unit in ("min", "sec")}
        expected |= {("textbox", f"Celková délka {unit}") for unit in ("hod", "min", "sec")}
        expected |= {("checkbox", f"Track {n}") for n in TRACKS}
        expected |= {("radio", f) for f in ("hh:mm:ss", "mm:ss", "ss")}
        expected |= {("button", b) for b in ("Celková délka", "Pokračovat ve sčítání",
                                             "Označit vše", "Zrušit označení",
                                             "Vyčistit formulář")}
        expected |= {("menubar", "Nabídka"), ("menuitem", "Soubor"), ("menuitem", "Nápověda"),
                     ("dialog", "Sumarel v0.7")}
        self.assertEqual(expected - named, set())

    def test_the_error_dialog_is_an_alert_named_by_its_caption_described_by_its_message(self):
        if ENGINE != "chromium":
            self.skipTest("WebDriver tells no description, which Chromium's DevTools protocol does")
        self.type_into("M4", "x")
        self.click("Button1")
        alerts = [node for node in self.tree() if node[0] == "alertdialog"]
        self.assertEqual(alerts, [("alertdialog", "Sumarel", "'x" + INVALID)])


class Layout(PageTest):
    """The rows of the layout table, which every backend checks: each control of Main at its
    place in Main's client area (its parents' places added) and its size, in its font and
    colours as the page computes them."""

    # The layer's colours as the page stands them in; the system's button text is black there.
    COLOURS = {"clWhite": (255, 255, 255), "clWindowFrame": (100, 100, 100),
               "clMenuHighlight": (51, 153, 255), "clBtnText": (0, 0, 0)}

    def css_colour(self, name):
        red, green, blue = self.COLOURS.get(name) or bytes.fromhex(name[1:])
        return f"rgb({red}, {green}, {blue})"

    def seen(self, name):
        return self.browser.execute_script(
            "const e = document.getElementById(arguments[0]);"
            "const client = document.querySelector('#Main .client');"
            "const r = e.getBoundingClientRect(), c = client.getBoundingClientRect();"
            "const style = getComputedStyle(e);"
            "return {left: r.left - c.left - client.clientLeft + client.scrollLeft,"
            "        top: r.top - c.top - client.clientTop + client.scrollTop,"
            "        width: r.width, height: r.height, font: style.fontSize,"
            "        bold: Number(style.fontWeight) >= 700, text: style.color,"
            "        ground: style.backgroundColor};", f"Main-{name}")

    def test_main_layout(self):
        places = {}
        checked = 0
        for row in ROWS["layout"]:
            bounds = [int(n) for n in row.value("bounds").split()]
            parent = row.value("parent")
            left, top = places.get(parent, (0, 0))
            places[row.name] = (left + bounds[0], top + bounds[1])
            with self.subTest(row.title()):
                if row.not_run_on("web"):
                    self.skipTest(row.not_run_on("web"))
                seen = self.seen(row.name)
                self.assertEqual((round(seen["left"]), round(seen["top"])), places[row.name],
                                 "place")
                if len(bounds) == 4:
                    self.assertEqual((round(seen["width"]), round(seen["height"])),
                                     tuple(bounds[2:]), "size")
                height, weight = row.value("font").split()
                self.assertEqual((seen["font"], seen["bold"]), (f"{height}px", weight == "bold"),
                                 "font")
                if row.value("text"):
                    self.assertEqual(seen["text"], self.css_colour(row.value("text")), "text")
                if row.value("ground"):
                    self.assertEqual(seen["ground"], self.css_colour(row.value("ground")),
                                     "ground")
                checked += 1
        expected = rows_run_on(TABLES, "layout", "web")
        print(f"\nlayout: {checked} rows checked of the {expected} that the page checks",
              file=sys.stderr)
        self.assertEqual(checked, expected, "rows of layout checked to their end")


class BehaviourRows(PageTest):
    """The rows of the behaviour tables that every backend runs."""

    KEYS = {"F10": Keys.F10, "Alt": Keys.ALT, "Left": Keys.ARROW_LEFT,
            "Right": Keys.ARROW_RIGHT, "Down": Keys.ARROW_DOWN, "Esc": Keys.ESCAPE,
            "Enter": Keys.ENTER}
    FORMS = ("Main", "Help", "About")

    def shows_message(self, row):
        """Whether the error dialog shows the row's message; the page isolates each line of a
        quote that needs it in an element of its own, so its marks are never in the text, and a
        plain message has none."""
        quotes = [quote.get_property("textContent") for quote in
                  self.browser.find_elements(By.CSS_SELECTOR, "#error-message bdi")]
        message = row.value("message")
        if row.value("shown"):
            lines = message[1:message.rindex("'")].splitlines()
            if quotes != [line for line in lines if line]:
                return False
        elif quotes:
            return False
        return self.error_text() == message

    def run_rows(self, table, run):
        """Runs each row of the table in a subtest of its own, on the page opened afresh, and
        checks that every row the page runs ran to its end."""
        ran = 0
        for row in ROWS[table]:
            with self.subTest(row.title()):
                if row.not_run_on("web"):
                    self.skipTest(row.not_run_on("web"))
                self.open_page()
                run(row)
                ran += 1
        expected = rows_run_on(TABLES, table, "web")
        print(f"\n{table}: {ran} rows run of the {expected} that the page runs", file=sys.stderr)
        self.assertEqual(ran, expected, f"rows of {table} run to their end")

    def test_sheet_rows(self):
        self.run_rows("sheet", self.run_sheet_row)

    def run_sheet_row(self, row):
        button = row.value("action")
        self.set_up_sheet(row.boxes("typed"),
                          [int(n) for n in row.value("unticked").split()],
                          row.value("format"))
        before, ticks = self.boxes(), self.ticks()
        self.click(button)
        if row.value("message"):
            self.assertTrue(self.error_open())
            self.assertEqual(
                self.browser.find_element(By.ID, "error-caption").text, "Sumarel")
            self.assertTrue(self.shows_message(row), self.error_text())
            self.assertEqual(self.focused_id(), "error-ok")
            self.assertTrue(self.browser.execute_script(
                "return document.getElementById('Main').closest('[inert]') !== null;"),
                "the windows behind the dialog take no input")
            dismiss = row.value("dismiss") or "OK"
            if dismiss == "OK":
                self.browser.find_element(By.ID, "error-ok").click()
            else:
                self.press(self.KEYS[dismiss])
            self.assertFalse(self.error_open())
            self.assertEqual(self.focused_id(), f"Main-{button}")
        else:
            self.assertFalse(self.error_open())
        expected = row.boxes("boxes")
        after = self.boxes()
        for name in BOXES:
            want = expected.get(name, expected.get("*", before[name]))
            self.assertEqual(after[name], want, name)
        self.assertEqual(self.ticks(), row.value("ticks") or ticks)

    def menu_state(self):
        return self.browser.execute_script(
            "const e = document.activeElement;"
            "const menu = e.closest('.menubar') && e.closest('.menu');"
            "if (!menu) return 'focus ' + (e.id.startsWith('Main-') ? e.id.slice(5) : e.id);"
            "return (e.closest('.menu-list') ? 'item ' : 'menu ') + e.textContent;")

    def active_form(self):
        return self.browser.execute_script(
            "const w = document.activeElement.closest('.window'); return w ? w.id : '';")

    def forms_where(self, holds):
        return " ".join(form for form in self.FORMS if self.shown(form) and holds(form))

    def see(self, what, rest):
        states = {
            "windows": lambda: self.forms_where(lambda form: True),
            "active": self.active_form,
            "modal": lambda: self.browser.execute_script(
                "const wrong = arguments[0].find(id =>"
                "    document.getElementById(id).inert != (id !== arguments[1]));"
                "return wrong ? `input to ${wrong}` : arguments[1];",
                [f for f in self.FORMS if self.shown(f)], rest) if self.shown(rest)
                else f"no {rest}",
            "box": lambda: rest.split()[0] + " " + self.control(rest.split()[0]).get_property(
                "value"),
        }
        if what in ("focus", "menu", "item"):
            state, rest = self.menu_state, f"{what} {rest}"
        else:
            state = states[what]
        try:
            self.wait_for(lambda: state() == rest, rest, timeout=2)
        except Exception:
            self.assertEqual(state(), rest, f"see {what}")

    def do(self, what, rest):
        if what == "menu":
            menu, _, command = rest.partition(" > ")
            self.choose(menu, command)
        elif what == "type":
            box, _, text = rest.partition(" ")
            self.type_into(box, text)
        elif what == "click":
            self.click(rest)
        elif what == "press":
            self.press(self.KEYS[rest])
        elif what == "activate":
            self.browser.find_element(By.CSS_SELECTOR, f"#{rest} .caption").click()
        elif what == "close":
            self.browser.find_element(By.CSS_SELECTOR, f"#{rest} .close").click()
        else:
            self.fail(f"no step {what}")

    def test_windows_rows(self):
        self.run_rows("windows", self.run_windows_row)

    def run_windows_row(self, row):
        for key, step in row.steps():
            what, _, rest = step.partition(" ")
            (self.see if key == "see" else self.do)(what, rest)


def main():
    global PAGE, ENGINE, TABLES
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--page", required=True)
    parser.add_argument("--tables", required=True)
    parser.add_argument("--engine", choices=browsers.ENGINES, default=ENGINE)
    parser.add_argument("--chromedriver")
    args, rest = parser.parse_known_args()
    PAGE, ENGINE, TABLES = args.page, args.engine, args.tables
    try:
        ROWS.update((table, read_table(TABLES, table)) for table in BEHAVIOUR_TABLES)
    except ValueError as malformed:
        sys.exit(f"malformed behaviour table: {malformed}")
    browsers.CHROMEDRIVER = args.chromedriver or browsers.CHROMEDRIVER
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
