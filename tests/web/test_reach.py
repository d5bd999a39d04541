#!/usr/bin/env python3
"""The web page of Sumarel beyond a mouse on a large screen: the keyboard alone, a phone's
screen and a zoomed page, touch, the sizing frame, the page's content security policy, the
page offline and installed, and the bridge between the program and the page's script. It drives
the browser of test_page.py with its server and helpers.

    test_reach.py --page BUILD/page [--chromedriver PATH] [unittest options]
"""

import argparse
import os
import re
import shutil
import sys
import tempfile
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import test_page
from test_page import start_browser, start_server


def page_copy(edit=lambda html: html):
    """A copy of the built page in a temporary folder, its index.html changed by edit. An edited
    script no longer has the hash that the page's policy names, so the copy goes without it."""
    folder = tempfile.mkdtemp()
    shutil.copytree(test_page.PAGE, folder, dirs_exist_ok=True)
    path = os.path.join(folder, "index.html")
    with open(path, encoding="utf-8") as file:
        html = file.read()
    changed = edit(html)
    if changed != html:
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
        rows = [
            ("a function missing", "addCommand, showError,", "addCommand,",
             "the page's script lacks the function SumarelPage.showError"),
            ("a function more", "encodeTextInto,", "encodeTextInto, extra: () => {},",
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


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--page", required=True)
    parser.add_argument("--chromedriver")
    args, rest = parser.parse_known_args()
    test_page.PAGE, test_page.CHROMEDRIVER = args.page, args.chromedriver
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
