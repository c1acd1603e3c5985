#!/usr/bin/env python3
"""A small HTTPS server on 127.0.0.1 for the SDK's exchange tests.

    https_server.py FOLDER

Serves with FOLDER/server.pem and FOLDER/server.key on a free port, written
to FOLDER/port once it listens. Every request is answered as FOLDER/answer.json
says, read afresh each time:

    {"status": 200, "body": "...", "delay": 0, "location": "", "repeat": 0}

"delay" waits that many seconds before answering; "location" adds that header;
"repeat" > 0 sends the body that many times (a huge answer). Each request is
appended to FOLDER/requests.jsonl as {"method", "path", "headers", "body"}.
"""
import json
import os
import ssl
import sys
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

folder = sys.argv[1]


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length).decode("utf-8", "replace") if length else ""
        with open(os.path.join(folder, "requests.jsonl"), "a") as log:
            log.write(json.dumps({"method": self.command, "path": self.path,
                                  "headers": {k.lower(): v for k, v in self.headers.items()},
                                  "body": body}) + "\n")
        try:
            with open(os.path.join(folder, "answer.json")) as f:
                reply = json.load(f)
        except (OSError, ValueError):
            reply = {"status": 404, "body": "no answer set"}
        if reply.get("delay"):
            time.sleep(float(reply["delay"]))
        data = reply.get("body", "").encode("utf-8")
        repeat = int(reply.get("repeat", 0))
        total = len(data) * repeat if repeat > 0 else len(data)
        self.send_response(int(reply.get("status", 200)))
        if reply.get("location"):
            self.send_header("Location", reply["location"])
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(total))
        self.end_headers()
        try:
            for _ in range(max(repeat, 1)):
                self.wfile.write(data)
        except OSError:
            pass

    do_GET = answer
    do_POST = answer


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(os.path.join(folder, "server.pem"), os.path.join(folder, "server.key"))
server.socket = context.wrap_socket(server.socket, server_side=True)
with open(os.path.join(folder, "port.tmp"), "w") as f:
    f.write(str(server.server_address[1]))
os.rename(os.path.join(folder, "port.tmp"), os.path.join(folder, "port"))
server.serve_forever()
