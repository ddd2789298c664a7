"""Headless Chromium driven through its DevTools protocol, over the pipe Chromium offers for it
(--remote-debugging-pipe: commands on its descriptor 3, answers and events on 4, each a JSON
text ended by a NUL byte). Debian's /usr/bin/chromium is used; nothing is downloaded.

    with Browser() as browser:
        page = browser.open("http://127.0.0.1:8080/?key=...")
        page.wait_for("document.body.dataset.state === 'connected'")
        page.click(100, 200)
"""

import base64
import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

CHROMIUM = "/usr/bin/chromium"


def chromium_missing():
    """Why no browser test can run here, or None."""
    if not os.access(CHROMIUM, os.X_OK):
        return CHROMIUM + " is not installed (Debian package chromium)"
    return None


def run_tests(commands=()):
    """unittest.main() for tests that need the browser, and the `commands` named on the PATH;
    where one is missing, exit status 77, which ctest is told means skipped, with the reason."""
    missing = chromium_missing() or next(
        ("%s is not installed (scripts/install-deps installs it)" % command
         for command in commands if not shutil.which(command)), None)
    if missing:
        # As GoogleTest says it, which scripts/run-tests shows for every skipped test.
        print("%s: Skipped\n%s\n[  SKIPPED ]" % (os.path.basename(sys.argv[0]), missing))
        sys.exit(77)
    unittest.main()


class DevToolsError(RuntimeError):
    pass


class Browser:
    def __init__(self, width=800, height=600, arguments=()):
        self.profile = tempfile.mkdtemp(prefix="numerix-chromium-")
        commands_read, self._commands = os.pipe()
        self._answers, answers_write = os.pipe()

        def give_pipes():
            # Chromium expects them as descriptors 3 and 4; dup first so that neither lands on
            # the other's number.
            read_end, write_end = os.dup(commands_read), os.dup(answers_write)
            os.dup2(read_end, 3)
            os.dup2(write_end, 4)

        arguments = [
            CHROMIUM, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--user-data-dir=" + self.profile, "--remote-debugging-pipe",
            "--window-size=%d,%d" % (width, height), "--hide-scrollbars", "--mute-audio",
            *arguments,
        ]
        # Chromium's sandbox refuses to run as root; as anyone else it stays on.
        if os.geteuid() == 0:
            arguments.append("--no-sandbox")
        self.process = subprocess.Popen(
            arguments + ["about:blank"], preexec_fn=give_pipes, pass_fds=(3, 4),
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(commands_read)
        os.close(answers_write)
        self._next_id = 0
        self._pending = b""
        self.events = []

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def close(self):
        if self.process.poll() is None:
            try:
                self.call("Browser.close", timeout=5)
            except (DevToolsError, OSError):
                pass
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        os.close(self._commands)
        os.close(self._answers)
        shutil.rmtree(self.profile, ignore_errors=True)

    def _receive(self, deadline):
        while b"\0" not in self._pending:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self._answers], [], [], left)[0]:
                raise DevToolsError("Chromium did not answer in time")
            chunk = os.read(self._answers, 1 << 20)
            if not chunk:
                raise DevToolsError("Chromium has gone")
            self._pending += chunk
        text, self._pending = self._pending.split(b"\0", 1)
        return json.loads(text)

    def call(self, method, session=None, timeout=30, **params):
        """Sends one command and returns its result; events that come meanwhile are kept."""
        self._next_id += 1
        command = {"id": self._next_id, "method": method, "params": params}
        if session:
            command["sessionId"] = session
        data = json.dumps(command).encode() + b"\0"
        while data:
            data = data[os.write(self._commands, data):]
        deadline = time.monotonic() + timeout
        while True:
            message = self._receive(deadline)
            if message.get("id") == self._next_id:
                if "error" in message:
                    raise DevToolsError("%s: %s" % (method, message["error"].get("message")))
                return message.get("result", {})
            self.events.append(message)

    def open(self, url):
        """A new tab on `url`, once the document has loaded."""
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        page = Page(self, session)
        page.call("Page.enable")
        page.call("Runtime.enable")
        page.call("Page.navigate", url=url)
        page.wait_for("document.readyState === 'complete' && location.href !== 'about:blank'")
        return page


class Page:
    def __init__(self, browser, session):
        self.browser = browser
        self.session = session

    def call(self, method, **params):
        return self.browser.call(method, session=self.session, **params)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise DevToolsError("in the page: " + json.dumps(result["exceptionDetails"]))
        return result["result"].get("value")

    def wait_for(self, expression, timeout=20):
        """The value of `expression` once it is true in the page."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise DevToolsError("never true in the page: " + expression)
            time.sleep(0.01)

    def mouse(self, kind, x, y, button="none", buttons=0):
        self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button=button,
                  buttons=buttons, clickCount=1 if kind != "mouseMoved" else 0)

    def click(self, x, y, button="left"):
        """Moves to the CSS pixel x, y of the tab, presses and releases there."""
        held = {"left": 1, "right": 2}[button]
        self.mouse("mouseMoved", x, y)
        self.mouse("mousePressed", x, y, button, held)
        self.mouse("mouseReleased", x, y, button, 0)

    def emulate_phone(self, width=390, height=844, scale=3):
        """The tab as a phone held upright: its viewport in CSS pixels, `scale` device pixels
        to one, and a touch screen."""
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=scale, mobile=True)
        self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)

    def touch(self, x, y, held_s=0.0):
        """A finger on the CSS pixel x, y of the tab, lifted after `held_s` seconds."""
        self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        time.sleep(held_s)
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def key(self, code, key, key_code):
        """A key down and up at its place on the keyboard (KeyboardEvent.code), with the
        character it gives (KeyboardEvent.key) and the Windows key code Chromium needs."""
        for kind in ("rawKeyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", type=kind, code=code, key=key,
                      windowsVirtualKeyCode=key_code, nativeVirtualKeyCode=key_code)

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))
