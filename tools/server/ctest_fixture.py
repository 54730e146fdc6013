#!/usr/bin/env python3
"""Starts and stops one stand-in game server for a whole CTest run (a CTest fixture).

  ctest_fixture.py start INFO LOG   start a server, wait until it listens, write INFO (JSON:
                                    port, pid, log, data) and return; the server runs on
  ctest_fixture.py stop INFO        stop the server INFO names and remove INFO

Tests find the server through the TARNELS_GAME_SERVER_INFO environment variable and each use
their own session on it. A server whose stop never comes ends itself after ten idle minutes.
"""
import json
import os
import select
import signal
import subprocess
import sys
import time
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
IDLE_EXIT_SECONDS = 600


def start(info, log):
    for path in (info, log):
        if os.path.exists(path):
            os.remove(path)
    os.makedirs(os.path.dirname(os.path.abspath(info)), exist_ok=True)
    errors = open(info + '.stderr', 'w')
    proc = subprocess.Popen([sys.executable, os.path.join(HERE, 'tarnels_server.py'), '--info', info, '--log', log,
                             '--idle-exit', str(IDLE_EXIT_SECONDS)],
                            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=errors,
                            start_new_session=True)
    ready, _, _ = select.select([proc.stdout], [], [], 60)
    first = proc.stdout.readline().decode() if ready else ''
    proc.stdout.close()
    if not first.startswith('PORT ') or not os.path.exists(info):
        proc.kill()
        print('the stand-in game server did not start: %r' % first, file=sys.stderr)
        return 1
    print('stand-in game server on 127.0.0.1:%s, log %s' % (first.split()[1], log))
    return 0


def alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        return True
    # A finished server nobody has reaped yet counts as gone.
    try:
        with open('/proc/%d/stat' % pid) as f:
            return f.read().rsplit(')', 1)[1].split()[0] != 'Z'
    except (OSError, IndexError):
        return True


def stop(info):
    try:
        with open(info, encoding='utf-8') as f:
            state = json.load(f)
    except (OSError, ValueError):
        print('no running stand-in game server recorded in %s' % info)
        return 0
    pid = int(state['pid'])
    try:
        urllib.request.urlopen('http://127.0.0.1:%d/control/shutdown' % state['port'], data=b'{}', timeout=5).read()
    except OSError:
        pass
    deadline = time.monotonic() + 10
    while alive(pid) and time.monotonic() < deadline:
        time.sleep(0.05)
    if alive(pid):
        os.kill(pid, signal.SIGTERM)
    os.remove(info)
    return 0


def main(argv):
    if len(argv) == 4 and argv[1] == 'start':
        return start(argv[2], argv[3])
    if len(argv) == 3 and argv[1] == 'stop':
        return stop(argv[2])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv))
