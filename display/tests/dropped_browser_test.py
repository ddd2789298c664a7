"""A browser that goes away while it holds a button down lets go of it: `lire`'s arrow, held
down in a tab that is then closed or a browser that is then killed, stops stepping. Debian's
headless Chromium on a headless display with its browser view; skipped, saying why, where
Chromium is missing.

    NUMERIX_BIN_DIR=build/bin /usr/bin/python3 dropped_browser_test.py
"""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "web", "tests", "browser"))

import devtools  # noqa: E402
from session import ViewPage, WebDisplay, wait_until  # noqa: E402

BIN = os.path.abspath(os.environ.get("NUMERIX_BIN_DIR", "build/bin"))

# The middle of lire's arrow to the next record: it steps while the left button is held on it.
NEXT_ARROW = (385, 368)
RECORDS = 30


def record_number(display):
    """The record number lire shows ("fichier n°  12", on row 24)."""
    row = display.ctl("text").split("\n")[23]
    return int(row.split("°")[1].split()[0])


def close_tab(browser, page):
    page.call("Page.close")


def kill_browser(browser, page):
    browser.process.kill()
    browser.process.wait()


class DroppedBrowser(unittest.TestCase):
    def test_the_arrow_held_in_a_browser_that_goes_away_stops_stepping(self):
        for drop in (close_tab, kill_browser):
            with self.subTest(drop.__name__), WebDisplay(BIN) as display:
                display.run("numerix", "draw", str(RECORDS), "--seed", "1", "./")
                display.start("lire")
                display.wait_idle()
                with devtools.Browser() as browser:
                    view = ViewPage(browser.open(display.url))
                    view.wait_connected()
                    x, y = view.css_point(*NEXT_ARROW)
                    view.page.mouse("mouseMoved", x, y)
                    view.page.mouse("mousePressed", x, y, "left", 1)
                    # One step at the press, the next ones once it has been held 0.7 s.
                    wait_until(lambda: record_number(display) >= 3, "the arrow stepping")
                    drop(browser, view.page)
                    # Back in its polling loop, the button up: it waits for input.
                    display.wait_idle()
                    shown = record_number(display)
                    time.sleep(1)  # 16 more steps, were the button still down
                    self.assertEqual(record_number(display), shown)


if __name__ == "__main__":
    devtools.run_tests()
