"""`numerix --web`: a whole session on a display of its own that browsers show, driven here
through Debian's headless Chromium.

    NUMERIX_BIN_DIR=build/bin /usr/bin/python3 web_session_test.py
"""

import os
import re
import select
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import devtools  # noqa: E402
from session import ViewPage, wait_until  # noqa: E402

BIN = os.path.abspath(os.environ.get("NUMERIX_BIN_DIR", "build/bin"))


class WebSession(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="numerix-web-session-")
        self.addCleanup(self.folder.cleanup)
        self.env = dict(os.environ, NUMERIX_DISPLAY=os.path.join(self.folder.name, "display"))

    def ctl(self, *arguments):
        return subprocess.run([os.path.join(BIN, "numerix-ctl"), *arguments], env=self.env,
                              capture_output=True, text=True, timeout=60)

    def start_entry_session(self):
        """`numerix --web` with entry, and the address it prints."""
        session = subprocess.Popen(
            [os.path.join(BIN, "numerix"), "--web", "127.0.0.1:0", "entry", "./data"],
            cwd=self.folder.name, env=self.env, stdin=subprocess.DEVNULL,
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self.addCleanup(lambda: session.poll() is None and session.kill())
        said = ""
        deadline = time.monotonic() + 20
        while not (found := re.search(r"http://127\.0\.0\.1:\d+/\?key=[0-9a-f]{32}", said)):
            self.assertLess(time.monotonic(), deadline, "no address printed: " + said)
            if select.select([session.stdout], [], [], 1)[0]:
                said += session.stdout.readline()
        return session, found.group(0)

    def test_entry_is_played_in_the_browser_and_the_display_ends_with_the_session(self):
        session, address = self.start_entry_session()
        with devtools.Browser() as browser:
            view = ViewPage(browser.open(address))
            view.wait_connected()
            wait_until(lambda: "entry" in self.ctl("clients").stdout, "entry on the display")
            self.assertEqual(self.ctl("wait-idle").returncode, 0)
            self.assertEqual(self.ctl("pointer").stdout.split()[:3], ["counter", "0", "visible"])
            view.watch_attempts()
            view.page.key("Escape", "Escape", 27)  # ends entry, and the session with it
            self.assertEqual(session.wait(timeout=20), 0, session.stdout.read())

            # The display said goodbye: the page says the session is over, and never tries again.
            view.page.wait_for("document.body.dataset.state === 'ended'")
            self.assertEqual(view.status(), ["ended", "La session est terminée."])
            time.sleep(1)  # the page would try again within a quarter of a second
            self.assertEqual(view.page.evaluate("[attempts, told]"),
                             [0, ["La session est terminée."]])
        self.assertNotEqual(self.ctl("clients").returncode, 0, "the display has gone too")

    def test_a_session_killed_takes_its_display_with_it(self):
        session, _ = self.start_entry_session()
        self.addCleanup(lambda: self.ctl("quit"))  # a display left behind goes all the same
        wait_until(lambda: "entry" in self.ctl("clients").stdout, "entry on the display")
        session.kill()  # kill -9: the session cannot end its display itself
        session.wait(timeout=20)
        wait_until(lambda: self.ctl("clients").returncode != 0, "the display ending too")


if __name__ == "__main__":
    devtools.run_tests()
