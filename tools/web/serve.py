#!/usr/bin/env python3
"""Serves the browser build's folder over HTTP, with the headers the page needs.

The page is cross-origin isolated (Cross-Origin-Opener-Policy and
Cross-Origin-Embedder-Policy), which browsers require before they let a page
share memory between threads, and nothing is cached, so a rebuilt game is the
one a reload gets.

    serve.py --folder build/web [--host 127.0.0.1] [--port 8080]
"""
import argparse
import functools
import http.server
import socket
import sys


class GameHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".html": "text/html; charset=utf-8",
    }

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cross-Origin-Resource-Policy", "same-origin")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if not getattr(self.server, "quiet", False):
            super().log_message(format, *args)


def make_server(folder, host, port, quiet=False, handler_class=GameHandler):
    """A server of `folder` on host:port (port 0: any free one), not yet serving.
    A check may pass a subclass of GameHandler that answers addresses of its own."""
    handler = functools.partial(handler_class, directory=folder)
    family = socket.AF_INET6 if ":" in host else socket.AF_INET

    class Server(http.server.ThreadingHTTPServer):
        address_family = family
        daemon_threads = True

    server = Server((host, port), handler)
    server.quiet = quiet
    return server


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--folder", required=True)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    try:
        server = make_server(args.folder, args.host, args.port)
    except OSError as error:
        print(f"serve: cannot listen on {args.host}:{args.port}: {error.strerror}", file=sys.stderr)
        return 1
    shown = "localhost" if args.host in ("127.0.0.1", "::1") else args.host
    print(f"serve: Wriggle is at http://{shown}:{server.server_address[1]}/ (Ctrl+C stops)", file=sys.stderr)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
