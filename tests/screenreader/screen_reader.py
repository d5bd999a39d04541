"""Orca, Debian's screen reader, run as a user's session runs it: on this process's display and
session bus (whose accessibility bus D-Bus starts on demand), speaking through speech-dispatcher's
dummy output module, so that no sound device is needed. What Orca says is read from its debug
log, where it writes every utterance as it hands it to the speech server."""

import os
import re
import subprocess
import time

# Orca's own launcher, with four changes: its debug log is written line by line, so that an
# utterance can be read as soon as it is spoken; an Orca of the same user on another display and
# bus (the desktop's own) does not keep this one from starting; this one keeps the name of its
# interpreter, so that such an Orca started with --replace does not end it; and its structural
# navigation is off, so that a letter or digit typed into a page's box reaches the box even when
# Orca has gone back to browse mode on its own (a busy machine's Firefox does so now and then),
# as a user who types into a page's form would have it.
LAUNCHER = """
import builtins, functools, sys
source = open('/usr/bin/orca').read()
launcher = {'__name__': 'orca_launcher', '__file__': '/usr/bin/orca',
            'open': functools.partial(builtins.open, buffering=1)}
exec(compile(source, '/usr/bin/orca', 'exec'), launcher)
from orca import settings
settings.structuralNavigationEnabled = False
launcher['otherOrcas'] = lambda: []
launcher['setProcessName'] = lambda name: None
sys.argv[0] = 'orca'
sys.exit(launcher['main']())
"""

SPEECHD_CONF = """\
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
LogDir "{logs}"
"""

ENTRY = re.compile(rb"^\d\d:\d\d:\d\d\.\d{6} - ", re.M)
UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\w+)?\s*(?:\{.*\})?\s*$", re.S)
FOCUS = re.compile(r"ORCA: Changing locusOfFocus from .* to \[(.*?) \| (.*)\]\. Notify:")


class OrcaGone(RuntimeError):
    pass


class ScreenReader:
    """One Orca for the whole run, its home a scratch folder of its own."""

    def __init__(self, scratch, timeout=30):
        self.scratch = scratch
        home = os.path.join(scratch, "home")
        self.environment = {
            **os.environ, "HOME": home, "LANG": "C.UTF-8", "LANGUAGE": "",
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "XDG_RUNTIME_DIR": os.path.join(scratch, "runtime")}
        speechd = os.path.join(home, ".config", "speech-dispatcher")
        os.makedirs(speechd)
        os.makedirs(self.environment["XDG_RUNTIME_DIR"], mode=0o700)
        with open(os.path.join(speechd, "speechd.conf"), "w") as conf:
            conf.write(SPEECHD_CONF.format(logs=os.path.join(scratch, "speechd")))
        self.log_path = os.path.join(scratch, "orca.log")
        self.process = subprocess.Popen(
            ["/usr/bin/python3", "-c", LAUNCHER, "--debug-file", self.log_path],
            env=self.environment, stdin=subprocess.DEVNULL,
            stdout=open(os.path.join(scratch, "orca.out"), "w"), stderr=subprocess.STDOUT)
        self.text = ""
        self.entries = []
        self.read_from = 0
        self.wait_for(lambda: "Screen reader on." in self.transcript(0), timeout,
                      "Orca to say 'Screen reader on.'")

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()

    def _read(self):
        if self.process.poll() is not None:
            raise OrcaGone(f"Orca exited with {self.process.returncode}; see {self.log_path}")
        try:
            with open(self.log_path, "rb") as log:
                log.seek(self.read_from)
                more = log.read()
        except FileNotFoundError:
            return
        # Only whole entries: the last one may still be written.
        starts = [m.start() for m in ENTRY.finditer(more)]
        if len(starts) < 2:
            return
        self.read_from += starts[-1]
        for begin, end in zip(starts, starts[1:]):
            entry = more[begin:end].decode("utf-8", errors="replace")
            stamp = entry[:15]
            body = re.sub(r"\n {18}", "\n", entry[18:]).rstrip("\n")
            said = UTTERANCE.match(body)
            if said:
                self.entries.append(("say", stamp, said.group(1)))
            focus = FOCUS.match(body)
            if focus:
                self.entries.append(("focus", stamp, (focus.group(1), focus.group(2))))

    def utterances(self):
        self._read()
        return [value for kind, _, value in self.entries if kind == "say"]

    def count(self):
        return len(self.utterances())

    def transcript(self, start):
        """What Orca said from its start-th utterance on, one space between utterances."""
        return " ".join(" ".join(u.split()) for u in self.utterances()[start:])

    def focus(self):
        """The role and name of the object Orca last took as the focus."""
        self._read()
        moves = [value for kind, _, value in self.entries if kind == "focus"]
        return moves[-1] if moves else None

    def settle(self, quiet=0.4, longest=5):
        """Waits until Orca has said nothing for quiet seconds, at most longest seconds."""
        deadline = time.monotonic() + longest
        last = self.count()
        still_since = time.monotonic()
        while time.monotonic() < deadline:
            time.sleep(0.05)
            now = self.count()
            if now != last:
                last, still_since = now, time.monotonic()
            elif time.monotonic() - still_since >= quiet:
                return

    def wait_for(self, condition, timeout, what):
        deadline = time.monotonic() + timeout
        while not condition():
            if time.monotonic() > deadline:
                raise TimeoutError(f"waited {timeout} s for {what}")
            time.sleep(0.05)
