"""The browser view in a real browser: Debian's headless Chromium on a headless display with
its browser view, the suite's `entry` running on it.

    NUMERIX_BIN_DIR=build/bin python3 web_view_test.py
"""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import devtools  # noqa: E402
from session import ViewPage, WebDisplay, first_difference, wait_until  # noqa: E402

BIN = os.path.abspath(os.environ.get("NUMERIX_BIN_DIR", "build/bin"))


def value_button(value):
    """The middle of entry's value button for `value`."""
    order = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 25, 50, 75, 100]
    index = order.index(value)
    return 44 + 55 * (index % 7) + 23, 120 + 40 * (index // 7) + 12


def cell_colours(display, cell):
    """The colours inside entry's digit cell `cell` (0 to 2)."""
    _, _, page = display.shot_rgb(pointer=False)
    left = 201 + 20 * cell
    return {page[3 * (640 * y + x):3 * (640 * y + x) + 3]
            for y in range(216, 266) for x in range(left, left + 19)}


def tile_point(slot):
    """A pixel inside the tile of value slot `slot` (1 to 6)."""
    return 59 * slot + 4, 324


def numbers_in(path):
    with open(path) as file:
        return [int(float(word)) for word in file.read().replace(",", " ").split()]


class EntryInTheBrowser(unittest.TestCase):
    def setUp(self):
        self.display = WebDisplay(BIN)
        self.addCleanup(self.display.close)
        self.display.run("initdata")
        self.entry = self.display.start("entry")
        self.display.wait_idle()
        self.browser = devtools.Browser(width=1400, height=1100)
        self.addCleanup(self.browser.close)
        self.view = ViewPage(self.browser.open(self.display.url))
        self.view.wait_connected()

    def test_the_canvas_equals_the_display_pixel_for_pixel(self):
        _, _, shot = self.display.shot_rgb(pointer=True)
        # The page arrives a moment after the connection.
        deadline = time.monotonic() + 20
        while (canvas := self.view.canvas_rgb()) != shot and time.monotonic() < deadline:
            time.sleep(0.02)
        self.assertIsNone(first_difference(640, canvas, shot))
        self.assertEqual(self.view.page.evaluate("document.title"), "NUMERIX")
        scale = self.view.page.evaluate("document.getElementById('page').clientWidth / 640")
        self.assertEqual(scale, 2, "the largest whole scale that fits 1400x1100")

    def test_at_each_window_size_the_page_is_drawn_whole_nearest_pixel_on_black(self):
        _, _, shot = self.display.shot_rgb(pointer=True)
        wait_until(lambda: self.view.canvas_rgb() == shot, "the page shown")
        # The largest whole scale that fits, and the page centred.
        for width, height, scale, left, top in [(2000, 1500, 3, 40, 30), (1000, 700, 1, 180, 110)]:
            self.view.page.call("Emulation.setDeviceMetricsOverride", width=width,
                                height=height, deviceScaleFactor=1, mobile=False)
            self.view.page.wait_for("document.getElementById('page').clientWidth === %d"
                                    % (640 * scale))
            # From the tab's corner past the panel's corner and value button 1 (page 64, 136).
            seen_width, seen_height = left + 64 * scale, top + 136 * scale
            _, _, seen = self.view.tab_rgb(seen_width, seen_height)
            expected = bytearray()
            for y in range(seen_height):
                for x in range(seen_width):
                    page_x, page_y = (x - left) // scale, (y - top) // scale
                    at = 3 * (640 * page_y + page_x)
                    expected += shot[at:at + 3] if x >= left and y >= top else bytes(3)
            self.assertIsNone(first_difference(seen_width, seen, bytes(expected)),
                              "%dx%d at scale %d" % (width, height, scale))

    def test_a_right_click_clears_a_digit_cell_and_opens_no_menu(self):
        def cell_1_colours():
            _, _, page = self.display.shot_rgb(pointer=False)
            return {page[3 * (640 * y + x):3 * (640 * y + x) + 3]
                    for y in range(216, 266) for x in range(201, 220)}

        self.view.click(317, 262)  # the keypad's 7
        wait_until(lambda: len(cell_1_colours()) > 1, "7 typed into cell 1")
        self.view.page.evaluate("""window.menus = [];
            addEventListener("contextmenu", (event) => menus.push(event.defaultPrevented));""")
        self.view.click(210, 240, button="right")
        wait_until(lambda: cell_1_colours() == {bytes(3)}, "cell 1 cleared to black")
        self.assertEqual(self.view.page.evaluate("menus"), [True], "the browser's menu kept shut")
        self.display.wait_idle()
        _, _, shot = self.display.shot_rgb(pointer=True)
        wait_until(lambda: self.view.canvas_rgb() == shot, "the cleared cell shown in the browser")

    def test_a_lost_connection_is_told_on_the_page_and_made_again(self):
        self.view.watch_attempts()
        # The page's own socket says something malformed: the display cuts this browser off.
        page = self.view.page
        prototype = page.call("Runtime.evaluate", expression="WebSocket.prototype")["result"]
        sockets = page.call("Runtime.queryObjects", prototypeObjectId=prototype["objectId"])
        page.call("Runtime.callFunctionOn", objectId=sockets["objects"]["objectId"],
                  functionDeclaration="function () {"
                  " this.filter(s => s.readyState === WebSocket.OPEN).forEach(s => s.send('bogus'));"
                  " }")
        self.view.page.wait_for("told.length > 0")
        self.assertIn("Connexion à l'affichage perdue", self.view.page.evaluate("told[0]"))
        self.view.wait_connected()
        _, _, shot = self.display.shot_rgb(pointer=True)
        wait_until(lambda: self.view.canvas_rgb() == shot, "the whole page shown again")

    def test_a_tone_plays_as_a_square_wave(self):
        self.view.page.evaluate("""(() => {
            window.oscillators = [];
            const make = AudioContext.prototype.createOscillator;
            AudioContext.prototype.createOscillator = function () {
                const oscillator = make.call(this);
                oscillators.push(oscillator);
                return oscillator;
            };
        })()""")
        # Browsers sound only once the person has done something on the page: a click on the
        # black border around it.
        self.view.page.click(10, 10)
        self.display.start("display-probe")  # beeps 880 Hz for one tick as it starts
        self.assertEqual(
            self.view.page.wait_for("oscillators.length && [oscillators[0].type,"
                                    " oscillators[0].frequency.value]"), ["square", 880])

    def test_a_draw_clicked_and_enter_in_the_browser_save_it(self):
        values = [25, 100, 3, 3, 7, 50]
        for slot, value in enumerate(values, start=1):
            before = self.display.pixel(*tile_point(slot))
            self.view.click(*value_button(value))
            wait_until(lambda: self.display.pixel(*tile_point(slot)) != before,
                       "value %d put down in slot %d" % (value, slot))
        for cell, point in enumerate([(317, 237), (367, 237), (367, 212)]):  # 4, 6, 3
            self.view.click(*point)
            wait_until(lambda: len(cell_colours(self.display, cell)) > 1,
                       "a digit typed into cell %d" % (cell + 1))
        self.view.page.key("Enter", "Enter", 13)
        chi = os.path.join(self.display.folder, "chi.dat")
        wait_until(lambda: len(numbers_in(chi)) == 60, "a second record in chi.dat")
        record = numbers_in(chi)[30:]
        self.assertEqual(record[0:3], [4, 6, 3], "the digits typed")
        self.assertEqual(record[3:9], values)
        self.assertEqual(record[29], 1, "record number 1")
        self.display.wait_idle()
        self.assertIn("enregistré", self.display.ctl("text").splitlines()[19])


class AProgramThatDrawsWithoutAWord(unittest.TestCase):
    def test_what_it_draws_while_the_display_sleeps_reaches_the_browser_once_it_waits(self):
        display = WebDisplay(BIN)
        self.addCleanup(display.close)
        display.start("display-probe")
        display.wait_idle()
        browser = devtools.Browser()
        self.addCleanup(browser.close)
        view = ViewPage(browser.open(display.url))
        view.wait_connected()
        # F1: the probe prints "attente" on row 7, then clears the row after a delay of five
        # seconds in which nothing comes to the display but, at its end, the probe's word that
        # it drew. Nothing else may speak to the display meanwhile: numerix-ctl is not used.
        display.ctl("key", "f1")
        wait_until(lambda: "attente" in display.ctl("text").splitlines()[6], "attente shown")
        _, _, shot = display.shot_rgb(pointer=True)
        white = bytes(3 * [255])
        lit = next(i // 3 for i in range(3 * 640 * 96, 3 * 640 * 112, 3)
                   if shot[i:i + 3] == white and i // 3 % 640 < 56)
        pixel = "(() => Array.from(document.getElementById('page').getContext('2d')" \
                ".getImageData(%d, %d, 1, 1).data.slice(0, 3)).join())()" % (lit % 640, lit // 640)
        view.page.wait_for(pixel + " === '255,255,255'")
        view.page.wait_for(pixel + " === '0,0,0'", timeout=15)


class ADisplayStartedAnew(unittest.TestCase):
    def test_a_tab_whose_key_no_longer_serves_says_so_once_and_stops_trying(self):
        display = WebDisplay(BIN)
        self.addCleanup(display.close)
        port = int(display.address.rsplit(":", 1)[1])
        browser = devtools.Browser()
        self.addCleanup(browser.close)
        view = ViewPage(browser.open(display.url))
        view.wait_connected()
        view.watch_attempts()
        display.display.kill()  # no goodbye: the page keeps trying
        view.page.wait_for("told.length > 0")
        self.assertEqual(view.status(),
                         ["waiting", "Connexion à l'affichage perdue. Nouvelle tentative…"])

        # A display on the same port, under a new key.
        again = WebDisplay(BIN, web="127.0.0.1:%d" % port)
        self.addCleanup(again.close)
        self.assertNotEqual(again.key, display.key)
        view.page.wait_for("document.body.dataset.state === 'ended'")
        refused = "La clé de cette adresse n'est plus valable : ouvrez l'adresse que " \
                  "l'affichage a donnée en démarrant."
        self.assertEqual(view.status(), ["ended", refused])
        attempts = view.page.evaluate("attempts")
        time.sleep(5)  # the page tries again within 4 s while it hopes
        self.assertEqual(view.page.evaluate("attempts"), attempts, "it tried again")
        self.assertEqual(view.page.evaluate("told.filter(t => t === %r).length" % refused), 1)


class WithoutTheKey(unittest.TestCase):
    def test_a_page_without_the_key_is_refused(self):
        with WebDisplay(BIN) as display, devtools.Browser() as browser:
            for url in (display.address + "/", display.address + "/?key=" + "0" * 32):
                page = browser.open(url)
                self.assertEqual(page.evaluate("fetch(location.href).then(r => r.status)"), 403)
                self.assertIn("Accès refusé", page.evaluate("document.body.innerText"))
                self.assertFalse(page.evaluate("!!document.getElementById('page')"))


if __name__ == "__main__":
    devtools.run_tests()
