#!/usr/bin/env python3
"""The browser build's speed in headless Chromium: figures, not a test.

    web_bench.py --site build/web [--runs 5] [--moves 20]

  first frame   navigation to the title's first frame shown, with the HTTP
                cache off (every file downloaded); baseline in the same run:
                a page of the same server that only downloads the same files
                and compiles the .wasm, nothing run.
  frame time    the main thread's CPU time in each frame callback (the
                browser's trace: FireAnimationFrame's thread duration), and
                the wall time in the game's frame callback (Module.wriggle.
                frameMs, which the machine's load stretches), over the frames
                of level 99 while the first --moves moves of its hint are
                played with the arrow keys; baseline in the same run: level 0
                and its 9 moves.
Prints one line per figure (median, and the spread).
"""
import argparse
import json
import os
import statistics
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools", "web"))
import serve  # noqa: E402
from browser_test import ARROWS, Browser, Failure, phone_page  # noqa: E402

# The floor under the game's start: the same downloads and the .wasm's
# compilation, in one page, timed from its navigation like the game.
BASELINE_PAGE = b"""<!doctype html><html><head><meta charset="utf-8"><title>baseline</title></head><body>
<canvas id="canvas" width="1080" height="1920"></canvas>
<script>
  window.baselineDone = null;
  Promise.all([
    fetch('wriggle.js').then(function (r) { return r.text(); }),
    fetch('wriggle.data').then(function (r) { return r.arrayBuffer(); }),
    WebAssembly.compileStreaming(fetch('wriggle.wasm')),
  ]).then(function () { window.baselineDone = performance.now(); });
</script></body></html>"""


class BenchHandler(serve.GameHandler):
    def do_GET(self):
        if self.path.startswith("/baseline.html"):
            self.send_response(200)
            self.send_header("Content-Type", "text/html; charset=utf-8")
            self.send_header("Content-Length", str(len(BASELINE_PAGE)))
            self.end_headers()
            self.wfile.write(BASELINE_PAGE)
            return
        super().do_GET()


def spread(values):
    values = sorted(values)
    p95 = values[min(len(values) - 1, int(round(0.95 * (len(values) - 1))))]
    return f"median {statistics.median(values):.2f}, p95 {p95:.2f}, min {values[0]:.2f}, max {values[-1]:.2f}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", required=True)
    parser.add_argument("--content", default=os.path.join(ROOT, "content"))
    parser.add_argument("--out", default=os.path.join(ROOT, "build", "web-bench"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--moves", type=int, default=20)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    with open(os.path.join(args.content, "Data", "HintInfoSystem.json")) as f:
        hints = json.load(f)["HintInfos"]

    server = serve.make_server(os.path.abspath(args.site), "127.0.0.1", 0, quiet=True, handler_class=BenchHandler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    origin = f"http://127.0.0.1:{server.server_address[1]}"
    browser = page = None
    try:
        browser = Browser(args.out)
        page = phone_page(browser, domains=("Runtime", "Page", "Network"), touch=False)
        page.call("Network.setCacheDisabled", cacheDisabled=True)

        def navigate(url, done, what):
            page.call("Page.navigate", url="about:blank")
            time.sleep(0.3)
            page.call("Page.navigate", url=url)
            time.sleep(0.1)
            page.wait_for(done, 60, what)

        game, floor = [], []
        for _ in range(args.runs):
            navigate(f"{origin}/index.html?verbose&mute", "typeof Module !== 'undefined' && Module.wriggle && "
                     "Module.wriggle.firstFrameAt !== null", "the title's first frame")
            game.append(page.evaluate("Module.wriggle.firstFrameAt"))
            navigate(f"{origin}/baseline.html", "window.baselineDone !== null", "the baseline page")
            floor.append(page.evaluate("window.baselineDone"))
        print(f"web bench: navigation to the title's first frame, ms: {spread(game)}  ({args.runs} runs)")
        print(f"web bench:   baseline, the same downloads and the .wasm compiled, ms: {spread(floor)}")

        trace = {"events": [], "complete": False}
        own_event = page._event

        def on_event(method, params):
            if method == "Tracing.dataCollected":
                trace["events"].extend(params.get("value", []))
            elif method == "Tracing.tracingComplete":
                trace["complete"] = True
            else:
                own_event(method, params)

        page._event = on_event

        def frames_while_playing(level, moves):
            navigate(f"{origin}/index.html?level={level}&mute&ads=fail",
                     "typeof Module !== 'undefined' && Module.wriggle && Module.wriggle.frames >= 1",
                     f"level {level}'s first frame")
            time.sleep(1.5)  # the level's entrance
            trace.update(events=[], complete=False)
            page.call("Tracing.start", categories="devtools.timeline", transferMode="ReportEvents")
            page.evaluate("Module.wriggle.frameMs = []; true")
            start = page.evaluate("Module.wriggle.frames")
            t0 = time.monotonic()
            for move in moves:
                key, code = ARROWS[move]
                page.press(key, key, code)
                time.sleep(0.35)
            seconds = time.monotonic() - t0
            wall = page.evaluate("Module.wriggle.frameMs")
            frames = page.evaluate("Module.wriggle.frames") - start
            page.call("Tracing.end")
            deadline = time.monotonic() + 30
            while not trace["complete"] and time.monotonic() < deadline:
                page.evaluate("1")
                time.sleep(0.1)
            # The browser's own account of each frame callback: the main
            # thread's CPU time in it (tdur, in microseconds).
            cpu = [e["tdur"] / 1000 for e in trace["events"]
                   if e.get("name") == "FireAnimationFrame" and e.get("ph") == "X" and "tdur" in e]
            if not wall or not cpu:
                raise Failure(f"no frame was measured on level {level}")
            return cpu, wall, frames / seconds

        for level, moves, title in ((99, hints[99]["InputList"][:args.moves], "level 99"),
                                    (0, hints[0]["InputList"], "  baseline, level 0")):
            cpu, wall, rate = frames_while_playing(level, moves)
            print(f"web bench: {title}'s frame while {len(moves)} moves are played, main-thread CPU ms: "
                  f"{spread(cpu)}  ({len(cpu)} frames, {rate:.0f} a second)")
            print(f"web bench: {' ' * len(title)}   wall ms in the game's frame callback: {spread(wall)}")
    except Failure as failure:
        print(f"web bench: FAIL  {failure}")
        return 1
    finally:
        if page:
            page.close()
        if browser:
            browser.close()
        server.shutdown()
    return 0


if __name__ == "__main__":
    sys.exit(main())
