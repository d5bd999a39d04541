#!/usr/bin/env python3
"""Takes the picture of the page's main window: screenshot.py PAGE_FOLDER PICTURE"""

import sys

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from test_page import start_browser, start_server


def main(folder, picture):
    server = start_server(folder)
    browser = start_browser()
    try:
        browser.get(f"http://127.0.0.1:{server.server_address[1]}/index.html")
        browser.execute_async_script(
            "const done = arguments[0];"
            "const ready = () => document.activeElement.id === 'Main-M1' ?"
            "    document.fonts.ready.then(done) : setTimeout(ready, 20);"
            "ready();")
        m1 = browser.switch_to.active_element
        for text in ("3", "45", "4", "30", "2", "15", "5", "5", "3", "20"):
            m1 = browser.switch_to.active_element
            m1.send_keys(text, Keys.TAB)
        browser.find_element(By.CSS_SELECTOR, "#Main-CheckBox4 input").click()
        browser.find_element(By.ID, "Main-Button1").click()
        browser.find_element(By.ID, "Main").screenshot(picture)
    finally:
        browser.quit()
        server.shutdown()


if __name__ == "__main__":
    main(*sys.argv[1:])
