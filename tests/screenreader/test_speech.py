#!/usr/bin/env python3
"""What Orca says to a user of Sumarel, row by row from speech.rows: the Linux build, or the page
in Firefox or Chromium, driven by real keys on this process's display, with Orca listening on
this process's session bus. A row that names the reference runs again on the plain toolkit's
controls (reference/), so that a fault of Sumarel is told from Orca's or the engine's.

    test_speech.py --target linux --program BUILD/src/app/sumarel
                   --reference BUILD/tests/screenreader/speech_reference
    test_speech.py --target firefox|chromium --page BUILD-WEB/page
    [--rows speech.rows] [--only ROW...] [--show] [--keep]
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "web"))

from behaviour_table import read_table  # noqa: E402
from screen_reader import OrcaGone, ScreenReader  # noqa: E402

SAY_TIMEOUT = 10
MENUS = {"Soubor": ["Konec"], "Nápověda": ["Nápověda", "O programu"]}
START_TIMEOUT = 40
FIRST_BOX = "Track 1 min"


class RowFailed(AssertionError):
    pass


def run(command, **options):
    subprocess.run(command, check=True, stdin=subprocess.DEVNULL, timeout=60, **options)


class Keyboard:
    """Real key presses on the display, as X delivers them to the focused window."""

    def key(self, *keys):
        run(["xdotool", "key", "--delay", "60", *keys])

    def type(self, text):
        run(["xdotool", "type", "--delay", "40", "--", text])


class Accessibility:
    """The test's own view of the accessibility bus, as a dictation tool has it."""

    def __init__(self):
        import pyatspi
        self.pyatspi = pyatspi

    def focused(self, pid):
        """The focused object of the program's application (or of any, where the program's
        accessible application is another process of its own)."""
        desktop = self.pyatspi.Registry.getDesktop(0)
        apps = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
        apps = [app for app in apps if app is not None]
        mine = [app for app in apps if self._pid(app) == pid]
        for app in mine + [app for app in apps if app not in mine]:
            found = self._find_focused(app, 0)
            if found is not None:
                return found
        return None

    @staticmethod
    def _pid(app):
        try:
            return app.get_process_id()
        except Exception:
            return None

    def _find_focused(self, node, depth):
        if depth > 40:
            return None
        try:
            focused = node.getState().contains(self.pyatspi.STATE_FOCUSED)
            children = [node.getChildAtIndex(i) for i in range(min(node.childCount, 400))]
        except Exception:
            return None
        # A browser marks its window focused as well as the control within it.
        for child in children:
            if child is not None:
                found = self._find_focused(child, depth + 1)
                if found is not None:
                    return found
        return node if focused else None

    def set_text(self, pid, text):
        deadline = time.monotonic() + 5
        while (node := self.focused(pid)) is None and time.monotonic() < deadline:
            time.sleep(0.2)
        if node is None:
            raise RowFailed("no focused object on the accessibility bus to dictate into")
        try:
            node.queryEditableText().setTextContents(text)
        except NotImplementedError:
            raise RowFailed(f"the focused {node.getRoleName()} '{node.name}' takes no text")
        if node.queryText().getText(0, -1) != text:
            raise RowFailed(f"the focused {node.getRoleName()} '{node.name}' kept its text when "
                            "it was set through EditableText")


class Target:
    """A program under Orca: started afresh for each row, with the focus in its first box."""

    name = ""
    pid = None
    quiet_start = 0.4

    def __init__(self, scratch):
        self.scratch = scratch
        self.process = None

    def command(self):
        raise NotImplementedError

    def environment(self):
        return dict(os.environ)

    def start(self):
        with open(os.path.join(self.scratch, f"{self.name}.err"), "a") as errors:
            self.process = subprocess.Popen(self.command(), env=self.environment(),
                                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                            stderr=errors, start_new_session=True)
        self.pid = self.process.pid

    def stop(self):
        if self.process is None:
            return
        try:
            os.killpg(self.process.pid, 15)
        except ProcessLookupError:
            pass
        try:
            self.process.wait(15)
        except subprocess.TimeoutExpired:
            os.killpg(self.process.pid, 9)
            self.process.wait()
        self.process = None


class Desktop(Target):
    # Qt's menu bar, highlighted by F10, opens the next menu on Right.
    opens_menu_on_right = True

    def __init__(self, scratch, name, program):
        super().__init__(scratch)
        self.name = name
        self.program = program

    def command(self):
        return [self.program]

    def environment(self):
        environment = dict(os.environ, LANG="C.UTF-8")
        environment.pop("QT_QPA_PLATFORM", None)
        return environment


class Page(Target):
    """The page in a browser of its own profile, shown as a user opens it."""

    opens_menu_on_right = False
    # The window manager may hand the browser's window the focus again once the page is loaded.
    quiet_start = 1.5

    def __init__(self, scratch, name, engine, folder, file):
        super().__init__(scratch)
        self.name = name
        self.engine = engine
        from test_page import start_server
        server = start_server(folder)
        self.url = f"http://127.0.0.1:{server.server_address[1]}/{file}"
        self.profile = None

    def command(self):
        self.profile = tempfile.mkdtemp(prefix=f"{self.engine}-", dir=self.scratch)
        if self.engine == "firefox":
            from marionette import PREFERENCES
            with open(os.path.join(self.profile, "user.js"), "w") as prefs:
                for name, value in {**PREFERENCES, **FIREFOX_PREFERENCES}.items():
                    prefs.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
            return ["firefox-esr", "--no-remote", "--new-instance", "--profile", self.profile,
                    self.url]
        # As root Chromium runs only without its sandbox; --test-type keeps the bar that warns
        # of it away, which would take a Tab stop.
        return ["chromium", "--no-sandbox", "--test-type", "--no-first-run",
                "--no-default-browser-check", "--disable-gpu", "--disable-dev-shm-usage",
                "--force-renderer-accessibility", "--password-store=basic",
                "--disable-features=Translate,MediaRouter", f"--user-data-dir={self.profile}",
                "--window-position=0,0", "--window-size=1280,1000", self.url]

    def environment(self):
        return dict(os.environ, GNOME_ACCESSIBILITY="1", ACCESSIBILITY_ENABLED="1",
                    MOZ_CRASHREPORTER_DISABLE="1", LANG="C.UTF-8", NO_AT_BRIDGE="0")

    def stop(self):
        super().stop()
        if self.profile:
            shutil.rmtree(self.profile, ignore_errors=True)
            self.profile = None


FIREFOX_PREFERENCES = {
    "accessibility.force_disabled": -1,
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.aboutwelcome.enabled": False,
    "datareporting.policy.dataSubmissionPolicyBypassNotification": True,
    "datareporting.policy.firstRunURL": "",
    "startup.homepage_welcome_url": "",
    "startup.homepage_welcome_url.additional": "",
    # A new tab loaded ahead in the background is announced as it finishes loading.
    "browser.newtab.preload": False,
    "browser.newtabpage.enabled": False,
}


def dictated(text):
    """A text to dictate: "TEXT * N" stands for TEXT N times."""
    repeated = re.fullmatch(r"(.*) \* (\d+)", text)
    return repeated[1] * int(repeated[2]) if repeated else text


def spoken(phrase):
    """The phrase as whole words: "0 selected" is not found in "10 selected"."""
    phrase = " ".join(phrase.split())
    start = r"(?<!\w)" if re.match(r"\w", phrase) else ""
    end = r"(?!\w)" if re.search(r"\w$", phrase) else ""
    return re.compile(start + re.escape(phrase) + end)


def shortened(text, limit=600):
    return text if len(text) <= limit else f"{text[:limit // 2]} […] {text[-limit // 2:]}"


class RowRun:
    """One row's steps on one target, checking what Orca says as it goes."""

    def __init__(self, row, target, reader, keyboard, access, show=False):
        self.row = row
        self.show = show
        self.target = target
        self.reader = reader
        self.keyboard = keyboard
        self.access = access
        self.step = "the start"
        self.row_start = self.step_start = 0
        self.cursor = 0  # a position in the transcript since the step's start

    def fail(self, what):
        said = self.reader.transcript(self.step_start)
        before = self.reader.transcript(self.row_start)[:-len(said) or None]
        raise RowFailed(f"{what} after {self.step}; Orca said: «{shortened(said)}»\n"
                        f"    before that, in this row: «{shortened(before, 1200)}»")

    def run(self):
        self.reader.settle()
        self.step_start = self.row_start = self.reader.count()
        self.target.start()
        try:
            self.reader.wait_for(
                lambda: (self.reader.focus() or ("", ""))[1] == FIRST_BOX,
                START_TIMEOUT, f"Orca's focus on {FIRST_BOX}")
        except TimeoutError:
            self.fail(f"Orca's focus never reached {FIRST_BOX} in {START_TIMEOUT} s")
        self.reader.settle(quiet=self.target.quiet_start)
        try:
            for key, value in self.row.lines:
                if key == "do":
                    self.do(value)
                elif key == "say":
                    self.say(value)
                elif key == "never":
                    self.never(value)
                elif key == "orca focus":
                    self.orca_focus(value)
        finally:
            if self.show:
                self.reader.settle()
                self.show_step()
            self.target.stop()

    def do(self, step):
        self.reader.settle()
        if self.show:
            self.show_step()
        self.step = f"'{step}'"
        self.step_start = self.reader.count()
        self.cursor = 0
        verb, _, rest = step.partition(" ")
        if verb == "key":
            self.keyboard.key(*rest.split())
        elif verb == "type":
            self.keyboard.type(rest)
        elif verb == "dictate":
            self.access.set_text(self.target.pid, dictated(rest))
        elif verb == "focus":
            self.focus(rest)
        elif verb == "menu":
            self.menu(*rest.split(" > "))
        else:
            raise ValueError(f"unknown step '{step}'")

    def menu(self, title, command):
        """F10, then arrows to the menu and its command, a key at a time as a user presses them,
        then Enter: the row hears what Orca says from the Enter on."""
        keys = ["F10"] + ["Right"] * list(MENUS).index(title)
        if not self.target.opens_menu_on_right or title == list(MENUS)[0]:
            keys.append("Down")
        keys += ["Down"] * MENUS[title].index(command)
        for key in keys:
            self.keyboard.key(key)
            self.reader.settle(quiet=0.3, longest=3)
        self.step_start = self.reader.count()
        self.keyboard.key("Return")

    def show_step(self):
        said = shortened(self.reader.transcript(self.step_start), 1500)
        print(f"    {self.step}: «{said}» focus {self.reader.focus()}", flush=True)

    def focus(self, name):
        for _ in range(80):
            if (self.reader.focus() or ("", ""))[1] == name:
                return
            before = self.reader.focus()
            self.keyboard.key("Tab")
            try:
                self.reader.wait_for(lambda: self.reader.focus() != before, 3, "a focus move")
            except TimeoutError:
                pass
            # A browser may move Orca's focus through the document on its way to the control.
            self.reader.settle(quiet=0.3, longest=3)
        self.fail(f"Tab never brought Orca's focus to '{name}'")

    def say(self, phrase):
        phrase = " ".join(phrase.split())
        deadline = time.monotonic() + SAY_TIMEOUT
        while True:
            found = spoken(phrase).search(self.reader.transcript(self.step_start), self.cursor)
            if found:
                self.cursor = found.end()
                return
            if time.monotonic() > deadline:
                self.fail(f"Orca did not say \"{shortened(phrase, 120)}\"")
            time.sleep(0.05)

    def never(self, phrase):
        self.reader.settle(quiet=1)
        if spoken(phrase).search(self.reader.transcript(self.step_start)):
            self.fail(f"Orca said \"{phrase}\"")

    def orca_focus(self, expected):
        self.reader.settle()
        role, name = self.reader.focus() or ("", "")
        if not {f"{role} | {name}", name} & set(expected.split(" or ")):
            self.fail(f"Orca's focus is [{role} | {name}], not [{expected}]")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--target", required=True, choices=("linux", "firefox", "chromium"))
    parser.add_argument("--program")
    parser.add_argument("--reference")
    parser.add_argument("--page")
    parser.add_argument("--rows", default=os.path.join(HERE, "speech.rows"))
    parser.add_argument("--only", nargs="*")
    parser.add_argument("--keep", action="store_true",
                        help="keep the scratch folder and Orca's log")
    parser.add_argument("--show", action="store_true", help="print all that Orca said in each row")
    args = parser.parse_args()

    scratch = tempfile.mkdtemp(prefix="sumarel-speech-")
    if args.target == "linux":
        target = Desktop(scratch, "sumarel", args.program)
        reference = Desktop(scratch, "reference", args.reference)
    else:
        target = Page(scratch, "page", args.target, args.page, "index.html")
        reference = Page(scratch, "reference", args.target, HERE, "reference/reference.html")

    folder, name = os.path.split(os.path.splitext(args.rows)[0])
    rows = [row for row in read_table(folder, name) if not args.only or row.name in args.only]
    # A user's desktop has a window manager, which gives a window that opens the focus.
    manager = subprocess.Popen(["openbox", "--sm-disable"], stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    reader = ScreenReader(scratch)
    keyboard, access = Keyboard(), Accessibility()
    passed, failed, skipped = 0, 0, 0
    try:
        for row in rows:
            reason = row.not_run_on(args.target)
            if reason:
                print(f"skip {row.name} on {args.target}: {reason}", flush=True)
                skipped += 1
                continue
            runs = [target]
            not_for_reference = row.value(f"reference not on {args.target}")
            if not_for_reference:
                print(f"skip {row.name} on {args.target} (reference): {not_for_reference}",
                      flush=True)
            elif row.value("reference") == "same":
                runs.append(reference)
            for subject in runs:
                label = f"{row.name} on {args.target}"
                if subject is reference:
                    label += " (reference)"
                try:
                    RowRun(row, subject, reader, keyboard, access, args.show).run()
                except (RowFailed, TimeoutError, subprocess.SubprocessError) as error:
                    print(f"FAIL {label}: {row.value('rule')}\n    {error}", flush=True)
                    failed += 1
                else:
                    print(f"ok   {label}", flush=True)
                    passed += 1
    except OrcaGone as error:
        print(f"FAIL: {error}", flush=True)
        failed += 1
    finally:
        reader.close()
        manager.terminate()
        manager.wait()
        if args.keep:
            print(f"kept {scratch}")
        else:
            shutil.rmtree(scratch, ignore_errors=True)
    print(f"{passed} passed, {failed} failed, {skipped} skipped")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
