#!/usr/bin/env python3
"""Loopback HTTP server for the HTTP client's tests and benchmark.

Listens on 127.0.0.1 at a free port, prints "PORT <n>" and serves until its standard input
closes (the test process ended) or it is terminated. Every delay is capped, so nothing hangs.

  /echo            the request body back
  /status/<n>      status n with the body "status n"
  /bytes?n=N       N deterministic bytes: byte i is (i * 31 + 7) & 0xff
  /gzip?n=N        about N bytes of gzip data, sent raw with Content-Encoding: gzip
  /delay?ms=N      waits N ms (at most 10 s), then "late"
  /endless         a body that never ends (stops after 30 s)
  /trickle?n=N&ms=M  a body that trickles: N bytes every M ms (stops after 30 s)
  /headers         the request's header lines
  /redirect        302 to /echo
  /peer            the client's port: which connection the request came on
"""
import gzip
import random
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlparse

MAX_DELAY_MS = 10000
MAX_ENDLESS_S = 30
_gzip_cache = {}


def deterministic_bytes(n):
    return bytes(((i * 31 + 7) & 0xFF) for i in range(n))


def gzip_of_size(n):
    if n not in _gzip_cache:
        rng = random.Random(n)
        words = [''.join(rng.choice('abcdefghijklmnopqrstuvwxyz') for _ in range(rng.randint(2, 9)))
                 for _ in range(4000)]
        text, out = [], b''
        # Grow the text until its gzip reaches the size asked for.
        while len(out) < n:
            text.extend(rng.choice(words) for _ in range(max(1000, n // 20)))
            out = gzip.compress(' '.join(text).encode(), 6)
        _gzip_cache[n] = out
    return _gzip_cache[n]


class Handler(BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'
    # A reply goes out as headers, then body, in two writes: with Nagle's algorithm the body waits
    # for the client's delayed acknowledgement of the headers (40 ms a request on a kept-alive
    # connection).
    disable_nagle_algorithm = True

    def log_message(self, fmt, *args):
        pass

    def reply(self, code, body, extra=()):
        self.send_response(code)
        self.send_header('Content-Length', str(len(body)))
        for k, v in extra:
            self.send_header(k, v)
        self.end_headers()
        self.wfile.write(body)

    def handle_any(self):
        url = urlparse(self.path)
        q = parse_qs(url.query)
        length = int(self.headers.get('Content-Length') or 0)
        body = self.rfile.read(length) if length else b''
        num = lambda key, default: int(q.get(key, [default])[0])
        if url.path == '/echo':
            self.reply(200, body)
        elif url.path.startswith('/status/'):
            code = int(url.path.split('/')[2])
            self.reply(code, ('status %d' % code).encode())
        elif url.path == '/bytes':
            self.reply(200, deterministic_bytes(num('n', 0)))
        elif url.path == '/gzip':
            self.reply(200, gzip_of_size(num('n', 1000)), [('Content-Encoding', 'gzip')])
        elif url.path == '/delay':
            time.sleep(min(num('ms', 0), MAX_DELAY_MS) / 1000.0)
            self.reply(200, b'late')
        elif url.path == '/endless':
            self.send_response(200)
            self.send_header('Content-Type', 'application/octet-stream')
            self.end_headers()
            end = time.time() + MAX_ENDLESS_S
            try:
                while time.time() < end:
                    self.wfile.write(b'x' * 4096)
                    self.wfile.flush()
                    time.sleep(0.01)
            except (BrokenPipeError, ConnectionResetError):
                pass
            self.close_connection = True
        elif url.path == '/trickle':
            self.send_response(200)
            self.send_header('Content-Type', 'application/octet-stream')
            self.send_header('Content-Length', str(1 << 20))
            self.end_headers()
            end = time.time() + MAX_ENDLESS_S
            try:
                while time.time() < end:
                    self.wfile.write(b'x' * max(num('n', 2), 1))
                    self.wfile.flush()
                    time.sleep(min(max(num('ms', 500), 1), MAX_DELAY_MS) / 1000.0)
            except (BrokenPipeError, ConnectionResetError):
                pass
            self.close_connection = True
        elif url.path == '/redirect':
            self.reply(302, b'moved', [('Location', '/echo')])
        elif url.path == '/peer':
            self.reply(200, str(self.client_address[1]).encode())
        elif url.path == '/headers':
            self.reply(200, ''.join('%s: %s\n' % kv for kv in self.headers.items()).encode())
        else:
            self.reply(404, b'not found')

    do_GET = handle_any
    do_POST = handle_any


def main():
    server = ThreadingHTTPServer(('127.0.0.1', 0), Handler)
    server.daemon_threads = True
    print('PORT %d' % server.server_address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdin.read()  # returns when the parent closes the pipe or dies


if __name__ == '__main__':
    main()
