"""A duel's two displays behind one port, opened in Debian's headless Chromium through the
browser view's DevTools driver: each key opens its own player's screen only, and takes its
clicks there; stale keys, a third browser, a display gone or stopped, and a session killed.

    NUMERIX_BIN_DIR=build/bin /usr/bin/python3 duel_displays_test.py
"""

import http.client
import os
import re
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "display", "web", "tests", "browser"))

import devtools  # noqa: E402
from session import ViewPage, end_programs, read_png_rgb, wait_until  # noqa: E402
from window_and_browsers_test import VirtualScreen  # noqa: E402

BIN = os.path.abspath(os.environ.get("NUMERIX_BIN_DIR", "build/bin"))

REFUSED = "Accès refusé : ouvrez l'adresse complète, avec sa clé, que numerix-display a affichée."
FULL = "Cette adresse est déjà ouverte dans autant de navigateurs qu'elle en permet (2)"


class Duel:
    """duel-displays-probe: the two displays of a duel, with display-probe on player 1's (a red
    box, and its presses counted on row 3) and display-probe-child on player 2's (a yellow box
    further right). With `window_on` (":N"), player 1's display is a window there."""

    def __init__(self, web="127.0.0.1:0", window_on=None):
        self.private = tempfile.mkdtemp(prefix="numerix-duel-")
        self.env = dict(os.environ, NUMERIX_DISPLAY=os.path.join(self.private, "duel"))
        window = []
        if window_on:
            self.env.pop("WAYLAND_DISPLAY", None)
            self.env.update(DISPLAY=window_on, SDL_AUDIODRIVER="dummy")
            window = ["--window"]
        self.holder = subprocess.Popen(
            [os.path.join(BIN, "duel-displays-probe"), *window, web], cwd=self.private,
            env=self.env,
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.programs = []
        try:
            self.said = said = self._lines_until("socket 2 ")
            self.urls = [(re.findall(r"^joueur %d : (\S+)$" % n, said, re.M) or [None])[0]
                         for n in (1, 2)]
            self.sockets = [re.search(r"^socket %d (\S+)$" % n, said, re.M).group(1)
                            for n in (1, 2)]
            self.keys = [url and url.split("/?key=")[1] for url in self.urls]
            parts = urllib.parse.urlsplit(self.urls[1])
            self.host, self.port = parts.hostname, parts.port
            self.start(0, "display-probe")
            self.start(1, "display-probe-child")
            for player in (0, 1):
                wait_until(lambda: self.ctl(player, "clients").strip(), "a program on a display")
                self.ctl(player, "wait-idle")
        except Exception:
            self.close()
            raise

    def _lines_until(self, last, timeout=20):
        said = b""
        deadline = time.monotonic() + timeout
        while not re.search(b"^" + last.encode() + b".*\n", said, re.M):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.holder.stdout], [], [], left)[0]:
                raise RuntimeError("duel-displays-probe said only: " + said.decode())
            chunk = os.read(self.holder.stdout.fileno(), 4096)
            if not chunk:
                raise RuntimeError("duel-displays-probe ended: " + said.decode())
            said += chunk
        return said.decode()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def close(self):
        end_programs(self.programs)
        if self.holder.poll() is None:
            self.holder.stdin.close()
            self.holder.wait(timeout=30)
        self.holder.stdout.close()
        shutil.rmtree(self.private, ignore_errors=True)

    def env_of(self, player):
        return dict(self.env, NUMERIX_DISPLAY=self.sockets[player])

    def start(self, player, name):
        self.programs.append(subprocess.Popen(
            [os.path.join(BIN, name)], cwd=self.private, env=self.env_of(player),
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))

    def ctl_run(self, player, *arguments):
        return subprocess.run([os.path.join(BIN, "numerix-ctl"), *arguments],
                              env=self.env_of(player), capture_output=True, text=True,
                              timeout=60)

    def ctl(self, player, *arguments):
        done = self.ctl_run(player, *arguments)
        if done.returncode != 0:
            raise RuntimeError("numerix-ctl %s: %s" % (" ".join(arguments), done.stderr))
        return done.stdout

    def shot(self, player):
        path = os.path.join(self.private, "shot.png")
        self.ctl(player, "shot", path, "--pointer")
        return read_png_rgb(path)[2]

    def pointer_at(self, player):
        return self.ctl(player, "pointer").split(" at ")[1].split()

    def display_pid(self, player):
        """The process of player's display, found by the socket it was started for."""
        wanted = b"NUMERIX_DISPLAY=" + self.sockets[player].encode()
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open("/proc/%s/cmdline" % pid, "rb") as cmdline, \
                        open("/proc/%s/environ" % pid, "rb") as environ:
                    if (b"numerix-display" in cmdline.read() and
                            wanted in environ.read().split(b"\0")):
                        return int(pid)
            except OSError:
                continue
        raise AssertionError("no display for player %d" % (player + 1))

    def get(self, target, timeout=10):
        """Status and body of a GET on the duel's port."""
        connection = http.client.HTTPConnection(self.host, self.port, timeout=timeout)
        try:
            connection.request("GET", target)
            response = connection.getresponse()
            return response.status, response.read().decode()
        finally:
            connection.close()


def shows(view, duel, player):
    """Waits until the tab shows player's screen, pixel for pixel, and says whether it did."""
    try:
        wait_until(lambda: view.canvas_rgb() == duel.shot(player), "the screen shown")
        return True
    except AssertionError:
        return False


class TwoScreensOnePort(unittest.TestCase):
    def setUp(self):
        self.duel = Duel()
        self.addCleanup(self.duel.close)
        self.browser = devtools.Browser(width=1400, height=1100)
        self.addCleanup(self.browser.close)

    def view(self, url):
        view = ViewPage(self.browser.open(url))
        view.wait_connected()
        return view

    def test_each_key_opens_its_own_players_screen_and_its_clicks_reach_that_display(self):
        duel = self.duel
        self.assertNotEqual(duel.shot(0), duel.shot(1), "the two screens differ")
        self.assertEqual(duel.urls[0].split("/?")[0], duel.urls[1].split("/?")[0], "one port")
        views = [self.view(url) for url in duel.urls]
        for player in (0, 1):
            self.assertTrue(shows(views[player], duel, player), "player %d" % (player + 1))

        views[0].click(300, 200)
        wait_until(lambda: "appuis 1 relâchés 1" in duel.ctl(0, "text"), "the click on screen 1")
        self.assertNotEqual(duel.pointer_at(1), ["300", "200"], "screen 2 saw nothing of it")
        views[1].click(400, 300)
        wait_until(lambda: duel.pointer_at(1) == ["400", "300"], "the click on screen 2")
        self.assertEqual(duel.pointer_at(0), ["300", "200"])
        self.assertIn("appuis 1 relâchés 1", duel.ctl(0, "text"), "screen 1 saw nothing of it")

    def test_the_first_key_of_an_address_says_whose_screen_it_is(self):
        # Whichever display listens, both read the same key: there is no asking for the other
        # screen with a key.
        duel, (one, two) = self.duel, self.duel.keys
        base = duel.urls[0].split("/?")[0]
        for query, player in [("key=%s&key=%s" % (two, one), 1),
                              ("key=%s&key=%s" % (one, two), 0),
                              ("screen=1&key=%s" % two, 1)]:
            view = self.view("%s/?%s" % (base, query))
            self.assertTrue(shows(view, duel, player), query)
            view.page.call("Page.close")

    def test_no_key_or_a_key_of_an_earlier_duel_is_refused_with_the_message(self):
        with Duel() as earlier:
            stale = earlier.keys
        duel = self.duel
        near = duel.keys[1][:-1] + ("1" if duel.keys[1].endswith("0") else "0")
        for target in ["/", "/?key=" + stale[0], "/?key=" + stale[1],
                       "/socket?key=" + stale[1], "/?key=" + near]:
            self.assertEqual(duel.get(target), (403, REFUSED + "\n"), target)
        page = self.browser.open("http://%s:%d/?key=%s" % (duel.host, duel.port, stale[1]))
        self.assertEqual(page.evaluate("document.body.innerText").strip(), REFUSED)

    def test_a_third_browser_with_a_key_is_refused_and_a_tab_reopened_is_back(self):
        duel = self.duel
        for player in (0, 1):
            views = [self.view(duel.urls[player]) for _ in range(2)]
            third = self.browser.open(duel.urls[player])
            self.assertIn(FULL, third.evaluate("document.body.innerText"), player)
            self.assertEqual(duel.get("/?key=" + duel.keys[player])[0], 503)
            third.call("Page.close")

            views[0].page.call("Page.close")
            # Its place is free once the display has seen its connection end.
            wait_until(lambda: duel.get("/?key=" + duel.keys[player])[0] == 200, "a place free")
            reopened = self.view(duel.urls[player])
            self.assertTrue(shows(reopened, duel, player), "player %d back" % (player + 1))
            for view in (views[1], reopened):
                view.page.call("Page.close")

    def test_with_the_second_display_gone_the_first_serves_on_and_key_2_is_closed(self):
        duel = self.duel
        view = self.view(duel.urls[0])
        duel.ctl(1, "quit")
        wait_until(lambda: duel.ctl_run(1, "clients").returncode != 0, "display 2 gone")
        started = time.monotonic()
        with self.assertRaises((http.client.RemoteDisconnected, ConnectionResetError)):
            duel.get("/?key=" + duel.keys[1])
        self.assertLess(time.monotonic() - started, 5, "closed, not left hanging")
        view.click(300, 200)
        wait_until(lambda: "appuis 1 relâchés 1" in duel.ctl(0, "text"), "player 1 plays on")

    def ask_a_stopped_second_display(self):
        """Stops player 2's display and sends a request with its key: the connection that
        player 1's display hands over, and the other never takes."""
        duel = self.duel
        stopped = duel.display_pid(1)
        os.kill(stopped, signal.SIGSTOP)
        self.addCleanup(os.kill, stopped, signal.SIGCONT)
        waiting = http.client.HTTPConnection(duel.host, duel.port, timeout=30)
        self.addCleanup(waiting.close)
        waiting.request("GET", "/?key=" + duel.keys[1])
        return waiting

    def test_a_second_display_that_never_reads_holds_neither_the_first_nor_the_browser(self):
        duel = self.duel
        started = time.monotonic()
        waiting = self.ask_a_stopped_second_display()
        # Meanwhile player 1's display answers at once.
        self.assertEqual(duel.get("/?key=" + duel.keys[0], timeout=2)[0], 200)
        with self.assertRaises((http.client.RemoteDisconnected, ConnectionResetError)):
            waiting.getresponse()
        self.assertLess(time.monotonic() - started, 10, "closed once the wait ran out")

    def test_a_connection_held_by_a_stopped_second_display_and_pushed_out_is_closed(self):
        duel = self.duel
        waiting = self.ask_a_stopped_second_display()
        # Handed over, it still counts among the connections without this display's key: the
        # 64 strangers after it push it out well before the handover's wait runs out.
        time.sleep(0.3)
        strangers = [socket.create_connection((duel.host, duel.port)) for _ in range(64)]
        for stranger in strangers:
            self.addCleanup(stranger.close)
        started = time.monotonic()
        with self.assertRaises((http.client.RemoteDisconnected, ConnectionResetError)):
            waiting.getresponse()
        self.assertLess(time.monotonic() - started, 10, "not left to the stopped display")


class TheSessionEnds(unittest.TestCase):
    def test_the_port_is_free_once_the_displays_end_or_the_session_is_killed(self):
        for ending in ("ended", "killed"):
            duel = Duel()
            self.addCleanup(duel.close)
            for player in (0, 1):  # a display left behind goes all the same
                self.addCleanup(duel.ctl_run, player, "quit")
            if ending == "ended":
                duel.holder.stdin.close()
                self.assertEqual(duel.holder.wait(timeout=30), 0)
            else:
                duel.holder.kill()  # kill -9: the displays must go by themselves
                duel.holder.wait()
                for player in (0, 1):
                    wait_until(lambda: duel.ctl_run(player, "clients").returncode != 0,
                               "display %d gone with the session" % (player + 1))
            for player in (0, 1):
                self.assertNotEqual(duel.ctl_run(player, "clients").returncode, 0, ending)
            again = socket.socket()
            again.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            self.addCleanup(again.close)
            again.bind((duel.host, duel.port))  # raises while a display still holds it
            again.listen()


class WindowForPlayerOne(unittest.TestCase):
    def test_player_1_plays_in_the_window_and_player_2_alone_on_the_port(self):
        screen = VirtualScreen()
        self.addCleanup(screen.close)
        duel = Duel(window_on=screen.name)
        self.addCleanup(duel.close)
        self.assertIn("numerix: player 1 plays in the window on this desktop", duel.said)
        self.assertIsNone(duel.urls[0], "no address for player 1")
        window = screen.xdotool("search", "--sync", "--name", "^NUMERIX$").split()[0]
        screen.xdotool("mousemove", "--window", window, "100", "50", "click", "1")
        wait_until(lambda: "appuis 1 relâchés 1" in duel.ctl(0, "text"), "the click in the window")

        browser = devtools.Browser(width=1400, height=1100)
        self.addCleanup(browser.close)
        view = ViewPage(browser.open(duel.urls[1]))
        view.wait_connected()
        self.assertTrue(shows(view, duel, 1))
        self.assertEqual(duel.get("/")[0], 403, "player 2's display answers alone")


class DisplayOptions(unittest.TestCase):
    def test_options_of_two_displays_on_one_port_that_cannot_work_are_refused(self):
        for arguments, said in [
                (["--web-behind"], "go with --web"),
                (["--browsers", "2"], "go with --web"),
                (["--web", "0", "--web-peer", "x", "--web-behind"], "cannot go together"),
                (["--web", "127.0.0.1:0", "--web-behind"], "needs the port"),
                (["--web", "0", "--browsers", "9"], "from 1 to 8"),
                (["--web", "0", "--browsers", "0"], "from 1 to 8"),
                (["--web", "0", "--web-peer"], "needs the socket")]:
            done = subprocess.run([os.path.join(BIN, "numerix-display"), "--headless",
                                   *arguments], capture_output=True, text=True, timeout=30,
                                  stdin=subprocess.DEVNULL)
            self.assertEqual(done.returncode, 2, arguments)
            self.assertIn(said, done.stderr, arguments)


if __name__ == "__main__":
    devtools.run_tests(commands=("Xvfb", "xdotool"))
