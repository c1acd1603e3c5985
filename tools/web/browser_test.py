#!/usr/bin/env python3
"""Plays the browser build in headless Chromium, through its DevTools protocol.

    browser_test.py --site build/web --native build/play/app/wriggle --out build/web-test

First the desktop game (--native, headless) is played by a script with taps
at the places the browser will be tapped, and its pictures of the level menu
and of level 0 are kept. Then, in one fresh browser profile, in order:
  1. the page reaches the game's first frame (and its canvas fills the window
     at the device's pixel ratio);
  2. with the sound held, as a phone holds it, a tap on the title's Play wakes
     it and opens the level menu, a tap on its first level opens level 0 (each
     screen checked against the desktop's picture of it);
  3. level 0 is won with taps on the direction buttons (its hint's moves), and
     the progress (PROGRESS_KEY = 1) is saved and copied to IndexedDB;
  4. hiding the page pauses the game, showing it resumes it;
  5. after a reload, IndexedDB gives the settings file back before the game
     starts, every entry as it was;
  6. level 0 held at 2 s of game time (fixed 1/60 s frames) looks like the
     native offscreen screenshot of the same frame (the desktop game's script
     mode, at the same game time), within a tolerance.
Before the browser, when --font names the page's font (cut down to the
content's characters), the desktop game plays the same taps in each of the
seven languages with that font and with the system's: every screen on the way
(title, menu, level 0, win) must be the same to the pixel, so no character the
game shows is missing from the page's font.
No console error, game warning, uncaught exception or failed load may happen
on the way.
Prints one line per check (and the figures), writes the pictures and the
browser's log into --out, and exits 1 when a check failed.
"""
import argparse
import base64
import json
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import serve  # noqa: E402

# The page at 540 x 960 CSS pixels and a pixel ratio of 2: a canvas of
# 1080 x 1920, the size of the native screenshot.
VIEW_WIDTH, VIEW_HEIGHT, PIXEL_RATIO = 540, 960, 2
HOLD_AT = 2.0  # seconds of game time in the compared frame
# The progress that must outlive a reload: level 0's win unlocks level 1.
PROGRESS_KEY = "UnlockLevel1"
# Where the test taps, in canvas pixels (1080 x 1920, y down): the title's
# Play, the level menu's first level, the gameplay screen's direction buttons
# (level 0 is won by its hint's moves). The desktop game is tapped at the same
# places first, so that a button that moved fails there, by name, rather than
# as a lost tap in the browser.
TAPS = {"Play": (540, 1179), "Level0": (138, 324),
        "Up": (540, 1395), "Left": (318, 1620), "Down": (540, 1620), "Right": (759, 1620)}
# The device languages the game has texts for (content/language).
LANGUAGES = ("English", "Vietnamese", "Japanese", "Korean", "Chinese", "Spanish", "Portuguese")
SETTLE = 1.0  # seconds a screen is given to come in and settle (the title's included)
# A screen reached by taps is compared loosely (its animations run on real
# time in the browser): this share of pixels may differ much.
SCREEN_MAX_OFF = 0.02


class Failure(Exception):
    pass


class WebSocket:
    """The client side of RFC 6455, as much as DevTools needs: text messages."""

    def __init__(self, url, timeout=60):
        if not url.startswith("ws://"):
            raise Failure(f"not a ws:// address: {url}")
        hostport, _, path = url[len("ws://"):].partition("/")
        host, _, port = hostport.rpartition(":")
        self._sock = socket.create_connection((host, int(port)), timeout=timeout)
        key = base64.b64encode(os.urandom(16)).decode()
        self._sock.sendall(
            (f"GET /{path} HTTP/1.1\r\nHost: {hostport}\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
             f"Sec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n").encode())
        self._buffer = b""
        while b"\r\n\r\n" not in self._buffer:
            self._fill()
        head, _, self._buffer = self._buffer.partition(b"\r\n\r\n")
        status = head.split(b"\r\n")[0]
        if b" 101 " not in status:
            raise Failure(f"DevTools refused the connection: {status.decode(errors='replace')}")

    def _fill(self):
        chunk = self._sock.recv(1 << 20)
        if not chunk:
            raise Failure("the browser closed the DevTools connection")
        self._buffer += chunk

    def _read(self, n):
        while len(self._buffer) < n:
            self._fill()
        out, self._buffer = self._buffer[:n], self._buffer[n:]
        return out

    def _send_frame(self, opcode, data):
        header = bytearray([0x80 | opcode])
        n = len(data)
        if n < 126:
            header.append(0x80 | n)
        elif n < 1 << 16:
            header.append(0x80 | 126)
            header += struct.pack(">H", n)
        else:
            header.append(0x80 | 127)
            header += struct.pack(">Q", n)
        mask = os.urandom(4)
        masked = bytes(b ^ mask[i & 3] for i, b in enumerate(data))
        self._sock.sendall(bytes(header) + mask + masked)

    def send(self, text):
        self._send_frame(0x1, text.encode())

    def receive(self):
        message = b""
        while True:
            b0, b1 = self._read(2)
            opcode, n = b0 & 0x0F, b1 & 0x7F
            if n == 126:
                n = struct.unpack(">H", self._read(2))[0]
            elif n == 127:
                n = struct.unpack(">Q", self._read(8))[0]
            mask = self._read(4) if b1 & 0x80 else None
            payload = self._read(n)
            if mask:
                payload = bytes(b ^ mask[i & 3] for i, b in enumerate(payload))
            if opcode == 0x8:
                raise Failure("the browser closed the DevTools connection")
            if opcode == 0x9:
                self._send_frame(0xA, payload)
                continue
            if opcode == 0xA:
                continue
            message += payload
            if b0 & 0x80:
                return message.decode()

    def close(self):
        try:
            self._sock.close()
        except OSError:
            pass


class Page:
    """One page under DevTools: calls, and the console's and log's problems."""

    def __init__(self, socket_url):
        self._ws = WebSocket(socket_url)
        self._next = 0
        self.problems = []  # console errors, uncaught exceptions, failed loads
        # Whether the game's own warnings count too (the browser test's do;
        # checks that provoke warnings leave it off).
        self.warnings_fail = False
        self.console = []   # every console line, for the log

    def call(self, method, **params):
        self._next += 1
        ident = self._next
        self._ws.send(json.dumps({"id": ident, "method": method, "params": params}))
        while True:
            message = json.loads(self._ws.receive())
            if message.get("id") == ident:
                if "error" in message:
                    raise Failure(f"{method}: {message['error'].get('message')}")
                return message.get("result", {})
            self._event(message.get("method"), message.get("params", {}))

    def _event(self, method, params):
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", []))
            self.console.append(f"console.{params.get('type')}: {text}")
            if params.get("type") in ("error", "assert"):
                self.problems.append(f"console error: {text}")
            elif self.warnings_fail and text.startswith("[warning]"):
                # The game's own warnings: a sound or picture missing from the
                # packed files, a setting it could not read.
                self.problems.append(f"the game warned: {text}")
        elif method == "Runtime.exceptionThrown":
            details = params.get("exceptionDetails", {})
            text = details.get("exception", {}).get("description") or details.get("text", "")
            self.console.append(f"exception: {text}")
            self.problems.append(f"uncaught exception: {text}")
        elif method == "Log.entryAdded":
            entry = params.get("entry", {})
            self.console.append(f"log.{entry.get('level')}: {entry.get('text')} {entry.get('url', '')}")
            if entry.get("level") == "error":
                self.problems.append(f"browser error: {entry.get('text')} {entry.get('url', '')}".strip())

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise Failure(f"{expression}: {result['exceptionDetails'].get('text')}")
        return result.get("result", {}).get("value")

    def wait_for(self, expression, seconds, what):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if self.evaluate(expression):
                return
            time.sleep(0.05)
        raise Failure(f"{what}: not within {seconds:g} s")

    def press(self, key, code, key_code):
        for kind in ("rawKeyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", type=kind, key=key, code=code,
                      windowsVirtualKeyCode=key_code, nativeVirtualKeyCode=key_code)
            if kind == "rawKeyDown":
                time.sleep(0.08)  # held for a few frames, as a finger would

    def tap(self, x, y):
        """A finger down and up at (x, y) in CSS pixels."""
        self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        time.sleep(0.05)
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def tap_canvas(self, name):
        """A tap on TAPS[name], a place in canvas pixels."""
        x, y = TAPS[name]
        self.tap(x / PIXEL_RATIO, y / PIXEL_RATIO)

    def screenshot(self, path):
        shot = self.call("Page.captureScreenshot", format="png")
        with open(path, "wb") as f:
            f.write(base64.b64decode(shot["data"]))

    def close(self):
        self._ws.close()


class Browser:
    """Headless Chromium with a fresh profile, quiet on the network."""

    def __init__(self, out):
        binary = shutil.which("chromium") or shutil.which("chromium-browser")
        if not binary:
            raise Failure("no chromium on this machine (scripts/web installs Debian's)")
        self._profile = tempfile.mkdtemp(prefix="wriggle-chromium-")
        args = [binary, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--disable-extensions", "--mute-audio", f"--user-data-dir={self._profile}",
                # WebGL on the CPU, asked for by name (the silent fallback to it is going away).
                "--enable-unsafe-swiftshader",
                "--remote-debugging-port=0", f"--window-size={VIEW_WIDTH},{VIEW_HEIGHT}", "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium's sandbox will not start as root
        self._log = open(os.path.join(out, "chromium.log"), "w")
        self._process = subprocess.Popen(args, stdout=self._log, stderr=subprocess.STDOUT)
        port_file = os.path.join(self._profile, "DevToolsActivePort")
        deadline = time.monotonic() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if self._process.poll() is not None or time.monotonic() > deadline:
                raise Failure("Chromium did not start (see chromium.log)")
            time.sleep(0.05)
        with open(port_file) as f:
            self.port = int(f.readline())

    def first_page(self):
        with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list", timeout=10) as answer:
            targets = json.load(answer)
        for target in targets:
            if target.get("type") == "page":
                return Page(target["webSocketDebuggerUrl"])
        raise Failure("Chromium has no page open")

    def close(self):
        self._process.terminate()
        try:
            self._process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self._process.kill()
        self._log.close()
        shutil.rmtree(self._profile, ignore_errors=True)


def phone_page(browser, domains=("Runtime", "Log", "Page"), touch=True):
    """The browser's page made a phone's: the test's window at its pixel ratio,
    with touch (the checks' taps and swipes) unless asked otherwise."""
    page = browser.first_page()
    for domain in domains:
        page.call(f"{domain}.enable")
    page.call("Emulation.setDeviceMetricsOverride", width=VIEW_WIDTH, height=VIEW_HEIGHT,
              deviceScaleFactor=PIXEL_RATIO, mobile=True)
    if touch:
        page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
    return page


def close_page(page, out, failures, label):
    """Writes the page's console into OUT/console.log and counts its problems as failures."""
    with open(os.path.join(out, "console.log"), "w") as f:
        f.write("\n".join(page.console) + "\n")
    if page.problems:
        failures.append("console")
        for problem in page.problems:
            print(f"{label}: FAIL  {problem}")
    page.close()


def level_moves(site_content_hint):
    """Level 0's hint: the moves that win it."""
    with open(site_content_hint) as f:
        return json.load(f)["HintInfos"][0]["InputList"]


# The arrow keys of each move (the benchmarks play hints with them).
ARROWS = {"Right": ("ArrowRight", 39), "Left": ("ArrowLeft", 37), "Up": ("ArrowUp", 38), "Down": ("ArrowDown", 40)}


def run_native(native, arguments, data, env=None):
    """The desktop game, headless, with its data folder in `data` and its test
    ads failing as the page's do (no interstitial, no banner); its failure as a Failure."""
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", **(env or {}))
    run = subprocess.run([native, *arguments, "--ads", "fail", "--data-dir", data], env=env,
                         capture_output=True, text=True)
    if run.returncode != 0:
        raise Failure(f"{os.path.basename(native)} {' '.join(arguments)}: {run.stderr.strip() or run.returncode}")


def native_taps_script(moves, out):
    """The browser's taps as a desktop script (a zero-length swipe is a tap),
    with a picture of each screen on the way in `out`: native-title.png,
    native-menu.png, native-level0-start.png and native-win.png."""
    lines = ["# Written by browser_test.py: the taps the browser gets, on the desktop game.",
             "ad unavailable", f"wait {SETTLE:g}", f"screenshot {os.path.join(out, 'native-title.png')}"]

    def tap(name):
        x, y = TAPS[name]
        lines.append(f"swipe {x} {y} {x} {y}")

    tap("Play")
    lines += [f"wait {SETTLE:g}", "expect-view TUVMainMenuScreen",
              f"screenshot {os.path.join(out, 'native-menu.png')}"]
    tap("Level0")
    lines += [f"wait {SETTLE:g}", "expect-view TUVGamePlayScreen", "expect-text TUVGamePlayScreen/Top/Level/Number 1",
              f"screenshot {os.path.join(out, 'native-level0-start.png')}"]
    for move in moves:
        if move not in TAPS:
            raise Failure(f"level 0's hint moves {move}, which the test has no button for")
        tap(move)
        lines.append("wait 0.35")
    lines += [f"wait {SETTLE:g}", "expect-view TUVWinScreen", f"expect-setting {PROGRESS_KEY} 1",
              f"screenshot {os.path.join(out, 'native-win.png')}"]
    return "\n".join(lines) + "\n"


def compare_pictures(native_png, browser_png):
    """(share of pixels off by more than 48 in a channel, mean absolute difference)."""
    from PIL import Image, ImageChops, ImageStat

    a = Image.open(native_png).convert("RGB")
    b = Image.open(browser_png).convert("RGB")
    if a.size != b.size:
        raise Failure(f"the pictures differ in size: native {a.size}, browser {b.size}")
    difference = ImageChops.difference(a, b)
    mean = sum(ImageStat.Stat(difference).mean) / 3
    worst = difference.convert("L").point(lambda v: 255 if v > 48 else 0)
    off = ImageStat.Stat(worst).mean[0] / 255
    difference.save(browser_png.replace(".png", "-difference.png"))
    return off, mean


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", required=True, help="the built page's folder (build/web)")
    parser.add_argument("--native", required=True, help="the desktop game, for its screenshots and taps")
    parser.add_argument("--content", default=os.path.join(os.path.dirname(__file__), "..", "..", "content"))
    parser.add_argument("--out", required=True, help="where the pictures and logs go")
    parser.add_argument("--font", help="the page's font, checked against the desktop's on every language")
    parser.add_argument("--max-off", type=float, default=0.005, help="share of pixels allowed to differ much")
    parser.add_argument("--max-mean", type=float, default=1.5, help="mean difference allowed (0..255)")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    moves = level_moves(os.path.join(args.content, "Data", "HintInfoSystem.json"))

    server = serve.make_server(os.path.abspath(args.site), "127.0.0.1", 0, quiet=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    failures, page, browser = [], None, None
    saved = {}  # the settings file as the game left it before the reload

    def check(name, step):
        try:
            figures = step()
            print(f"web test: ok    {name}{'  (' + figures + ')' if figures else ''}")
        except Failure as failure:
            failures.append(name)
            print(f"web test: FAIL  {name}: {failure}")
            return False
        return True

    def native_taps():
        script = os.path.join(args.out, "native-taps.script")
        with open(script, "w") as f:
            f.write(native_taps_script(moves, args.out))
        with tempfile.TemporaryDirectory(prefix="wriggle-web-data-") as data:
            run_native(args.native, ["--script", script], data)
        return f"Play, level 1 and {len(moves)} direction buttons on the desktop game: {script}"

    def shows(native_png, what, seconds=15):
        """Waits until the page's picture is the desktop's `native_png`, loosely."""
        browser_png = os.path.join(args.out, "browser-" + os.path.basename(native_png)[len("native-"):])
        deadline = time.monotonic() + seconds
        while True:
            page.screenshot(browser_png)
            off, mean = compare_pictures(native_png, browser_png)
            if off <= SCREEN_MAX_OFF:
                return f"{what}: {off * 100:.2f}% of pixels off"
            if time.monotonic() > deadline:
                raise Failure(f"{what} is not shown: {off * 100:.2f}% of pixels off from {native_png} "
                              f"(see {browser_png})")
            time.sleep(0.25)

    def same_text_with_the_page_font():
        from PIL import Image, ImageChops

        differing = []
        for language in LANGUAGES:
            shots = {}
            for font in ("system", "page"):
                folder = os.path.join(args.out, "fonts", f"{language}-{font}")
                os.makedirs(folder, exist_ok=True)
                script = os.path.join(folder, "taps.script")
                with open(script, "w") as f:
                    f.write(native_taps_script(moves, folder))
                env = {"WRIGGLE_FONT": os.path.abspath(args.font)} if font == "page" else {}
                with tempfile.TemporaryDirectory(prefix="wriggle-web-data-") as data:
                    run_native(args.native, ["--script", script, "--language", language], data, env)
                shots[font] = folder
            for name in sorted(os.listdir(shots["system"])):
                if not name.endswith(".png"):
                    continue
                a = Image.open(os.path.join(shots["system"], name)).convert("RGB")
                b = Image.open(os.path.join(shots["page"], name)).convert("RGB")
                if ImageChops.difference(a, b).getbbox() is not None:
                    differing.append(f"{language} {name[len('native-'):-len('.png')]}")
        if differing:
            raise Failure(f"the page's font draws otherwise than the system's (a character missing?): "
                          f"{', '.join(differing)}; pictures in {os.path.join(args.out, 'fonts')}")
        return f"{len(LANGUAGES)} languages, title, menu, level 0 and win screen the same to the pixel"

    steps = [("the desktop game answers the test's taps", native_taps)]
    if args.font:
        steps.append(("the page's font has every character shown", same_text_with_the_page_font))
    if not all(check(name, step) for name, step in steps):
        server.shutdown()
        print(f"web test: failed; pictures and logs in {args.out}")
        return 1

    try:
        browser = Browser(args.out)
        page = phone_page(browser)
        page.warnings_fail = True
        started = "typeof Module !== 'undefined' && Module.wriggle && Module.wriggle.frames >= 1"

        def first_frame():
            t0 = time.monotonic()
            # The test ads fail, as the desktop script's: no interstitial before
            # the menu, no banner over the board.
            page.call("Page.navigate", url=base + "?verbose&ads=fail")
            page.wait_for(started + " && Module.wriggle.lines.some(function (l) { return l.indexOf("
                          "'Window: first frame shown') >= 0; })", 60, "the first frame")
            seconds = time.monotonic() - t0
            size = page.evaluate("[Module.canvas.width, Module.canvas.height]")
            if size != [VIEW_WIDTH * PIXEL_RATIO, VIEW_HEIGHT * PIXEL_RATIO]:
                raise Failure(f"the canvas is {size}, not the window at the pixel ratio")
            if page.evaluate("Module.wriggle.kept") is not None:
                raise Failure("a fresh profile started with a settings file")
            return f"{seconds:.2f} s from navigation, canvas {size[0]} x {size[1]}"

        sound = "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'"

        def title_to_level_0():
            # Headless Chromium lets sound start without a gesture; held as a
            # phone holds it, the first tap (which counts once the finger lifts) wakes it.
            page.evaluate("Module.SDL2.audioContext.suspend().then(function () { return true; })")
            if page.evaluate(sound) != "suspended":
                raise Failure(f"the sound could not be held: {page.evaluate(sound)}")
            time.sleep(SETTLE)  # the title's Play comes in
            page.tap_canvas("Play")
            page.wait_for(f"{sound} === 'running'", 5, "the sound after the first tap")
            menu = shows(os.path.join(args.out, "native-menu.png"), "the level menu")
            page.tap_canvas("Level0")
            level = shows(os.path.join(args.out, "native-level0-start.png"), "level 0")
            return f"the first tap woke the held sound; {menu}; {level}"

        def win_level_0():
            for move in moves:
                page.tap_canvas(move)
                time.sleep(0.35)  # the step's animation, and the fall after it
            page.wait_for("Module.wriggle.lines.some(function (l) { return /\\bWinnn$/.test(l); })", 20, "the win")
            page.wait_for("(Module.wriggle.readData('settings.json') || '').includes('\"%s\"')" % PROGRESS_KEY,
                          10, f"{PROGRESS_KEY} in the data folder")
            page.wait_for("!Module.wriggle.copying && Module.wriggle.saves > 0", 10, "the copy to IndexedDB")
            saved.update(json.loads(page.evaluate("Module.wriggle.readData('settings.json')")))
            if saved.get(PROGRESS_KEY, {}).get("value") != 1:
                raise Failure(f"{PROGRESS_KEY} after the win: {saved.get(PROGRESS_KEY)}")
            return f"{len(moves)} taps on the direction buttons ({' '.join(moves)})"

        def hidden_pauses():
            # The page tells the game at once, through the visibilitychange event.
            for hidden, line in ((True, "Window: paused (in the background)"), (False, "Window: resumed")):
                page.evaluate(
                    "Object.defineProperty(document, 'hidden', {configurable: true, get: () => %s});"
                    "Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => '%s'});"
                    "document.dispatchEvent(new Event('visibilitychange')); true"
                    % ("true" if hidden else "false", "hidden" if hidden else "visible"))
                page.wait_for("Module.wriggle.lines.some(function (l) { return l.endsWith(%s); })" % json.dumps(line),
                              5, f"the line \"{line}\"")
            return None

        def progress_kept():
            page.call("Page.reload", ignoreCache=True)
            time.sleep(0.2)
            page.wait_for(started, 60, "the first frame after the reload")
            # The file as IndexedDB gave it back, before the game could write it again.
            text = page.evaluate("Module.wriggle.kept")
            if not text:
                raise Failure("no settings file came back from IndexedDB")
            kept = json.loads(text)
            if kept.get(PROGRESS_KEY, {}).get("value") != 1:
                raise Failure(f"{PROGRESS_KEY} after the reload: {kept.get(PROGRESS_KEY, 'missing')}")
            lost = sorted(key for key in saved if kept.get(key) != saved[key])
            if lost:
                raise Failure(f"changed or lost over the reload: {', '.join(lost)}")
            return ", ".join(f"{key} = {value.get('value')}" for key, value in sorted(kept.items()))

        def same_picture():
            # The page opens the level from the title, as the desktop's script does.
            return held_like_desktop("level=0", ["--level", "0"], "level0")

        def held_like_desktop(query, arguments, name):
            """The page held at HOLD_AT with `query`, against the desktop's script at that time."""
            page.call("Page.navigate", url=f"{base}?hold-at={HOLD_AT:g}&ads=fail&{query}")
            time.sleep(0.2)
            page.wait_for(f"{started} && Module.wriggle.frames >= {int(HOLD_AT * 60) + 30}", 60, "the held frame")
            browser_png = os.path.join(args.out, f"browser-{name}.png")
            page.screenshot(browser_png)
            native_png = os.path.join(args.out, f"native-{name}.png")
            script = os.path.join(args.out, f"native-{name}.script")
            with open(script, "w") as f:
                f.write(f"ad unavailable\nwait {HOLD_AT:g}\nscreenshot {native_png}\n")
            with tempfile.TemporaryDirectory(prefix="wriggle-web-data-") as data:
                run_native(args.native, ["--script", script, *arguments], data)
            off, mean = compare_pictures(native_png, browser_png)
            figures = f"{off * 100:.2f}% of pixels off by > 48, mean difference {mean:.2f}"
            if off > args.max_off or mean > args.max_mean:
                raise Failure(figures)
            return figures

        for name, step in (("first frame", first_frame), ("title, menu and level 0 by taps", title_to_level_0),
                           ("level 0 won by taps", win_level_0),
                           ("a hidden page pauses the game", hidden_pauses),
                           ("progress kept over a reload", progress_kept),
                           ("level 0 matches the native screenshot", same_picture)):
            if not check(name, step) and name != "level 0 matches the native screenshot":
                break
        # The page's own lines arrive as console calls; let the last ones in.
        page.evaluate("1")
    except Failure as failure:
        failures.append(str(failure))
        print(f"web test: FAIL  {failure}")
    finally:
        if page:
            close_page(page, args.out, failures, "web test")
        if browser:
            browser.close()
        server.shutdown()
    print(f"web test: {'failed' if failures else 'passed'}; pictures and logs in {args.out}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
