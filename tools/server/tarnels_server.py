#!/usr/bin/env python3
"""The stand-in game server for tests and local runs (Python standard library only).

Listens on 127.0.0.1 only and prints "PORT <n>" as its first line and "LOG <path>" as its
second. See README.md in this folder for the protocol, fixtures, switches and control paths.
"""
import argparse
import json
import os
import signal
import sys
import tempfile
import threading

# The fixture folder stays clean of compiled files.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from gameserver import handlers  # noqa: E402
from gameserver.handlers import player_state  # noqa: E402
from gameserver.httpd import GameServer  # noqa: E402
from gameserver.players import KeptUsers, PlayerStore  # noqa: E402
from gameserver.session import Log  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument('--port', type=int, default=0, help='port on 127.0.0.1; 0 picks a free one (default)')
    p.add_argument('--data', default=os.path.join(HERE, 'data'), help='fixture folder (default: data/)')
    p.add_argument('--log', help='JSON-lines request log (default: a new file in the temporary folder)')
    p.add_argument('--info', help='write {"port", "pid", "log", "data"} as JSON to this file once listening')
    p.add_argument('--stdin-lifetime', action='store_true',
                   help='stop when standard input closes (the parent process ended)')
    p.add_argument('--idle-exit', type=int, default=0, metavar='SECONDS',
                   help='stop after this many seconds without a request (0: never)')
    p.add_argument('--players', metavar='DIR',
                   help="keep the main session's players in this folder between runs (one file per account); "
                        'delete it to start afresh (default: in memory only)')
    p.add_argument('--seed', type=int, default=0,
                   help="seed of the server's own draws (lottery goods); the same seed, the same draws")
    args = p.parse_args(argv)

    handlers.load_all()
    player_state.SEED = args.seed
    if not os.path.isdir(args.data):
        print('tarnels_server: no fixture folder %s' % args.data, file=sys.stderr)
        return 2
    log_path = args.log
    if not log_path:
        fd, log_path = tempfile.mkstemp(prefix='tarnels_server_', suffix='.jsonl')
        os.close(fd)
    kept = None
    if args.players:
        try:
            kept = KeptUsers(PlayerStore(args.players))
        except OSError as e:
            print('tarnels_server: no players folder %s: %s' % (args.players, e), file=sys.stderr)
            return 2
    server = GameServer(args.port, args.data, Log(os.path.abspath(log_path)), args.idle_exit, kept)
    if args.info:
        tmp = args.info + '.tmp'
        with open(tmp, 'w', encoding='utf-8') as f:
            json.dump({'port': server.port, 'pid': os.getpid(), 'log': server.log.path, 'data': server.data}, f)
        os.replace(tmp, args.info)
    try:
        # One write, so that a reader that stops after the port line has both.
        sys.stdout.write('PORT %d\nLOG %s\n' % (server.port, server.log.path))
        sys.stdout.flush()
    except OSError:
        pass
    # Whoever started us may stop reading; nothing more is printed.
    sys.stdout = open(os.devnull, 'w')

    signal.signal(signal.SIGTERM, lambda *_: threading.Thread(target=server.stop, daemon=True).start())
    if args.stdin_lifetime:
        def wait_stdin():
            sys.stdin.read()
            server.stop()
        threading.Thread(target=wait_stdin, daemon=True).start()
    if args.idle_exit > 0:
        threading.Thread(target=server.watch_idle, daemon=True).start()
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    server.server_close()
    return 0


if __name__ == '__main__':
    sys.exit(main())
