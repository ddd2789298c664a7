"""What the browser view serves and refuses, seen from the network: plain HTTP requests and
WebSocket clients (Debian's python3-websocket) against a headless display with its view.

    NUMERIX_BIN_DIR=build/bin /usr/bin/python3 web_access_test.py
"""

import http.client
import itertools
import multiprocessing
import os
import resource
import selectors
import socket
import struct
import sys
import threading
import time
import unittest
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import websocket  # noqa: E402
from session import WebDisplay, first_difference, wait_until  # noqa: E402

BIN = os.path.abspath(os.environ.get("NUMERIX_BIN_DIR", "build/bin"))


def palette_rgb(message):
    return [message[1 + 3 * i:4 + 3 * i] for i in range(16)]


def update_area(message):
    """How many pixels the rectangles of an update message cover."""
    (count,) = struct.unpack_from("<H", message, 1)
    at, area = 3, 0
    for _ in range(count):
        width, height = struct.unpack_from("<2H", message, at + 4)
        at += 8 + (width * height + 1) // 2
        area += width * height
    return area


def next_picture(browser):
    """The next message that is not the name of the program in front, which comes whenever a
    program comes or goes."""
    while (message := browser.recv())[:1] == b"N":
        pass
    return message


def update_rgb(message, palette, picture):
    """Applies an update message to `picture` (a bytearray of RGB rows), as the page does."""
    (count,) = struct.unpack_from("<H", message, 1)
    at = 3
    for _ in range(count):
        left, top, width, height = struct.unpack_from("<4H", message, at)
        at += 8
        for n in range(width * height):
            byte = message[at + n // 2]
            index = byte & 0x0F if n % 2 else byte >> 4
            x, y = left + n % width, top + n // width
            picture[3 * (640 * y + x):3 * (640 * y + x) + 3] = palette[index]
        at += (width * height + 1) // 2
    return at == len(message)


def hold_half_open(host, port, count, holding, renewals):
    """Holds `count` connections that start a request and never end it, each opened again as soon
    as the display cuts it, while `holding` is set; counts the renewals."""
    def half_open():
        connection = socket.create_connection((host, port), timeout=10)
        connection.sendall(b"GET / HTTP/1.1\r\n")
        return connection

    held = selectors.DefaultSelector()
    for _ in range(count):
        held.register(half_open(), selectors.EVENT_READ)
    while holding.is_set():
        for cut, _ in held.select(timeout=0.1):
            held.unregister(cut.fileobj)
            cut.fileobj.close()
            held.register(half_open(), selectors.EVENT_READ)
            with renewals.get_lock():
                renewals.value += 1
    for connection in list(held.get_map().values()):
        connection.fileobj.close()


class BrowserView(unittest.TestCase):
    def setUp(self):
        self.display = WebDisplay(BIN)
        self.addCleanup(self.display.close)
        self.display.run("initdata")
        self.entry = self.display.start("entry")
        self.display.wait_idle()
        parts = urllib.parse.urlsplit(self.display.url)
        self.host, self.port = parts.hostname, parts.port
        self.socket_url = "ws://%s:%d/socket?key=%s" % (self.host, self.port, self.display.key)

    def get(self, target, method="GET"):
        connection = http.client.HTTPConnection(self.host, self.port, timeout=10)
        self.addCleanup(connection.close)
        connection.request(method, target)
        response = connection.getresponse()
        return response.status, response.getheader("Content-Type"), response.read().decode()

    def browser(self, **options):
        connection = websocket.create_connection(self.socket_url, timeout=10, **options)
        self.addCleanup(connection.close)
        return connection

    def opened(self, **options):
        """A browser that has taken what each gets first: the palette, the page, and the name
        of the program in front."""
        browser = self.browser(**options)
        self.assertEqual([browser.recv()[:1] for _ in range(3)], [b"P", b"U", b"N"])
        return browser

    def display_side(self, client_port):
        """The display's end of a connection from `client_port`, from /proc/net/tcp: its TCP
        state ("01" while it is established) and how many bytes its kernel holds to send, or
        (None, 0) once it has gone."""
        with open("/proc/net/tcp") as table:
            for line in table.readlines()[1:]:
                local, remote, state, queues = line.split()[1:5]
                if (int(local.split(":")[1], 16) == self.port and
                        int(remote.split(":")[1], 16) == client_port):
                    return state, int(queues.split(":")[0], 16)
        return None, 0

    def test_only_the_page_is_served_and_only_with_the_key(self):
        key = self.display.key
        status, kind, body = self.get("/?key=" + key)
        self.assertEqual((status, kind), (200, "text/html; charset=utf-8"))
        self.assertIn('<canvas id="page"', body)
        self.assertIn("new WebSocket", body, "the script is in the page")
        for target, expected in [("/", 403), ("/?key=" + "f" * 32, 403), ("/view.js", 403),
                                 ("/socket", 403), ("/view.js?key=" + key, 404),
                                 ("/socket?key=" + key, 404), ("/..%2f?key=" + key, 404)]:
            self.assertEqual(self.get(target)[0], expected, target)
        self.assertEqual(self.get("/", method="POST")[0], 403)
        self.assertEqual(self.get("/?key=" + key, method="POST")[0], 405)

    def test_a_socket_without_the_key_or_from_another_site_is_refused(self):
        refused = [
            ("ws://%s:%d/socket" % (self.host, self.port), {}),
            (self.socket_url.replace(self.display.key, "0" * 32), {}),
            (self.socket_url, {"origin": "http://evil.example"}),
            (self.socket_url, {"suppress_origin": True}),
        ]
        for url, options in refused:
            with self.assertRaises(websocket.WebSocketBadStatusException) as refusal:
                websocket.create_connection(url, timeout=10, **options)
            self.assertEqual(refusal.exception.status_code, 403, (url, options))

    def test_a_browser_gets_the_palette_then_the_whole_page(self):
        browser = self.browser()
        palette = browser.recv()
        self.assertEqual((palette[:1], len(palette)), (b"P", 49))
        page = browser.recv()
        self.assertEqual(page[:3], b"U\x01\x00", "one rectangle")
        self.assertEqual(struct.unpack_from("<4H", page, 3), (0, 0, 640, 480))
        picture = bytearray(640 * 480 * 3)
        self.assertTrue(update_rgb(page, palette_rgb(palette), picture))
        _, _, shot = self.display.shot_rgb(pointer=True)
        self.assertIsNone(first_difference(640, bytes(picture), shot))
        self.assertEqual(browser.recv(), b"Nentry", "the program in front")

    def test_the_browsers_are_told_of_each_program_that_comes_to_the_front(self):
        browser = self.opened()
        names = []

        def told(name):
            while names[-1:] != [name]:
                if (message := browser.recv())[:1] == b"N":
                    names.append(message[1:])

        probe = self.display.start("display-probe")  # comes in front of entry, and stays
        told(b"display-probe")
        probe.kill()
        told(b"entry")
        self.entry.kill()
        told(b"")
        self.assertEqual(names, [b"display-probe", b"entry", b""])

    def test_a_changing_page_is_sent_at_most_60_times_a_second_and_a_still_one_not_at_all(self):
        browser = self.browser()
        palette = palette_rgb(browser.recv())
        picture = bytearray(640 * 480 * 3)
        arrivals, areas = [], []

        def take(message):
            arrivals.append(time.monotonic())
            areas.append(update_area(message))
            self.assertEqual(message[:1], b"U")
            self.assertTrue(update_rgb(message, palette, picture))

        def take_until_shown(shot):
            browser.settimeout(20)
            while bytes(picture) != shot:
                try:
                    take(next_picture(browser))
                except websocket.WebSocketTimeoutException:
                    self.fail("the page never shown: " + first_difference(640, picture, shot))

        take_until_shown(self.display.shot_rgb(pointer=True)[2])
        arrivals.clear()
        areas.clear()
        started = time.monotonic()
        wipe = self.display.start("wipe")  # sweeps lines over the page for about four seconds
        browser.settimeout(0.2)
        while wipe.poll() is None:  # read as it comes: a browser far behind gets whole pages
            try:
                take(next_picture(browser))
            except websocket.WebSocketTimeoutException:
                pass
        self.assertEqual(wipe.wait(), 0)
        self.display.wait_idle()
        take_until_shown(self.display.shot_rgb(pointer=True)[2])

        # One update a frame at most. On a busy machine updates come late and bunched, never
        # early: the k-th cannot come sooner than k - 1 frames after the sweep began.
        for k, arrival in enumerate(arrivals):
            self.assertGreaterEqual(arrival - started, k / 60,
                                    "update %d of %d came too soon" % (k + 1, len(arrivals)))
        # The first clears the page; the sweep's lines, after it, are small.
        self.assertLess(sum(areas[1:]) / len(areas), 640 * 480 / 4, "only what changed is sent")
        browser.settimeout(1)
        with self.assertRaises(websocket.WebSocketTimeoutException, msg="a still page is sent"):
            browser.recv()

    def test_the_tones_of_a_program_reach_the_browsers(self):
        browser = self.browser()
        self.display.start("display-probe")  # beeps 880 Hz for one tick as it starts
        message = browser.recv()
        while message[:1] != b"T":  # the palette and the page come first
            message = browser.recv()
        self.assertEqual(struct.unpack("<HI", message[1:]), (880, 55), "Hz and ms")

    def test_a_malformed_or_oversized_message_cuts_off_that_browser_only(self):
        watcher = self.opened()
        for message in ["bogus", "move 1", "move " + "1" * 100, "keydown " + "A" * 70]:
            sender = self.browser()
            sender.recv()
            sender.recv()
            sender.send(message)
            with self.assertRaises(websocket.WebSocketConnectionClosedException, msg=message):
                while True:  # anything already on its way, then the end
                    if not sender.recv():
                        raise websocket.WebSocketConnectionClosedException()
        # The pointer moves over entry's page: the other browser is told.
        self.display.ctl("move", "300", "200")
        self.assertEqual(watcher.recv()[:1], b"U")

    def test_a_browser_that_stops_reading_is_cut_off_and_the_others_go_on(self):
        watcher = self.browser()
        seen = []
        reading = threading.Thread(target=lambda: self.read_all(watcher, seen), daemon=True)
        reading.start()
        # A small receive buffer, never read: the display's sends soon stall.
        stalled = self.browser(sockopt=((socket.SOL_SOCKET, socket.SO_RCVBUF, 4096),))
        port = stalled.sock.getsockname()[1]
        programs = ["splash", "arcs"]  # each redraws the whole page
        runs = 0

        def cut_off():
            nonlocal runs
            self.display.run(programs[runs % 2])
            runs += 1
            return self.display_side(port)[0] not in ("01", None)

        wait_until(cut_off, "the browser that stopped reading cut off", timeout=90)
        before = len(seen)
        self.display.run(programs[runs % 2])
        wait_until(lambda: len(seen) > before, "the reading browser told of the next page")
        self.assertTrue(reading.is_alive())

    def test_a_browser_far_behind_that_reads_again_gets_the_whole_page(self):
        watcher = self.opened()
        behind = self.browser(sockopt=((socket.SOL_SOCKET, socket.SO_RCVBUF, 4096),))
        port = behind.sock.getsockname()[1]
        programs = itertools.cycle(["splash", "arcs"])  # each changes a sixth of the page
        held = []

        def redraw():
            program = next(programs)
            self.display.run(program)
            self.assertEqual(next_picture(watcher)[:1], b"U", "the page drawn by " + program)
            held.append(self.display_side(port)[1])

        def kernel_full():
            redraw()
            return len(held) > 3 and held[-1] == held[-4]

        # Not read: once its kernel takes no more, the display queues what it has for it, and
        # past 512 KB it keeps only what it is writing and the whole page for later.
        wait_until(kernel_full, "the display's kernel full for the browser behind", timeout=90)
        for _ in range(16):
            redraw()
        programs = iter(["panel"])  # a page not drawn before, which ends what it is sent
        redraw()
        palette = palette_rgb(behind.recv())
        picture = bytearray(640 * 480 * 3)
        _, _, shot = self.display.shot_rgb(pointer=True)
        whole_pages = 0
        while bytes(picture) != shot:
            message = next_picture(behind)
            whole_pages += message[:11] == b"U\x01\x00" + struct.pack("<4H", 0, 0, 640, 480)
            self.assertTrue(update_rgb(message, palette, picture))
        self.assertEqual(whole_pages, 2, "the page on connecting, and again on catching up")
        self.assertIsNone(self.display.display.poll(), "the display is still there")

    @staticmethod
    def read_all(browser, seen):
        browser.settimeout(None)
        try:
            while True:
                seen.append(browser.recv())
        except (websocket.WebSocketException, OSError):
            pass

    def half_open(self, start=b"GET / HTTP/1.1\r\n"):
        """A connection that starts a request and never ends it."""
        connection = socket.create_connection((self.host, self.port), timeout=10)
        connection.sendall(start)
        return connection

    def test_a_connection_without_a_whole_request_with_the_key_is_cut_within_2_s(self):
        key = self.display.key.encode()
        starts = [b"", b"GET / HTTP/1.1\r\n", b"GET /?key=" + key + b" HTTP/1.1\r\nHost: x\r\n"]
        started = time.monotonic()
        connections = [self.half_open(start) for start in starts]
        for start, connection in zip(starts, connections):
            self.addCleanup(connection.close)
            self.assertEqual(connection.recv(1), b"", start)  # closed, with nothing said
        self.assertLess(time.monotonic() - started, 5, "not cut in time")

    def test_500_half_open_connections_keep_no_browser_with_the_key_out(self):
        soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
        if soft < 1000:
            resource.setrlimit(resource.RLIMIT_NOFILE, (min(hard, 4096), hard))
        opened_before = self.opened()
        # 500 held open, each opened again as soon as the display cuts it, all the while, by a
        # process of its own: a thread of this one would take turns with the requests below, and
        # hold them back between their connection and their bytes as no browser does.
        holding = multiprocessing.Event()
        holding.set()
        renewals = multiprocessing.Value("i", 0)
        holder = multiprocessing.Process(
            target=hold_half_open, args=(self.host, self.port, 500, holding, renewals), daemon=True)
        holder.start()
        self.addCleanup(holder.join)
        self.addCleanup(holding.clear)
        wait_until(lambda: renewals.value > 500, "the display cutting the half-open connections")
        renewed_before = renewals.value

        served = [self.get("/?key=" + self.display.key)[0] for _ in range(10)]
        self.assertEqual(served, [200] * 10)
        self.assertEqual(self.browser().recv()[:1], b"P", "a new browser")
        self.display.ctl("move", "300", "200")
        self.assertEqual(opened_before.recv()[:1], b"U", "the browser opened before goes on")
        self.assertGreater(renewals.value, renewed_before, "the connections held all the while")

    def test_a_ninth_browser_waits_until_one_of_eight_goes(self):
        browsers = [self.browser() for _ in range(8)]
        with self.assertRaises(websocket.WebSocketBadStatusException) as refusal:
            websocket.create_connection(self.socket_url, timeout=10)
        self.assertEqual(refusal.exception.status_code, 503)
        browsers[0].close()

        def ninth_accepted():
            try:
                self.browser()
                return True
            except websocket.WebSocketBadStatusException:
                return False

        wait_until(ninth_accepted, "a ninth browser accepted once one went")


if __name__ == "__main__":
    unittest.main()
