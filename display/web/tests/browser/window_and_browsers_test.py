"""The display with its SDL2 window on a virtual X server and browsers showing it at once:
a click in either reaches the program, and every browser shows the page. Skipped, saying why,
where Chromium, Xvfb or xdotool is missing.

    NUMERIX_BIN_DIR=build/bin /usr/bin/python3 window_and_browsers_test.py
"""

import os
import select
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import devtools  # noqa: E402
from session import ViewPage, WebDisplay, first_difference, wait_until  # noqa: E402

BIN = os.path.abspath(os.environ.get("NUMERIX_BIN_DIR", "build/bin"))


class VirtualScreen:
    """An Xvfb server on a display number it finds free itself; 800x600 holds the window at
    scale 1, so that a window pixel is the page pixel."""

    def __init__(self):
        number_read, number_write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(number_write), "-screen", "0", "800x600x24",
             "-nolisten", "tcp"], pass_fds=(number_write,), stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(number_write)
        try:
            self.name = ":" + self._number(number_read, timeout=30)
        except Exception:
            self.close()
            raise
        finally:
            os.close(number_read)

    @staticmethod
    def _number(pipe, timeout):
        """What Xvfb writes once it takes connections: its display number and a newline."""
        said = b""
        deadline = time.monotonic() + timeout
        while not said.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([pipe], [], [], left)[0]:
                raise RuntimeError("Xvfb did not start in time")
            chunk = os.read(pipe, 16)
            if not chunk:
                raise RuntimeError("Xvfb ended as it started")
            said += chunk
        return said.decode().strip()

    def xdotool(self, *arguments):
        done = subprocess.run(["xdotool", *arguments], env=dict(os.environ, DISPLAY=self.name),
                              capture_output=True, text=True, timeout=60)
        if done.returncode != 0:
            raise RuntimeError("xdotool %s: %s" % (" ".join(arguments), done.stderr.strip()))
        return done.stdout

    def close(self):
        self.process.terminate()
        self.process.wait()


class WindowAndBrowsers(unittest.TestCase):
    def setUp(self):
        self.screen = VirtualScreen()
        self.addCleanup(self.screen.close)
        self.display = WebDisplay(BIN, window_on=self.screen.name)
        self.addCleanup(self.display.close)
        self.display.start("display-probe")
        self.display.wait_idle()
        self.window = self.screen.xdotool("search", "--sync", "--name", "^NUMERIX$").split()[0]
        browser = devtools.Browser()
        self.addCleanup(browser.close)
        self.views = [ViewPage(browser.open(self.display.url)) for _ in range(2)]
        for view in self.views:
            view.wait_connected()

    def click_in_window(self, x, y):
        self.screen.xdotool("mousemove", "--window", self.window, str(x), str(y), "click", "1")

    def rows(self):
        return [row.rstrip() for row in self.display.ctl("text").splitlines()]

    def test_clicks_in_the_window_and_in_two_browsers_all_reach_the_program(self):
        clicks = [("the window", self.click_in_window, (100, 50)),
                  ("browser 1", self.views[0].click, (300, 200)),
                  ("browser 2", self.views[1].click, (500, 400))]
        for count, (where, click, (x, y)) in enumerate(clicks, start=1):
            click(x, y)
            wait_until(lambda: self.rows()[2:4] == ["appuis %d relâchés %d" % (count, count),
                                                    "appui %d %d" % (x, y)],
                       "the click in %s reaching the program" % where)
            self.display.wait_idle()
            _, _, shot = self.display.shot_rgb(pointer=True)
            for number, view in enumerate(self.views, start=1):
                try:
                    wait_until(lambda: view.canvas_rgb() == shot, "the page in the browser")
                except AssertionError:
                    self.fail("after the click in %s, browser %d shows the page but at %s" % (
                        where, number, first_difference(640, view.canvas_rgb(), shot)))


if __name__ == "__main__":
    devtools.run_tests(commands=("Xvfb", "xdotool"))
