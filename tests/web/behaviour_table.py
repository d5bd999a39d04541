"""Reads the behaviour tables of tests/behaviour, which the harnesses of every backend run: rows
of "key: value" lines, each headed by its name in brackets (the tables describe their format)."""

import os
import re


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


def read_table(folder, name):
    rows = []
    with open(os.path.join(folder, f"{name}.rows"), encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            text = line.strip()
            if not text or text.startswith("#"):
                continue
            if text.startswith("[") and text.endswith("]"):
                rows.append(Row(text[1:-1]))
                continue
            key, colon, value = text.partition(":")
            if not rows or not colon:
                raise ValueError(f"{name}.rows:{number}: not a row's line")
            rows[-1].lines.append((key.strip(), value.strip()))
    return rows
