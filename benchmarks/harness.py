"""Start-up and idle figures of a program on a private X server, against the floor program.

Run through benchmarks/startup, benchmarks/idle and benchmarks/startup-windows (the Windows build
under Wine), which install and build what this needs first.
The timing itself is done by build-bench/startwatch/startwatch; this file starts the display,
launches the programs in a clean environment and reduces the figures.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
from contextlib import contextmanager, nullcontext
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
WATCHER = ROOT / "build-bench/startwatch/startwatch"
FLOOR = ROOT / "build-bench/floor/floor"
SUMAREL = ROOT / "build/src/app/sumarel"
WINDOWS_FLOOR = ROOT / "build-windows/benchmarks/windows/floor.exe"
WINDOWS_WATCHER = ROOT / "build-windows/benchmarks/windows/startwatch.exe"
WINDOWS_SUMAREL = ROOT / "build-windows/src/app/sumarel.exe"
WINE_PREFIX = ROOT / "build-windows/wine-prefix-bench"
SETTLE_MS = 1000


def clean_environment(display, home):
    """The whole environment of a launch: nothing of the caller's leaks in."""
    runtime = Path(home, "runtime")
    runtime.mkdir(mode=0o700, exist_ok=True)
    return {
        "PATH": "/usr/bin:/bin",
        "HOME": home,
        "DISPLAY": display,
        "LANG": "C.UTF-8",
        "XDG_RUNTIME_DIR": str(runtime),
    }


@contextmanager
def private_display():
    """Starts Xvfb on a display number it picks itself (so never one in use), with openbox
    on it when installed; yields the display name and a description."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-screen", "0", "1280x1024x24"],
        pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    window_manager = None
    with tempfile.TemporaryDirectory(prefix="bench-wm-") as wm_home:
        try:
            with os.fdopen(read_end) as announced:
                number = announced.readline().strip()
            if not number:
                sys.exit("Xvfb did not start")
            display = f":{number}"
            description = f"private Xvfb {display}, no window manager"
            if shutil.which("openbox"):
                env = clean_environment(display, wm_home)
                window_manager = subprocess.Popen(
                    ["openbox", "--sm-disable"], env=env,
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                subprocess.run([WATCHER, "--wait-wm", "10000"], env=env, check=True)
                description = f"private Xvfb {display} with openbox"
            yield display, description
        finally:
            for process in (window_manager, xvfb):
                if process:
                    process.terminate()
                    process.wait()


def wine_environment():
    return {"WINEPREFIX": str(WINE_PREFIX), "WINEDEBUG": "-all", "WINEARCH": "win64",
            "WINEDLLOVERRIDES": "mscoree,mshtml="}


@contextmanager
def wine_session(display):
    """Boots the benchmark's Wine prefix and keeps its wineserver up, as a desktop session
    would, so that each launch pays for the program and not for Wine's start; yields the
    environment that launches add."""
    with tempfile.TemporaryDirectory(prefix="bench-wine-") as home:
        env = clean_environment(display, home) | wine_environment()
        WINE_PREFIX.mkdir(parents=True, exist_ok=True)
        subprocess.run(["wineserver", "--persistent"], env=env, check=True)
        try:
            subprocess.run(["wine", "wineboot", "--init"], env=env, check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            yield wine_environment()
        finally:
            subprocess.run(["wineserver", "--kill"], env=env)


def launch(display, program, watch_options=(), settle_ms=SETTLE_MS, extra_env=None):
    """Starts the program once under the watcher with a fresh HOME; returns its figures. With
    the Wine environment, the Windows watcher starts the Windows program under Wine."""
    if extra_env:
        command = ["wine", WINDOWS_WATCHER, str(settle_ms), "Sumarel v0.7", program]
    else:
        command = [WATCHER, "--settle", str(settle_ms), *watch_options, program]
    with tempfile.TemporaryDirectory(prefix="bench-home-") as home:
        result = subprocess.run(
            command, env=clean_environment(display, home) | (extra_env or {}),
            capture_output=True, text=True, timeout=120)
    # The program shares the watcher's output; the watcher's figures are the last line.
    lines = result.stdout.splitlines()
    if result.returncode != 0 or not lines:
        sys.exit(f"{program}:\n{result.stdout}{result.stderr}".strip())
    return {key: float(value) for key, value in (field.split("=") for field in lines[-1].split())}


def stripped(program):
    """A copy of a Windows program without its debugging sections, as the installer ships it:
    Wine reads a mingw program file whole into memory, those sections included."""
    copy = ROOT / "build-windows/benchmarks/windows/stripped" / program.name
    copy.parent.mkdir(parents=True, exist_ok=True)
    subprocess.run(["x86_64-w64-mingw32-strip", "-o", copy, program], check=True)
    return copy


def resolve_programs(args, windows=False):
    """The two programs as absolute paths, building Sumarel when it is the default (the Windows
    build's sumarel.exe and floor are built by benchmarks/startup-windows)."""
    if args.program is None and not windows:
        subprocess.run([ROOT / "scripts/build", "build"], check=True, stdout=subprocess.DEVNULL)
    programs = {"program": args.program or (stripped(WINDOWS_SUMAREL) if windows else SUMAREL),
                "floor": args.floor or (stripped(WINDOWS_FLOOR) if windows else FLOOR)}
    for name, path in programs.items():
        if not os.access(path, os.R_OK if windows else os.X_OK):
            sys.exit(f"the {name} {path} is not a program")
    return {name: str(Path(path).resolve()) for name, path in programs.items()}


def shown(path):
    path = Path(path)
    return str(path.relative_to(ROOT)) if path.is_relative_to(ROOT) else str(path)


WINDOWS_STARTUP_FIGURES = [  # key, row title, scale from the watcher's unit
    ("visible_ms", "visible (ms)", 1),
    ("painted_ms", "painted (ms)", 1),
    ("working_set_kib", "working set (MiB)", 1 / 1024),
]

STARTUP_FIGURES = [  # key, row title, scale from the watcher's unit
    ("mapped_ms", "mapped (ms)", 1),
    ("painted_ms", "painted (ms)", 1),
    ("painted_cpu_ms", "CPU to paint (ms)", 1),
    ("rss_kib", "RSS (MiB)", 1 / 1024),
    ("pss_kib", "PSS (MiB)", 1 / 1024),
]


def startup(args, windows=False):
    programs = resolve_programs(args, windows)
    runs = {name: [] for name in programs}
    with private_display() as (display, description), \
            (wine_session(display) if windows else nullcontext()) as extra_env:
        if windows:
            description += ", one Wine prefix with its wineserver kept up"
        for name, program in programs.items():
            # warm-up: page cache, font caches
            launch(display, program, extra_env=extra_env)
        for round_number in range(args.runs):
            order = list(programs.items())
            if round_number % 2:
                order.reverse()
            for name, program in order:
                runs[name].append(launch(display, program, extra_env=extra_env))
            print(f"\rround {round_number + 1}/{args.runs}", end="", file=sys.stderr, flush=True)
    print(file=sys.stderr)

    print(f"program: {shown(programs['program'])}\nfloor:   {shown(programs['floor'])}")
    print(f"{args.runs} interleaved runs each, after one warm-up; {description}; "
          f"fresh HOME per launch; memory {SETTLE_MS} ms after mapping\n")
    print(f"{'':18}{'program':>24}{'floor':>24}{'program/floor':>21}")
    print(f"{'':18}" + f"{'median':>8}{'min':>8}{'max':>8}" * 2
          + f"{'median':>9}{'min':>6}{'max':>6}   (of the {args.runs} pairs)")
    for key, title, scale in WINDOWS_STARTUP_FIGURES if windows else STARTUP_FIGURES:
        row = f"{title:18}"
        for name in programs:
            values = [run[key] * scale for run in runs[name]]
            row += f"{statistics.median(values):8.1f}{min(values):8.1f}{max(values):8.1f}"
        ratios = [a[key] / b[key] for a, b in zip(runs["program"], runs["floor"])]
        row += f"{statistics.median(ratios):9.2f}{min(ratios):6.2f}{max(ratios):6.2f}"
        print(row)


def idle(args):
    programs = resolve_programs(args)
    idle_ms = round(args.seconds * 1000)
    after_ms = round(args.after * 1000)
    with private_display() as (display, description):
        figures = {name: launch(display, program, ["--idle", str(idle_ms)], after_ms)
                   for name, program in programs.items()}
    print(f"program: {shown(programs['program'])}\nfloor:   {shown(programs['floor'])}")
    print(f"CPU time over {args.seconds:g} idle seconds from {after_ms} ms after mapping; "
          f"{description}\n")
    print(f"{'':9}{'ticks':>7}{'ms by ticks':>13}{'ms on CPU':>11}{'wakeups':>9}")
    for name, run in figures.items():
        print(f"{name:9}{run['idle_ticks']:7.0f}{run['idle_tick_ms']:13.0f}"
              f"{run['idle_cpu_ms']:11.2f}{run['idle_wakeups']:9.0f}")


def positive(kind):
    def parse(text):
        value = kind(text)
        if value <= 0:
            raise argparse.ArgumentTypeError(f"not above zero: {text}")
        return value
    parse.__name__ = kind.__name__
    return parse


def main():
    command = sys.argv[1]
    parser = argparse.ArgumentParser(prog=f"benchmarks/{command}")
    if command in ("startup", "startup-windows"):
        parser.add_argument("--runs", type=positive(int), default=15,
                            help="launches of each program (default 15)")
    else:
        parser.add_argument("--seconds", type=positive(float), default=10,
                            help="length of the idle stretch (default 10)")
        parser.add_argument("--after", type=positive(float), default=SETTLE_MS / 1000,
                            help="seconds from mapping to the idle stretch (default 1)")
    windows = command == "startup-windows"
    parser.add_argument("program", nargs="?", help="default: " + shown(
        WINDOWS_SUMAREL if windows else SUMAREL) + ("" if windows else ", built first"))
    parser.add_argument("floor", nargs="?",
                        help="default: " + shown(WINDOWS_FLOOR if windows else FLOOR))
    args = parser.parse_args(sys.argv[2:])
    {"startup": startup, "idle": idle,
     "startup-windows": lambda args: startup(args, windows=True)}[command](args)


if __name__ == "__main__":
    main()
