"""Reads the behaviour tables of tests/behaviour, which the harnesses of every backend run: rows
of "key: value" lines, each headed by its name in brackets (the tables describe their format)."""

import os
import re

BACKENDS = ("qt", "win32", "web")
# The screen reader's test runs on the Linux build and on the page in two engines.
LISTENERS = ("linux", "firefox", "chromium")

# What each table's rows may say besides "rule" and "not on TARGET", the targets it names, and the
# first words of the steps that some harness knows.
KEYS = {
    "sheet": {"typed", "unticked", "format", "action", "boxes", "ticks", "message", "shown",
              "dismiss"},
    "windows": {"do", "see"},
    "layout": {"parent", "bounds", "font", "text", "ground"},
    "speech": {"do", "say", "never", "orca focus", "reference"}
              | {f"reference not on {target}" for target in LISTENERS},
}
TARGETS = {"speech": LISTENERS}
WORDS = {
    "do": {"menu", "type", "click", "press", "activate", "close", "minimise", "maximise",
           "restore", "start"},
    "see": {"windows", "active", "modal", "focus", "menu", "item", "box", "maximised",
            "minimised"},
}
TABLE_WORDS = {"speech": {"do": {"key", "type", "focus", "menu", "dictate"}}}


class Row:
    def __init__(self, name):
        self.name = name
        self.lines = []  # (key, value as written), in the file's order

    def written(self, key):
        return next((value for k, value in self.lines if k == key), "")

    def value(self, key):
        return unescaped(self.written(key))

    def boxes(self, key):
        """The key's "M1=3; S1=" pairs, the texts decoded."""
        pairs = {}
        for pair in re.split(r"(?<!\\);", self.written(key)):
            if pair.strip():
                box, _, text = pair.strip().partition("=")
                pairs[box] = unescaped(text)
        return pairs

    def not_run_on(self, backend):
        return self.value(f"not on {backend}")

    def steps(self):
        return [(key, unescaped(value)) for key, value in self.lines if key in ("do", "see")]

    def title(self):
        return f"{self.name}: {self.value('rule')}"


def unescaped(text):
    return re.sub(r"\\(u[0-9A-Fa-f]{4}|;|\\)",
                  lambda m: chr(int(m[1][1:], 16)) if m[1][0] == "u" else m[1], text)


def table_file(folder, name):
    return os.path.join(folder, f"{name}.rows")


def read_table(folder, name):
    """The rows of the table; a ValueError names the file and line of a line it cannot parse, a
    key or step word the table does not have, a row's name given twice, or a row without a
    rule."""
    rows, headed = [], {}
    keys = KEYS[name] | {"rule"} | {f"not on {target}" for target in TARGETS.get(name, BACKENDS)}
    words = TABLE_WORDS.get(name, WORDS)

    def fail(number, why):
        raise ValueError(f"{table_file(folder, name)}:{number}: {why}")

    def ruled():
        if rows and not rows[-1].value("rule"):
            fail(headed[rows[-1].name], f"row '{rows[-1].name}' has no rule")

    with open(table_file(folder, name), encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            text = line.strip()
            if not text or text.startswith("#"):
                continue
            if text.startswith("[") and text.endswith("]"):
                ruled()
                row_name = text[1:-1]
                if row_name in headed:
                    fail(number, f"row '{row_name}' named twice, first on line "
                                 f"{headed[row_name]}")
                headed[row_name] = number
                rows.append(Row(row_name))
                continue
            key, colon, value = text.partition(":")
            key, value = key.strip(), value.strip()
            if not rows or not colon:
                fail(number, "not a row's line")
            if key not in keys:
                fail(number, f"unknown key '{key}'")
            if key in words and (value.split() or [""])[0] not in words[key]:
                fail(number, f"no harness knows the step '{key}: {value}'")
            rows[-1].lines.append((key, value))
    ruled()
    return rows


def rows_run_on(folder, name, backend):
    """How many rows of the table a backend runs: the rows headed in it less those it marks "not
    on BACKEND", counted from the file's lines alone, apart from the reader, so that a harness
    that loses or skips a row does not agree with it."""
    with open(table_file(folder, name), encoding="utf-8") as table:
        lines = [line.strip() for line in table]
    return (sum(line.startswith("[") for line in lines)
            - sum(line.startswith(f"not on {backend}:") for line in lines))
