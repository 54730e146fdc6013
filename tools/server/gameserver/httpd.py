"""The HTTP side: loopback listeners (one per session), control paths and reply encoding."""
import gzip
import json
import os
import socket
import threading
import time
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import urlparse

from . import envelope, publisher, registry
from .session import Session

MAX_BODY = 16 * 1024 * 1024
MAX_DELAY_MS = 30000
# A hung reply is never sent; the connection is held until the client gives up, at most this long.
MAX_HANG_S = 600
# The "trickle" mode's pace: a reply that moves, far below any usable line.
TRICKLE_BYTES = 2
TRICKLE_PAUSE_S = 0.5
GARBAGE = b'this reply is not JSON'
# The publisher's active-user report: not the game protocol, so it is routed before the game
# endpoint, which takes every other path outside /control/.
ACTIVE_REPORT_PATH = '/api/open/Active.ashx'


def encode_json(value):
    return envelope.valid_utf8(json.dumps(value, ensure_ascii=False, separators=(',', ':'))).encode('utf-8')


# The oversized replies of the "huge", "bomb" and "deep" modes.
HUGE_BODY = 100 * 1024 * 1024
BOMB_INFLATED = 1024 * 1024 * 1024
DEEP_NESTING = 2000000
_oversized_lock = threading.Lock()
_oversized = {}


def _bomb():
    """A well-formed zlib reply of about 1 MB that inflates to 1 GiB: one deflated block of
    1 MiB of spaces, repeated (each block starts afresh after a full flush)."""
    raw = zlib.compressobj(9, zlib.DEFLATED, -15)
    head, tail = b'{"code":1,"info":{"Pad":"', b'"},"errMsg":""}'
    chunk = b' ' * (1024 * 1024)
    count = BOMB_INFLATED // len(chunk)
    parts = [b'\x78\xda', raw.compress(head) + raw.flush(zlib.Z_FULL_FLUSH)]
    block = raw.compress(chunk) + raw.flush(zlib.Z_FULL_FLUSH)
    parts.append(block * count)
    parts.append(raw.compress(tail) + raw.flush())
    check = zlib.adler32(head)
    for _ in range(count):
        check = zlib.adler32(chunk, check)
    parts.append(zlib.adler32(tail, check).to_bytes(4, 'big'))
    return b''.join(parts)


def _deep():
    """A zlib reply whose JSON is well formed but nests DEEP_NESTING arrays."""
    text = b'{"code":1,"info":{"Deep":' + b'[' * DEEP_NESTING + b']' * DEEP_NESTING + b'},"errMsg":""}'
    return zlib.compress(text)


def oversized(kind):
    """The reply of the mode, made once per process."""
    with _oversized_lock:
        if kind not in _oversized:
            _oversized[kind] = _bomb() if kind == 'bomb' else _deep()
        return _oversized[kind]


# Room for many parallel clients: the standard library's backlog of 5 resets connections under load.
LISTEN_BACKLOG = 512
# An idle connection is closed after this long, so idle clients cannot hold a thread each for good.
IDLE_TIMEOUT_S = 30


class GameServer(ThreadingHTTPServer):
    """The main listener: the session "" and the control paths that open further sessions."""
    daemon_threads = True
    request_queue_size = LISTEN_BACKLOG

    def __init__(self, port, data, log, idle_exit=0, kept=None):
        # Loopback only, whatever the caller wants.
        super().__init__(('127.0.0.1', port), RequestHandler)
        self.root = self
        self.data = os.path.abspath(data)
        self.log = log
        # Only the main session keeps its players between runs; a test's session starts fresh.
        self.own_session = Session('', self.data, log, kept)
        self.session_servers = {}
        self.sessions_lock = threading.Lock()
        self.idle_exit = idle_exit
        self.last_request = time.monotonic()

    @property
    def port(self):
        return self.server_address[1]

    def open_session(self, name):
        """A listener of its own for the named session (a fresh one each time); its port."""
        with self.sessions_lock:
            if not name or name in self.session_servers:
                raise ValueError('a session needs a new name, "%s" is taken or empty' % name)
            server = SessionServer(self, Session(name, self.data, self.log))
            self.session_servers[name] = server
        threading.Thread(target=server.serve_forever, daemon=True).start()
        return server.port

    def close_session(self, name):
        with self.sessions_lock:
            server = self.session_servers.pop(name, None)
        if server:
            server.shutdown()
            server.server_close()

    def stop(self):
        for name in list(self.session_servers):
            self.close_session(name)
        self.shutdown()

    def watch_idle(self):
        """Stops the server after idle_exit seconds without a request (a fixture left behind)."""
        while self.idle_exit > 0:
            time.sleep(1)
            if time.monotonic() - self.last_request > self.idle_exit:
                self.stop()
                return


class SessionServer(ThreadingHTTPServer):
    """One session's listener: the game endpoint and the control paths, all for that session."""
    daemon_threads = True
    request_queue_size = LISTEN_BACKLOG

    def __init__(self, root, session):
        super().__init__(('127.0.0.1', 0), RequestHandler)
        self.root = root
        self.own_session = session

    @property
    def port(self):
        return self.server_address[1]


class RequestHandler(BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'
    # A reply goes out as headers, then body, in two writes: with Nagle's algorithm the body waits
    # for the client's delayed acknowledgement of the headers (40 ms a request on a kept-alive
    # connection).
    disable_nagle_algorithm = True
    server_version = 'TarnelsStandIn/1'
    timeout = IDLE_TIMEOUT_S

    def log_message(self, fmt, *args):
        pass

    def send_bytes(self, status, body, content_type='application/octet-stream'):
        self.send_response(status)
        self.send_header('Content-Type', content_type)
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def send_huge(self, chunked):
        """HUGE_BODY bytes of spaces, declared up front or in chunks of unknown total; a client
        that hangs up part way only ends this connection."""
        self.close_connection = True
        piece = b' ' * (1024 * 1024)
        self.send_response(200)
        self.send_header('Content-Type', 'application/octet-stream')
        if chunked:
            self.send_header('Transfer-Encoding', 'chunked')
        else:
            self.send_header('Content-Length', str(HUGE_BODY))
        self.end_headers()
        try:
            for _ in range(HUGE_BODY // len(piece)):
                if chunked:
                    self.wfile.write(b'%x\r\n%s\r\n' % (len(piece), piece))
                else:
                    self.wfile.write(piece)
            if chunked:
                self.wfile.write(b'0\r\n\r\n')
        except OSError:
            pass

    def send_trickle(self, body):
        """The body 2 bytes every half second, its length declared; stops when the client hangs up
        or after MAX_HANG_S."""
        self.close_connection = True
        self.send_response(200)
        self.send_header('Content-Type', 'application/octet-stream')
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        deadline = time.monotonic() + MAX_HANG_S
        try:
            for at in range(0, len(body), TRICKLE_BYTES):
                if time.monotonic() > deadline:
                    return
                self.wfile.write(body[at:at + TRICKLE_BYTES])
                self.wfile.flush()
                time.sleep(TRICKLE_PAUSE_S)
        except OSError:
            pass

    def hold_unanswered(self):
        """Accepts the request and never answers: the connection stays open until the client
        closes it (its time-out) or MAX_HANG_S pass."""
        self.close_connection = True
        deadline = time.monotonic() + MAX_HANG_S
        self.connection.settimeout(1.0)
        while time.monotonic() < deadline:
            try:
                if not self.connection.recv(4096):
                    return
            except socket.timeout:
                continue
            except OSError:
                return

    def send_control(self, status, value):
        self.send_bytes(status, encode_json(value), 'application/json')

    def read_body(self):
        try:
            length = int(self.headers.get('Content-Length') or 0)
        except ValueError:
            length = -1
        if length < 0 or length > MAX_BODY:
            return None
        return self.rfile.read(length) if length else b''

    def handle_any(self):
        root = self.server.root
        root.last_request = time.monotonic()
        body = self.read_body()
        path = urlparse(self.path).path
        if body is None:
            self.close_connection = True
            self.send_control(413, {'ok': False, 'error': 'body missing a length or too large'})
            return
        session = self.server.own_session
        if path.startswith('/control/'):
            self.control(session, path[len('/control/'):], body)
        elif path == ACTIVE_REPORT_PATH:
            session.log_report(path, body)
            self.send_bytes(200, zlib.compress(encode_json({'Code': 1})))
        else:
            self.answer(session, body)

    do_GET = handle_any
    do_POST = handle_any

    # The game endpoint

    def answer(self, session, body):
        url = urlparse(self.path)
        # The publisher's service is not the game protocol: plain JSON answers to GET queries.
        if url.path in publisher.PATHS:
            reply, switch = publisher.answer(session, url.path, url.query)
            if switch and switch['mode'] in ('huge', 'huge-chunked'):
                self.send_huge(switch['mode'] == 'huge-chunked')
            else:
                self.send_bytes(200, encode_json(reply), 'application/json')
            return
        reply, switch = session.handle(url.path, body)
        mode = switch['mode'] if switch else None
        if mode == 'delay':
            time.sleep(min(max(switch['ms'], 0), MAX_DELAY_MS) / 1000.0)
        if mode == 'hang':
            self.hold_unanswered()
            return
        if mode in ('drop', 'drop-unapplied'):
            # No status line at all: the client sees the connection close.
            self.close_connection = True
            try:
                self.connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            return
        if mode == 'http500':
            self.send_bytes(500, b'internal server error', 'text/plain')
        elif mode == 'empty':
            self.send_bytes(200, b'')
        elif mode == 'plain':
            self.send_bytes(200, encode_json(reply), 'application/json')
        elif mode == 'garbage':
            self.send_bytes(200, zlib.compress(GARBAGE))
        elif mode == 'gzip':
            self.send_bytes(200, gzip.compress(encode_json(reply)))
        elif mode == 'blank':
            # The method was applied; the reply carries no status.
            self.send_bytes(200, zlib.compress(b'{}'))
        elif mode == 'noinfo':
            # The method was applied; the reply keeps its status and message but says nothing of
            # what changed.
            if isinstance(reply, dict):
                reply = {k: v for k, v in reply.items() if k != 'info'}
            self.send_bytes(200, zlib.compress(encode_json(reply)))
        elif mode == 'trickle':
            self.send_trickle(zlib.compress(encode_json(reply)))
        elif mode in ('huge', 'huge-chunked'):
            self.send_huge(mode == 'huge-chunked')
        elif mode in ('bomb', 'deep'):
            self.send_bytes(200, oversized(mode))
        else:
            self.send_bytes(200, zlib.compress(encode_json(reply)))

    # Control paths: JSON in, JSON out, never compressed

    def control(self, session, command, body):
        try:
            text = body.decode('utf-8') if body else ''
            if envelope.json_too_deep(text):
                raise ValueError('the control body nests deeper than %d levels' % envelope.MAX_JSON_DEPTH)
            args = json.loads(text) if text else {}
            if not isinstance(args, dict):
                raise ValueError('the control body must be a JSON object')
            result = self.run_control(session, command, args)
        except (ValueError, UnicodeDecodeError, TypeError) as e:
            self.send_control(400, {'ok': False, 'error': str(e)})
            return
        except RecursionError:
            self.send_control(400, {'ok': False, 'error': 'the control body nests too deeply'})
            return
        if result is None:
            self.send_control(404, {'ok': False, 'error': 'unknown control path "%s"' % command})
            return
        result['ok'] = True
        self.send_control(200, result)
        if command == 'shutdown':
            threading.Thread(target=self.server.root.stop, daemon=True).start()
        elif command == 'close':
            threading.Thread(target=self.server.root.close_session, args=(session.name,), daemon=True).start()

    def run_control(self, session, command, args):
        root = self.server.root
        if command == 'session':
            name = args.get('name')
            if name is not None and not isinstance(name, str):
                raise ValueError('"name" must be a text')
            return {'port': root.open_session(name or '')}
        with session.lock:
            if command == 'switch':
                session.switches.set(args.get('method'), args.get('mode'), args.get('count', 0),
                                     args.get('ms', 0))
                return {}
            if command == 'clear':
                session.switches.clear(args.get('method'))
                return {}
            if command == 'data':
                folder = args.get('dir')
                if folder is not None and not isinstance(folder, str):
                    raise ValueError('"dir" must be a text')
                if folder and not os.path.isdir(folder):
                    raise ValueError('no folder "%s"' % folder)
                session.use_data(os.path.abspath(folder) if folder else None)
                return {}
            if command == 'reset':
                session.reset()
                return {}
            if command == 'info':
                return {'port': self.server.port, 'log': root.log.path, 'session': session.name,
                        'data': session.data or root.data, 'methods': registry.methods()}
            if command == 'users':
                return {'users': session.users.rows}
            if command == 'publisher_logins':
                return {'logins': session.publisher_logins}
            if command == 'shutdown':
                return {}
            if command == 'close' and session.name:
                return {}
        return None
