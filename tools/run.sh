#!/usr/bin/env bash
# Installs what is missing, builds the client and runs it (headless where there is no display).
# Extra arguments go to the client, for example: tools/run.sh --frames 600, or
# tools/run.sh --frames 900 --screenshot hub.png --open 24,1,2 (a window pushed after the hub).
set -euo pipefail
# Paths the caller gives (a screenshot, a resource folder) are relative to where they ran us.
CALLER_DIR=$PWD
cd "$(dirname "$0")/.."
REPO_DIR=$PWD

tools/install-deps.sh

BUILD_DIR=${TARNELS_BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNELS_TESTS=OFF -DTARNELS_BENCH=OFF >/dev/null
cmake --build "$BUILD_DIR" -j "${TARNELS_JOBS:-$(nproc)}" --target tarnels

# The stand-in game server on loopback with the sample data, for as long as the client runs. It
# keeps its players in $BUILD_DIR/server-players/ from run to run; delete that folder to start
# every player afresh.
# Its standard input is a pipe only this script holds open: when the script ends in any way,
# killed included, the pipe closes and the server stops with it.
# Each run's request log starts afresh: the server numbers its requests from 1 again.
: >"$BUILD_DIR/game_server_requests.jsonl"
SERVER_OUT=$(mktemp)
SERVER_PIPE=$(mktemp -u)
mkfifo -m 600 "$SERVER_PIPE"
# The client's seed seeds the server's own draws too (the lottery), so a seeded run repeats.
SERVER_SEED=${TARNELS_SEED:-0}
previous=
for arg in "$@"; do
  if [ "$previous" = --seed ]; then SERVER_SEED=$arg; fi
  case "$arg" in --seed=*) SERVER_SEED=${arg#--seed=} ;; esac
  previous=$arg
done
python3 tools/server/tarnels_server.py --data tools/server/data --log "$BUILD_DIR/game_server_requests.jsonl" \
  --players "$BUILD_DIR/server-players" --seed "$SERVER_SEED" --stdin-lifetime <"$SERVER_PIPE" >"$SERVER_OUT" &
SERVER_PID=$!
exec 3>"$SERVER_PIPE"
rm -f "$SERVER_PIPE"
RUN_DATA=$(mktemp -d)
trap 'exec 3>&-; kill "$SERVER_PID" 2>/dev/null || true; wait "$SERVER_PID" 2>/dev/null || true; rm -f "$SERVER_OUT"; rm -rf "$RUN_DATA"' EXIT
SERVER_PORT=
for _ in $(seq 1 300); do
  SERVER_PORT=$(sed -n 's/^PORT //p' "$SERVER_OUT")
  if [ -n "$SERVER_PORT" ] || ! kill -0 "$SERVER_PID" 2>/dev/null; then break; fi
  sleep 0.1
done
if [ -z "$SERVER_PORT" ]; then
  echo "tools/run.sh: the stand-in game server did not start" >&2
  exit 1
fi
echo "tools/run.sh: stand-in game server on 127.0.0.1:$SERVER_PORT (requests in $BUILD_DIR/game_server_requests.jsonl)"

# The desktop channel store logs in as platform user 70001: a sample player answers to it in this
# run (10001 unless TARNELS_SAMPLE_USER names another, for example 10020; "new" makes the login
# create a new account, or sign in to the one an earlier "new" run made and the server kept), so
# the hub opens with that player's records.
python3 - "$RUN_DATA" "$SERVER_PORT" "${TARNELS_SAMPLE_USER:-10001}" <<'PY'
import json, sys, urllib.request
folder, port, sample = sys.argv[1], sys.argv[2], sys.argv[3]
with open('tools/server/data/users.json', encoding='utf-8') as f:
    users = json.load(f)
for row in users if isinstance(users, list) else []:
    if str(row.get('TNUserID')) == sample:
        row['PlatformUserID'] = '70001'
with open(folder + '/users.json', 'w', encoding='utf-8') as f:
    json.dump(users, f)
request = urllib.request.Request('http://127.0.0.1:%s/control/data' % port, json.dumps({'dir': folder}).encode(),
                                 method='POST')
urllib.request.urlopen(request, timeout=10).read()
PY

# A --server given here comes later and wins. The device id is the one the sample users know,
# unless the caller names another.
export TARNELS_DEVICE_ID=${TARNELS_DEVICE_ID:-TARNELS-DEV-0001}
status=0
case "$BUILD_DIR" in
  /*) CLIENT="$BUILD_DIR/app/tarnels" ;;
  *) CLIENT="$REPO_DIR/$BUILD_DIR/app/tarnels" ;;
esac
(cd "$CALLER_DIR" && exec "$CLIENT" --server "127.0.0.1:$SERVER_PORT" "$@" 3>&-) || status=$?
exit "$status"
