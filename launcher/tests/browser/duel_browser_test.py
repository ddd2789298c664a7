"""`numerix duel` in Debian's headless Chromium: two pages on loopback, one a player, through the
project's DevTools driver. A whole round played on both with clicks and keys, a page closed
mid-round and opened again, each key opening its own player's screen alone, and a key of an
earlier duel refused.

    NUMERIX_BIN_DIR=build/bin /usr/bin/python3 duel_browser_test.py
"""

import http.client
import os
import re
import select
import socket
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "display", "web", "tests", "browser"))

import devtools  # noqa: E402
from session import ViewPage, read_png_rgb, wait_until  # noqa: E402

BIN = os.path.abspath(os.environ.get("NUMERIX_BIN_DIR", "build/bin"))
PRET = (122, 335)  # the deal screen's "Prêt", where "Jouer" is


def free_port():
    """A port nothing listens on now; player 2's is the next one."""
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def status_of(url):
    parts = urllib.parse.urlsplit(url)
    connection = http.client.HTTPConnection(parts.hostname, parts.port, timeout=10)
    try:
        connection.request("GET", "/?" + parts.query)
        return connection.getresponse().status
    finally:
        connection.close()


class Duel:
    """`numerix duel` on two ports, the addresses and display sockets it prints."""

    def __init__(self, test, folder, port):
        self.env = dict(os.environ, XDG_RUNTIME_DIR=folder)
        self.env.pop("NUMERIX_DISPLAY", None)
        self.process = subprocess.Popen(
            [os.path.join(BIN, "numerix"), "duel", "--web", "127.0.0.1:%d" % port, "--names",
             "Alice,Bob", "--seconds", "60", "./data"],
            cwd=folder, env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
            stderr=subprocess.STDOUT)
        test.addCleanup(self.process.stdout.close)
        test.addCleanup(lambda: self.process.poll() is None and self.process.kill())
        self.said = ""
        deadline = time.monotonic() + 20
        while len(re.findall(r"display is at (\S+)", self.said)) < 2:
            test.assertLess(time.monotonic(), deadline, "no addresses printed: " + self.said)
            if select.select([self.process.stdout], [], [], 1)[0]:
                self.said += os.read(self.process.stdout.fileno(), 4096).decode()
        self.urls = re.findall(r"joueur [12] : (http://\S+)", self.said)
        self.sockets = re.findall(r"display is at (\S+)", self.said)

    def ctl(self, player, *arguments):
        env = dict(self.env, NUMERIX_DISPLAY=self.sockets[player])
        return subprocess.run([os.path.join(BIN, "numerix-ctl"), *arguments], env=env,
                              capture_output=True, text=True, timeout=60)

    def row(self, player, number):
        return self.ctl(player, "text").stdout.split("\n")[number - 1]

    def wait_row(self, player, number, part):
        wait_until(lambda: part in self.row(player, number),
                   "player %d's row %d with %r" % (player + 1, number, part))

    def shot_rgb(self, player, folder):
        path = os.path.join(folder, "shot-%d.png" % player)
        self.ctl(player, "wait-idle")
        self.ctl(player, "shot", path, "--pointer")
        return read_png_rgb(path)[2]


class DuelInBrowsers(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="numerix-duel-")
        self.addCleanup(self.folder.cleanup)

    def test_a_round_played_in_two_pages_each_its_own_players_screen(self):
        port = free_port()
        duel = Duel(self, self.folder.name, port)
        self.assertEqual(len(duel.urls), 2, duel.said)
        for url in duel.urls:
            self.assertTrue(url.startswith("http://127.0.0.1:%d/?key=" % port), url)
        self.assertNotEqual(duel.urls[0], duel.urls[1], "each player has a key of their own")
        with devtools.Browser() as browser:
            pages = [ViewPage(browser.open(url)) for url in duel.urls]
            for page in pages:
                page.wait_connected()
            duel.wait_row(1, 28, "Alice : pas prêt")
            # Each page shows its own player's screen: player 1's says how to choose the
            # large values, player 2's does not.
            for player, page in enumerate(pages):
                wait_until(lambda: page.canvas_rgb() == duel.shot_rgb(player, self.folder.name),
                           "player %d's page showing player %d's screen" % (player + 1,
                                                                            player + 1))
            self.assertNotEqual(pages[1].canvas_rgb(), duel.shot_rgb(0, self.folder.name))

            pages[0].click(*PRET)
            duel.wait_row(1, 28, "Alice : prêt")
            pages[1].page.key("Enter", "Enter", 13)
            for player in (0, 1):
                duel.wait_row(player, 25, "choisir un nombre")

            # Player 2 plays a step, then the page goes and comes back: the board as it was.
            for player_point in ((80, 224), (139, 300), (140, 224)):  # place 1, +, place 2
                pages[1].click(*player_point)
                duel.ctl(1, "wait-idle")
            duel.wait_row(1, 18, " = ")
            pages[1].page.call("Page.navigate", url="about:blank")  # the page goes
            time.sleep(1)  # the round goes on without it
            pages[1] = ViewPage(browser.open(duel.urls[1]))
            pages[1].wait_connected()
            self.assertTrue(" = " in duel.row(1, 18), "the step is still on the board")
            wait_until(lambda: pages[1].canvas_rgb() == duel.shot_rgb(1, self.folder.name),
                       "the reopened page showing player 2's board")

            # Player 1 validates and waits; player 2's screen says so; then player 2 validates.
            pages[0].page.key("Enter", "Enter", 13)
            duel.wait_row(0, 25, "en attente de l'adversaire")
            duel.wait_row(1, 29, "Alice a terminé en")
            pages[1].page.key("NumpadEnter", "Enter", 13)
            for player in (0, 1):
                duel.wait_row(player, 28, "Alice : ")
            pages[0].page.key("Escape", "Escape", 27)  # "Retour": both back to the deal
            for player in (0, 1):
                duel.wait_row(player, 3, "nouvelle donne")
            duel.ctl(0, "wait-idle")
            pages[0].page.key("Escape", "Escape", 27)  # the duel ends for both
            duel.wait_row(1, 28, "l'adversaire a quitté le duel")
            self.assertEqual(duel.process.wait(timeout=20), 0)
        tally = duel.said + duel.process.stdout.read().decode()
        self.assertRegex(tally, r"numerix: Alice : [01], Bob : [01]\n$")

        # A key of that duel opens nothing of the next one on the same ports.
        later = Duel(self, tempfile.mkdtemp(dir=self.folder.name), port)
        for url in duel.urls:
            self.assertEqual(status_of(url), 403, url)
        for url in later.urls:
            self.assertEqual(status_of(url), 200, url)
        later.process.terminate()
        later.process.wait(timeout=20)


if __name__ == "__main__":
    devtools.run_tests()
