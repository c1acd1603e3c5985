#!/usr/bin/env python3
"""Checks the browser build's own runtime in headless Chromium.

    runtime_check.py --site build/web --out build/web-runtime

Each in a fresh page:
  1. the remote-config stand-in's values come over the page's fetch from an
     address of the serving server; a missing address (404) fails the fetch
     with its status, and an address that answers too late fails it at its
     time limit while the game's frames run on (and its late answer is not
     taken);
  2. swipes on the board (DevTools touch events) move the worm: level 0 is
     won with swipes alone, and the page neither scrolls nor zooms under them
     (every touchmove is cancelled, the canvas takes no touch action and
     selects no text);
  3. the page plays where it is not cross-origin isolated (served without
     those headers: no SharedArrayBuffer, the build has no threads): level 0
     is won there too;
  4. the first frame runs below the stack the game's start-up keeps (no
     "first frame runs over" error: any console error fails the check).
Prints one line per check and exits 1 when one failed.
"""
import argparse
import http.server
import json
import os
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import serve  # noqa: E402
from browser_test import ARROWS, Browser, Failure, VIEW_HEIGHT, VIEW_WIDTH, level_moves, close_page, phone_page  # noqa: E402,F401

# What the remote-config addresses answer.
REMOTE_VALUES = {"version": "web-check-7", "f_core_popupUpdate_minVersion_android": ""}
SLOW_SECONDS = 6.0  # the late address's delay; the page waits 3 s


class CheckHandler(serve.GameHandler):
    """The game's folder, plus the remote-config addresses the checks ask."""

    def do_GET(self):
        if self.path.startswith("/remote/values"):
            return self._answer(200, json.dumps(REMOTE_VALUES))
        if self.path.startswith("/remote/slow"):
            time.sleep(SLOW_SECONDS)
            return self._answer(200, json.dumps(REMOTE_VALUES))
        if self.path.startswith("/remote/"):
            return self._answer(404, "no such values")
        return super().do_GET()

    def _answer(self, status, text):
        body = text.encode()
        try:
            self.send_response(status)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass  # the page gave up waiting


class PlainHandler(CheckHandler):
    """The same, without the headers that make the page cross-origin isolated."""

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        http.server.SimpleHTTPRequestHandler.end_headers(self)


def has_line(pattern):
    """A page expression: some game line contains `pattern`."""
    return "Module.wriggle.lines.some(function (l) { return l.indexOf(%s) >= 0; })" % json.dumps(pattern)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", required=True, help="the built page's folder (build/web)")
    parser.add_argument("--content", default=os.path.join(os.path.dirname(__file__), "..", "..", "content"))
    parser.add_argument("--out", required=True, help="where the browser's logs go")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)

    server = serve.make_server(os.path.abspath(args.site), "127.0.0.1", 0, quiet=True, handler_class=CheckHandler)
    plain = serve.make_server(os.path.abspath(args.site), "127.0.0.1", 0, quiet=True, handler_class=PlainHandler)
    for s in (server, plain):
        threading.Thread(target=s.serve_forever, daemon=True).start()
    origin = f"http://127.0.0.1:{server.server_address[1]}"
    plain_origin = f"http://127.0.0.1:{plain.server_address[1]}"
    failures, page, browser = [], None, None
    started = "typeof Module !== 'undefined' && Module.wriggle && Module.wriggle.frames >= 1"
    environment_script = {"id": None}

    def open_page(query, environment=None, at=None):
        """Navigates to the page with the stand-in's environment set before the game loads."""
        if environment_script["id"]:
            page.call("Page.removeScriptToEvaluateOnNewDocument", identifier=environment_script["id"])
            environment_script["id"] = None
        if environment is not None:
            answer = page.call("Page.addScriptToEvaluateOnNewDocument",
                               source=f"window.wriggleEnvironment = {json.dumps(environment)};")
            environment_script["id"] = answer.get("identifier")
        page.call("Page.navigate", url=f"{at or origin}/index.html{query}")
        time.sleep(0.2)
        page.wait_for(started, 60, "the first frame")

    def check(name, step):
        try:
            figures = step()
            print(f"web runtime: ok    {name}{'  (' + figures + ')' if figures else ''}")
        except Failure as failure:
            failures.append(name)
            print(f"web runtime: FAIL  {name}: {failure}")

    def remote_values():
        open_page("?verbose", {"WRIGGLE_REMOTE_CONFIG_URL": f"{origin}/remote/values"})
        page.wait_for(has_line("config version = " + REMOTE_VALUES["version"]), 20, "the fetched config version")
        if page.evaluate(has_line("Remote config: the fetch failed")):
            raise Failure("a fetch failed beside the one that answered")
        return "values read over fetch"

    def remote_missing():
        open_page("?verbose", {"WRIGGLE_REMOTE_CONFIG_URL": f"{origin}/remote/none"})
        page.wait_for(has_line("Remote config: the fetch failed: remote config at"), 20, "the failed fetch")
        line = page.evaluate("Module.wriggle.lines.filter(function (l) { return l.indexOf('the fetch failed') >= 0; })[0]")
        if "Not Found" not in line:
            raise Failure(f"the failure does not name the status: {line}")
        if page.evaluate(has_line("config version = " + REMOTE_VALUES["version"])):
            raise Failure("values were taken from a failed fetch")
        # The browser's own line for the 404 is expected here.
        page.problems[:] = [p for p in page.problems if "/remote/none" not in p]
        return line.split("] ", 1)[-1]

    def remote_late():
        open_page("?verbose", {"WRIGGLE_REMOTE_CONFIG_URL": f"{origin}/remote/slow",
                               "WRIGGLE_REMOTE_CONFIG_TIMEOUT": "3"})
        before = page.evaluate("Module.wriggle.frames")
        t0 = time.monotonic()
        page.wait_for(has_line("no answer within 3 s"), SLOW_SECONDS - 1, "the fetch's time limit")
        waited = time.monotonic() - t0
        frames = page.evaluate("Module.wriggle.frames") - before
        # A request that held the page would let no frame run until it ended.
        if frames < 10:
            raise Failure(f"only {frames} frames ran in the {waited:.1f} s the request still waited")
        time.sleep(SLOW_SECONDS - 3)
        if page.evaluate(has_line("config version = " + REMOTE_VALUES["version"])):
            raise Failure("the late answer was taken")
        return f"failed {waited:.1f} s after the first frame, {frames} frames ran meanwhile"

    def swipes_win(at=None):
        open_page("?level=0&verbose&ads=fail", at=at)
        page.evaluate("window.wriggleTouchMoves = [];"
                      "document.addEventListener('touchmove', function (e) {"
                      " window.wriggleTouchMoves.push(e.cancelable && e.defaultPrevented); }, {passive: true});"
                      "window.scrollTo(0, 100); true")
        time.sleep(0.5)  # the level's entrance
        moves = level_moves(os.path.join(args.content, "Data", "HintInfoSystem.json"))
        step = {"Right": (1, 0), "Left": (-1, 0), "Up": (0, -1), "Down": (0, 1)}
        # From the middle of the board, 120 CSS pixels (240 of the canvas's 1080 x 1920).
        x0, y0, reach = VIEW_WIDTH / 2, VIEW_HEIGHT * 0.45, 120
        for move in moves:
            dx, dy = step[move]
            page.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x0, "y": y0}])
            for i in range(1, 7):
                time.sleep(0.017)
                page.call("Input.dispatchTouchEvent", type="touchMove",
                          touchPoints=[{"x": x0 + dx * reach * i / 6, "y": y0 + dy * reach * i / 6}])
            time.sleep(0.017)
            page.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
            time.sleep(0.35)  # the step's animation, and the fall after it
        page.wait_for(has_line("Winnn"), 20, "the win by swipes")
        seen = page.evaluate("window.wriggleTouchMoves")
        if not seen:
            raise Failure("no touchmove reached the page")
        if not all(seen):
            raise Failure(f"{seen.count(False)} of {len(seen)} touchmoves were left to the browser (scroll, zoom)")
        state = page.evaluate("({scroll: [window.scrollX, window.scrollY, document.scrollingElement.scrollTop],"
                              " scale: window.visualViewport ? window.visualViewport.scale : 1,"
                              " touch: getComputedStyle(Module.canvas).touchAction,"
                              " select: getComputedStyle(document.body).userSelect,"
                              " selected: String(window.getSelection())})")
        if any(state["scroll"]) or state["scale"] != 1:
            raise Failure(f"the page moved: {state}")
        if state["touch"] != "none" or state["select"] != "none" or state["selected"]:
            raise Failure(f"the page takes touches or selects: {state}")
        if at is None and not page.evaluate("window.crossOriginIsolated === true"):
            raise Failure("the page served with the isolation headers is not cross-origin isolated")
        return f"{len(moves)} swipes, {len(seen)} touchmoves all cancelled, no scroll or zoom"

    def not_isolated():
        swipes_win(plain_origin)
        isolated = page.evaluate("[window.crossOriginIsolated === true, typeof SharedArrayBuffer !== 'undefined']")
        if isolated[0]:
            raise Failure("the page was cross-origin isolated all the same")
        return f"not isolated, SharedArrayBuffer {'present' if isolated[1] else 'absent'}; level 0 won by swipes"

    try:
        browser = Browser(args.out)
        page = phone_page(browser)
        for name, step in (("remote config over fetch", remote_values),
                           ("a missing address fails the fetch", remote_missing),
                           ("a late answer fails at the time limit, frames running", remote_late),
                           ("swipes win level 0, the page still", swipes_win),
                           ("a page not cross-origin isolated plays", not_isolated)):
            check(name, step)
        page.evaluate("1")
    except Failure as failure:
        failures.append(str(failure))
        print(f"web runtime: FAIL  {failure}")
    finally:
        if page:
            close_page(page, args.out, failures, "web runtime")
        if browser:
            browser.close()
        server.shutdown()
        plain.shutdown()
    print(f"web runtime: {'failed' if failures else 'passed'}; logs in {args.out}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
