"""The accessibility bus as a screen reader on Linux hears it (AT-SPI): a session bus of the
process's own, whose accessibility bus the browsers started after it offer their accessible
objects on, and the focus and tree events they send there, each with what a screen reader asks
of it as it comes: the focused object's parent, or the child that joined or left the tree.

    bus = AccessibilityBus()            # before the browser starts
    mark = bus.mark()
    ...                                 # what the user does
    bus.wait_for_focus(mark, "error-ok")
"""

import os
import subprocess
import threading
import time


class Heard:
    """One event: its kind ("focus", "added", "removed"), the object it is about (the focused
    object, or the child that joined or left the tree), the object's parent and, of a focus, all
    of the focused object's ancestors, the parent first."""

    def __init__(self, kind, subject, parent, ancestors=()):
        self.kind, self.subject, self.parent = kind, subject, parent
        self.ancestors = list(ancestors)

    def __repr__(self):
        return f"{self.kind} {self.subject} in {self.parent}"


class AccessibilityBus:
    def __init__(self):
        self.daemon = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.previous = {name: os.environ.get(name)
                         for name in ("DBUS_SESSION_BUS_ADDRESS", "GNOME_ACCESSIBILITY")}
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.daemon.stdout.readline().strip()
        # Chromium and Firefox offer their trees once the bus says assistive technology is on.
        os.environ["GNOME_ACCESSIBILITY"] = "1"
        subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus",
                        "--object-path", "/org/a11y/bus",
                        "--method", "org.freedesktop.DBus.Properties.Set",
                        "org.a11y.Status", "IsEnabled", "<true>"],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Atspi finds the accessibility bus through the session bus as it is first loaded.
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi, GLib
        self.heard = []
        self.lock = threading.Lock()
        self.listener = Atspi.EventListener.new(self._hear)
        for kind in ("object:state-changed:focused", "object:children-changed"):
            self.listener.register(kind)
        self.loop = GLib.MainLoop()
        threading.Thread(target=self.loop.run, daemon=True).start()

    def close(self):
        self.loop.quit()
        self.daemon.terminate()
        self.daemon.wait()
        for name, value in self.previous.items():
            if value is None:
                os.environ.pop(name, None)
            else:
                os.environ[name] = value

    @staticmethod
    def describe(accessible):
        """(role, name, description, element id) of an accessible object, or None once it is
        gone."""
        try:
            if accessible is None:
                return None
            attributes = accessible.get_attributes() or {}
            return (accessible.get_role_name(), accessible.get_name(),
                    accessible.get_description(), attributes.get("id", ""))
        except Exception:
            return None

    def _hear(self, event):
        if event.type.startswith("object:state-changed:focused"):
            if event.detail1 != 1:
                return
            ancestors = []
            parent = event.source.get_parent()
            while parent is not None and len(ancestors) < 50:
                ancestors.append(self.describe(parent))
                parent = parent.get_parent()
            heard = Heard("focus", self.describe(event.source), ancestors[0] if ancestors else None,
                          ancestors)
        else:
            kind = "added" if ":add" in event.type else "removed"
            heard = Heard(kind, self.describe(event.any_data), self.describe(event.source))
        with self.lock:
            self.heard.append(heard)

    def mark(self):
        with self.lock:
            return len(self.heard)

    def since(self, mark):
        with self.lock:
            return self.heard[mark:]

    def wait_for_focus(self, mark, element_id=None, name=None, timeout=10):
        """The events heard from mark up to the focus on the element with that id or accessible
        name, that focus last."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            heard = self.since(mark)
            for at, event in enumerate(heard):
                if event.kind == "focus" and event.subject and (
                        event.subject[3] == element_id or event.subject[1] == name):
                    return heard[:at + 1]
            time.sleep(0.05)
        raise AssertionError(f"no focus on {element_id or name} heard: {self.since(mark)}")
