"""A headless numerix-display with its browser view, the suite's programs run on it in a fresh
folder, and numerix-ctl to drive and read it: what the browser tests and the benchmark share.

    with WebDisplay(bin_dir) as display:
        display.run("initdata")
        entry = display.start("entry")
        display.wait_idle()
        print(display.url)            # http://127.0.0.1:PORT/?key=...
"""

import os
import select
import shutil
import struct
import subprocess
import tempfile
import time
import zlib


class WebDisplay:
    """Headless, or with its window on the X display `window_on` (":N") as well."""

    def __init__(self, bin_dir, web="127.0.0.1:0", window_on=None):
        self.bin = bin_dir
        self.private = tempfile.mkdtemp(prefix="numerix-web-")
        self.folder = os.path.join(self.private, "data")
        os.mkdir(self.folder)
        self.env = dict(os.environ, NUMERIX_DISPLAY=os.path.join(self.private, "display"))
        view = ["--headless"]
        if window_on:
            self.env.pop("WAYLAND_DISPLAY", None)
            self.env.update(DISPLAY=window_on, SDL_AUDIODRIVER="dummy")
            view = []
        self.log = open(os.path.join(self.private, "display.log"), "wb")
        self.display = subprocess.Popen(
            [os.path.join(bin_dir, "numerix-display"), *view, "--web", web],
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=self.log, env=self.env)
        self.programs = []
        try:
            self.url = self._first_line(timeout=10)
        except Exception:
            self.close()
            raise
        self.address, self.key = self.url.split("/?key=")

    def _first_line(self, timeout):
        """The line the display prints once browsers can open it."""
        line = b""
        deadline = time.monotonic() + timeout
        while not line.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.display.stdout], [], [], left)[0]:
                raise RuntimeError("numerix-display printed no address: " + self.errors())
            byte = os.read(self.display.stdout.fileno(), 1)
            if not byte:
                raise RuntimeError("numerix-display ended: " + self.errors())
            line += byte
        return line.decode().strip()

    def errors(self):
        self.log.flush()
        with open(self.log.name, errors="replace") as log:
            return log.read()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def close(self):
        end_programs(self.programs)
        if self.display.poll() is None:
            self.display.terminate()
            try:
                self.display.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.display.kill()
                self.display.wait()
        self.display.stdout.close()
        self.log.close()
        shutil.rmtree(self.private, ignore_errors=True)

    def start(self, name, *arguments):
        """Starts one of the suite's programs in the data folder."""
        program = subprocess.Popen(
            [os.path.join(self.bin, name), *arguments], cwd=self.folder, env=self.env,
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.programs.append(program)
        return program

    def run(self, name, *arguments):
        status = self.start(name, *arguments).wait(timeout=30)
        if status != 0:
            raise RuntimeError("%s ended with status %d" % (name, status))

    def ctl(self, *arguments):
        """What numerix-ctl prints; raises with its message when it fails."""
        done = subprocess.run([os.path.join(self.bin, "numerix-ctl"), *arguments], env=self.env,
                              capture_output=True, text=True, timeout=60)
        if done.returncode != 0:
            raise RuntimeError("numerix-ctl %s: %s" % (" ".join(arguments), done.stderr.strip()))
        return done.stdout

    def wait_idle(self, *options):
        """Until a program has connected and waits for input (numerix-ctl wait-idle OPTIONS)."""
        wait_until(lambda: self.ctl("clients").strip(), "a program connected to the display")
        self.ctl("wait-idle", *options)

    def pixel(self, x, y):
        return int(self.ctl("pixel", str(x), str(y)))

    def shot_rgb(self, pointer=True):
        """The page (with the pointer, as a browser shows it) as RGB bytes, row after row."""
        path = os.path.join(self.private, "shot.png")
        self.ctl("shot", path, *(["--pointer"] if pointer else []))
        return read_png_rgb(path)


def end_programs(programs):
    """Kills those of the suite's programs still running, and reaps them all."""
    for program in programs:
        if program.poll() is None:
            program.kill()
        program.wait()


def wait_until(condition, what, timeout=20):
    """Returns once condition() is true; fails saying `what` never happened."""
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError("never happened: " + what)
        time.sleep(0.02)


def read_png_rgb(path):
    """(width, height, RGB bytes) of an 8-bit PNG file (see png_rgb)."""
    with open(path, "rb") as png:
        return png_rgb(png.read())


# Bytes a pixel for each 8-bit PNG colour type: a palette as numerix-ctl writes, RGB or RGBA as
# Chromium's screenshots are.
PNG_PIXEL_BYTES = {3: 1, 2: 3, 6: 4}


def png_rgb(data):
    """(width, height, RGB bytes row after row) of an 8-bit PNG with a palette, RGB or RGBA."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    at, chunks, compressed = 8, {}, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IDAT":
            compressed += body
        else:
            chunks[kind] = body
        at += 12 + length
    width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", chunks[b"IHDR"])
    if depth != 8 or interlace != 0 or colour_type not in PNG_PIXEL_BYTES:
        raise ValueError("not an 8-bit PNG with a palette, RGB or RGBA")
    step = PNG_PIXEL_BYTES[colour_type]
    raw = zlib.decompress(compressed)
    rgb = bytearray()
    previous = bytearray(width * step)
    for y in range(height):
        start = y * (width * step + 1)
        row = unfilter(raw[start], bytearray(raw[start + 1:start + 1 + width * step]), previous,
                       step)
        if colour_type == 3:
            for index in row:
                rgb += chunks[b"PLTE"][3 * index:3 * index + 3]
        else:
            for x in range(0, len(row), step):
                rgb += row[x:x + 3]
        previous = row
    return width, height, bytes(rgb)


def unfilter(kind, row, previous, step):
    """Undoes one row's PNG filter (`step` bytes a pixel)."""
    for x in range(len(row)):
        left = row[x - step] if x >= step else 0
        up = previous[x]
        corner = previous[x - step] if x >= step else 0
        if kind == 1:
            row[x] = (row[x] + left) & 0xFF
        elif kind == 2:
            row[x] = (row[x] + up) & 0xFF
        elif kind == 3:
            row[x] = (row[x] + (left + up) // 2) & 0xFF
        elif kind == 4:
            p = left + up - corner
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
            nearest = left if pa <= pb and pa <= pc else up if pb <= pc else corner
            row[x] = (row[x] + nearest) & 0xFF
    return row


# The canvas as RGB bytes, row after row, in base64.
CANVAS_RGB = """(() => {
  const canvas = document.getElementById("page");
  const rgba = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
  const rgb = new Uint8Array(rgba.length / 4 * 3);
  for (let i = 0, j = 0; i < rgba.length; i += 4) {
    rgb[j++] = rgba[i]; rgb[j++] = rgba[i + 1]; rgb[j++] = rgba[i + 2];
  }
  let text = "";
  for (let i = 0; i < rgb.length; i += 8192) {
    text += String.fromCharCode.apply(null, rgb.subarray(i, i + 8192));
  }
  return btoa(text);
})()"""


# Counts, in the page, the connections it opens and the requests it makes from now on, and
# keeps every text it shows at its top (window.told).
WATCH_ATTEMPTS = """(() => {
  window.attempts = 0;
  window.WebSocket = new Proxy(WebSocket, {
    construct(target, args) { attempts++; return new target(...args); } });
  window.fetch = new Proxy(fetch, {
    apply(target, self, args) { attempts++; return target.apply(self, args); } });
  const status = document.getElementById("status");
  window.told = [];
  new MutationObserver(() => status.hidden || told.push(status.textContent))
      .observe(status, {attributes: true, childList: true, subtree: true});
  return true;
})()"""


class ViewPage:
    """The display's page in a tab, read and clicked in page pixels."""

    def __init__(self, page):
        self.page = page

    def wait_connected(self):
        self.page.wait_for("document.body.dataset.state === 'connected'")

    def watch_attempts(self):
        self.page.evaluate(WATCH_ATTEMPTS)

    def status(self):
        """The page's state ("connected", "waiting", "ended") and the text at its top."""
        return self.page.evaluate("[document.body.dataset.state,"
                                  " document.getElementById('status').textContent]")

    def canvas_rgb(self):
        import base64
        return base64.b64decode(self.page.evaluate(CANVAS_RGB))

    def css_point(self, x, y):
        """Where page pixel x, y is in the tab, in CSS pixels: the middle of its square."""
        box = self.page.evaluate(
            "(() => { const b = document.getElementById('page').getBoundingClientRect();"
            " return [b.left, b.top, b.width, b.height]; })()")
        return box[0] + (x + 0.5) * box[2] / 640, box[1] + (y + 0.5) * box[3] / 480

    def click(self, x, y, button="left"):
        self.page.click(*self.css_point(x, y), button=button)

    def tab_rgb(self, width, height):
        """What the tab shows from its top-left corner, width x height CSS pixels, as
        (width, height, RGB bytes)."""
        import base64
        shot = self.page.call("Page.captureScreenshot", format="png", clip={
            "x": 0, "y": 0, "width": width, "height": height, "scale": 1})
        return png_rgb(base64.b64decode(shot["data"]))


def first_difference(width, left, right):
    """'x, y: (r, g, b) against (r, g, b)' for the first pixel where two RGB pictures differ."""
    for i in range(0, min(len(left), len(right)), 3):
        if left[i:i + 3] != right[i:i + 3]:
            pixel = i // 3
            return "%d, %d: %s against %s" % (pixel % width, pixel // width,
                                              tuple(left[i:i + 3]), tuple(right[i:i + 3]))
    return None if len(left) == len(right) else "sizes %d and %d" % (len(left), len(right))
