"""The browser view on a phone held upright: Debian's headless Chromium with a phone's viewport
(390x844 CSS pixels, three device pixels to one) and its touch screen, played with fingers
alone: the touch buttons under the page, taps and long presses on it. Chromium is told to keep
sound off until a touch, as phones' browsers do.

    NUMERIX_BIN_DIR=build/bin /usr/bin/python3 phone_test.py

With NUMERIX_SHOT_FOLDER set, the round's test leaves there what the phone shows in the round,
as phone.png.
"""

import base64
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import devtools  # noqa: E402
from session import ViewPage, WebDisplay, wait_until  # noqa: E402

BIN = os.path.abspath(os.environ.get("NUMERIX_BIN_DIR", "build/bin"))
PHONE_WIDTH, PHONE_HEIGHT = 390, 844
TICKS_PER_SECOND = 18.2

# Each tone the page starts: the wave, its frequency and how long it is to sound, in seconds.
WATCH_TONES = """(() => {
  window.tones = [];
  const make = AudioContext.prototype.createOscillator;
  AudioContext.prototype.createOscillator = function () {
    const oscillator = make.call(this);
    const context = this;
    const stop = oscillator.stop.bind(oscillator);
    const tone = {};
    tones.push(tone);
    oscillator.stop = (when) => {
      if (!("seconds" in tone)) {
        Object.assign(tone, {type: oscillator.type, hz: oscillator.frequency.value,
                             seconds: (when ?? context.currentTime) - context.currentTime});
      }
      stop(when);
    };
    return oscillator;
  };
  return true;
})()"""

# The touch buttons: label, top, height, and the middle of each.
TOUCH_BUTTONS = """[...document.querySelectorAll('#pad button')].map((b) => {
  const box = b.getBoundingClientRect();
  return [b.textContent, box.left, box.top, box.right, box.bottom,
          box.left + box.width / 2, box.top + box.height / 2];
})"""


def write_draw(folder):
    """The draw 100 75 50 25 3 6 -> 357 as record 4 of "chi.dat", chosen in "ouv.dat"."""
    def record(numbers):
        return "".join(" %d \r\n" % n for n in numbers)

    placeholder = [0] * 30
    draw = [3, 5, 7, 100, 75, 50, 25, 3, 6] + [0] * 5 + [0] * 15 + [4]
    with open(os.path.join(folder, "chi.dat"), "w", newline="") as records:
        records.write(record(placeholder) + record(draw))
    with open(os.path.join(folder, "ouv.dat"), "w", newline="") as chosen:
        chosen.write("1,4\r\n")


class Phone(unittest.TestCase):
    def setUp(self):
        self.display = WebDisplay(BIN)
        self.addCleanup(self.display.close)
        self.display.run("initdata")
        self.browser = devtools.Browser(width=PHONE_WIDTH, height=PHONE_HEIGHT,
                                        arguments=["--autoplay-policy=document-user-activation-required"])
        self.addCleanup(self.browser.close)

    def open_phone(self, program):
        """The page on the phone once the display has told it `program` is in front."""
        page = self.browser.open(self.display.url)
        page.emulate_phone(PHONE_WIDTH, PHONE_HEIGHT)
        self.view = ViewPage(page)
        self.view.wait_connected()
        page.wait_for("document.body.dataset.program === %r" % program)
        # The page takes the phone's whole width.
        page.wait_for("document.getElementById('page').clientWidth === %d" % PHONE_WIDTH)
        page.evaluate(WATCH_TONES)
        return page

    def touch_buttons(self, page):
        return {label: rest for label, *rest in page.evaluate(TOUCH_BUTTONS)}

    def tap(self, page, label):
        *_, x, y = self.touch_buttons(page)[label]
        page.touch(x, y)

    def test_a_whole_round_of_jeu_is_played_with_the_touch_buttons_alone(self):
        write_draw(self.display.folder)
        jeu = self.display.start("jeu", "--seconds", "600")
        self.display.wait_idle()
        page = self.open_phone("jeu")

        # The buttons lie under the page, big enough for a finger, inside the screen.
        canvas = page.evaluate("(() => { const b = document.getElementById('page')"
                               ".getBoundingClientRect(); return [b.left, b.width, b.bottom]; })()")
        self.assertEqual(canvas[:2], [0, PHONE_WIDTH])
        buttons = self.touch_buttons(page)
        self.assertEqual(list(buttons), ["1", "2", "3", "4", "5", "6", "Indice", "+", "-", "x",
                                         "/", "Annuler", "Valider"])
        for label, (left, top, right, bottom, *_) in buttons.items():
            self.assertGreaterEqual(min(right - left, bottom - top), 44, label)
            self.assertGreaterEqual(top, canvas[2], label + " under the page")
            self.assertTrue(0 <= left and right <= PHONE_WIDTH and bottom <= PHONE_HEIGHT, label)

        # A hint, for 3 points: what the board can still reach.
        self.tap(page, "Indice")
        wait_until(lambda: "exact possible en" in self.display.ctl("text"), "the hint shown")
        # 50 - 3 = 47, 47 x 6 = 282, 282 + 75 = 357: the number reached ends the round.
        for label in ["3", "-", "5", "3", "x", "6"]:
            self.tap(page, label)
        wait_until(lambda: "47 x 6 = 282" in self.display.ctl("text"), "the second step shown")
        self.save_shot(page)
        for label in ["3", "+", "2"]:
            self.tap(page, label)
        scores = os.path.join(self.display.folder, "scores.dat")
        wait_until(lambda: os.path.exists(scores) and os.path.getsize(scores) > 0, "the score")
        with open(scores) as written:
            self.assertTrue(written.read().startswith("4,357,357,7,"), "10 less the hint's 3")
        self.tap(page, "Valider")  # leaves the end screen
        self.assertEqual(jeu.wait(timeout=20), 0)
        # No program in front any more: the page is told, and offers Enter and Escape.
        page.wait_for("document.body.dataset.program === ''")
        self.assertEqual(list(self.touch_buttons(page)), ["Entrée", "Échap"])

    def save_shot(self, page):
        folder = os.environ.get("NUMERIX_SHOT_FOLDER")
        if not folder:
            return
        self.display.wait_idle()
        _, _, shot = self.display.shot_rgb(pointer=True)
        wait_until(lambda: self.view.canvas_rgb() == shot, "the page shown on the phone")
        data = page.call("Page.captureScreenshot", format="png")["data"]
        with open(os.path.join(folder, "phone.png"), "wb") as out:
            out.write(base64.b64decode(data))

    def test_a_long_press_is_the_right_button_and_clears_an_entry_cell(self):
        self.display.start("entry")
        self.display.wait_idle()
        page = self.open_phone("entry")
        self.assertEqual(list(self.touch_buttons(page)), ["Entrée", "Échap"])
        page.evaluate("""window.menus = [];
            addEventListener("contextmenu", (event) => menus.push(event.defaultPrevented));""")

        def cell_1_colours():
            _, _, shot = self.display.shot_rgb(pointer=False)
            return {shot[3 * (640 * y + x):3 * (640 * y + x) + 3]
                    for y in range(216, 266) for x in range(201, 220)}

        page.touch(*self.view.css_point(317, 262))  # a tap on the keypad's 7: a left click
        wait_until(lambda: len(cell_1_colours()) > 1, "7 typed into cell 1")
        x, y = self.view.css_point(210, 240)
        page.touch(x, y, held_s=0.3)  # too short to be the right button
        self.display.wait_idle()
        self.assertGreater(len(cell_1_colours()), 1, "a short press leaves the cell")
        page.touch(x, y, held_s=0.8)
        wait_until(lambda: cell_1_colours() == {bytes(3)}, "cell 1 cleared to black")
        self.assertTrue(all(page.evaluate("menus")), "the browser's menu kept shut")
        self.assertEqual(page.evaluate("[scrollX, scrollY, visualViewport.scale]"), [0, 0, 1])

    def test_the_tones_of_a_refused_step_and_of_the_clock_sound_from_the_first_touch(self):
        page = self.open_phone("")
        self.assertEqual(page.evaluate("new AudioContext().state"), "suspended",
                         "Chromium keeps sound off until a touch, as a phone does")
        write_draw(self.display.folder)
        # Ten seconds before its end the clock warns: five seconds after the start.
        self.display.start("jeu", "--seconds", "15")
        page.wait_for("document.body.dataset.program === 'jeu'")
        self.display.wait_idle()
        self.tap(page, "Annuler")  # nothing to take back: refused
        page.wait_for("tones.some(tone => tone.hz === 440)", timeout=30)
        # On a loaded machine a tap can last long enough to be a long press too, whose right
        # click is refused again: the clock's tones are the first of theirs after the refusals.
        tones = page.evaluate("tones")
        refusal = tones[0]
        warning, end = [next(t for t in tones if t["hz"] == hz) for hz in (880, 440)]
        # The refusal sounds once the finger lifts, for what is left of it.
        self.assertEqual([refusal["type"], refusal["hz"]], ["square", 75])
        # Browsers are told a tone's length in whole milliseconds: 275 for its 274.7.
        self.assertTrue(0.15 < refusal["seconds"] <= 0.275, refusal)
        for tone, hz, ticks in [(warning, 880, 2), (end, 440, 6)]:
            self.assertEqual([tone["type"], tone["hz"]], ["square", hz])
            self.assertAlmostEqual(tone["seconds"], ticks / TICKS_PER_SECOND, delta=0.02)

    def test_the_sound_switch_keeps_the_tones_silent(self):
        write_draw(self.display.folder)
        self.display.start("jeu", "--seconds", "600")
        self.display.wait_idle()
        page = self.open_phone("jeu")
        page.touch(*self.centre_of(page, "#sound"))
        self.assertEqual(page.evaluate("document.getElementById('sound').ariaPressed"), "true")
        self.tap(page, "Annuler")
        wait_until(lambda: "aucun calcul à annuler" in self.display.ctl("text"), "the refusal")
        # The refusal lasts 5 ticks from when the page hears of it, which on a loaded machine
        # can come a little after its words: switching the sound on before its end would
        # rightly play what is left of it.
        time.sleep(4 * 5 / TICKS_PER_SECOND)
        page.touch(*self.centre_of(page, "#sound"))  # on again, once the refusal is over
        self.assertEqual(page.evaluate("[document.getElementById('sound').ariaPressed, tones]"),
                         ["false", []])

    def centre_of(self, page, selector):
        return page.evaluate("(() => { const b = document.querySelector(%r)"
                             ".getBoundingClientRect();"
                             " return [b.left + b.width / 2, b.top + b.height / 2]; })()"
                             % selector)


if __name__ == "__main__":
    devtools.run_tests()
