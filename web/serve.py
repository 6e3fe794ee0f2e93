#!/usr/bin/env python3
"""Serves the web build's folder over HTTP: the game's files with the right types, compressed
for browsers that ask for it (the download a phone makes is the compressed size).

    python3 web/serve.py [--directory build/web] [--address 127.0.0.1] [--port 8080]
"""
import argparse
import functools
import gzip
import http.server
import os
import socket
import sys

COMPRESSED_TYPES = (".wasm", ".js", ".data", ".html", ".css", ".svg", ".json")


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".svg": "image/svg+xml",
    }
    _compressed = {}  # path -> (mtime, bytes)

    def end_headers(self):
        # Every visit checks for a newer build; nothing is cached stale.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        wants_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
        if not (wants_gzip and os.path.isfile(path) and path.endswith(COMPRESSED_TYPES)):
            return super().send_head()
        mtime = os.path.getmtime(path)
        cached = self._compressed.get(path)
        if not cached or cached[0] != mtime:
            with open(path, "rb") as f:
                cached = (mtime, gzip.compress(f.read(), 6))
            self._compressed[path] = cached
        body = cached[1]
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        return _Body(body)

    def log_message(self, format, *args):
        if os.environ.get("EMBER_SERVE_QUIET") != "1":
            super().log_message(format, *args)


class _Body:
    def __init__(self, data):
        self.data, self.sent = data, False

    def read(self, size=-1):
        if self.sent:
            return b""
        self.sent = True
        return self.data

    def close(self):
        pass


def lan_address():
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        try:
            s.connect(("192.0.2.1", 9))  # no packet is sent; this only picks the route
            return s.getsockname()[0]
        except OSError:
            return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--directory", default="build/web")
    parser.add_argument("--address", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.directory, "index.html")):
        sys.exit(f"serve: no web build in {args.directory} (run scripts/web)")
    handler = functools.partial(Handler, directory=args.directory)
    server = http.server.ThreadingHTTPServer((args.address, args.port), handler)
    port = server.server_address[1]
    if args.address == "0.0.0.0":
        print(f"web: serving on http://127.0.0.1:{port}/ and, for a phone on this network, "
              f"http://{lan_address() or 'THIS-MACHINE'}:{port}/", flush=True)
    else:
        print(f"web: serving on http://{args.address}:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
