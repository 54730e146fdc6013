#!/usr/bin/env bash
# Peak resident memory (/usr/bin/time -v) of the client's runs a player meets, against a floor
# measured in the same run: the client brought to its hub and left there for as many frames.
# Uses an already built optimised client and the dial's ten-draw program (bench/dial_ten_draw);
# it builds nothing, so a build folder's options stay as they are.
#   bench/peak_rss.sh BUILD_DIR        for example bench/peak_rss.sh build-opt
# Prints one line per run: its name, peak RSS in MB, and the ratio to the floor; the goal for
# each run a player meets is 60 MB.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:?usage: bench/peak_rss.sh BUILD_DIR}
case "$BUILD_DIR" in /*) ;; *) BUILD_DIR=$PWD/$BUILD_DIR ;; esac
CLIENT=$BUILD_DIR/app/tarnels
DIAL=$BUILD_DIR/bench/dial_ten_draw
for f in "$CLIENT" "$DIAL" /usr/bin/time; do
  [ -x "$f" ] || { echo "bench/peak_rss.sh: $f is missing (build the tarnels and dial_ten_draw targets)" >&2; exit 1; }
done

WORK=$(mktemp -d)
SERVER_PIPE=$WORK/server.pipe
mkfifo -m 600 "$SERVER_PIPE"
# The server lives as long as this script holds the pipe open.
python3 tools/server/tarnels_server.py --data tools/server/data --log "$WORK/requests.jsonl" --seed 6 \
  --stdin-lifetime <"$SERVER_PIPE" >"$WORK/server.out" &
SERVER_PID=$!
exec 3>"$SERVER_PIPE"
trap 'exec 3>&-; kill "$SERVER_PID" 2>/dev/null || true; wait "$SERVER_PID" 2>/dev/null || true; rm -rf "$WORK"' EXIT
PORT=
for _ in $(seq 1 300); do
  PORT=$(sed -n 's/^PORT //p' "$WORK/server.out")
  if [ -n "$PORT" ] || ! kill -0 "$SERVER_PID" 2>/dev/null; then break; fi
  sleep 0.1
done
[ -n "$PORT" ] || { echo "bench/peak_rss.sh: the stand-in game server did not start" >&2; exit 1; }
# The sample player 10001 answers to the desktop store's platform user, as tools/run.sh sets it.
python3 - "$WORK" "$PORT" <<'PY'
import json, sys, urllib.request
folder, port = sys.argv[1], sys.argv[2]
with open('tools/server/data/users.json', encoding='utf-8') as f:
    users = json.load(f)
for row in users if isinstance(users, list) else []:
    if str(row.get('TNUserID')) == '10001':
        row['PlatformUserID'] = '70001'
with open(folder + '/users.json', 'w', encoding='utf-8') as f:
    json.dump(users, f)
request = urllib.request.Request('http://127.0.0.1:%s/control/data' % port, json.dumps({'dir': folder}).encode(),
                                 method='POST')
urllib.request.urlopen(request, timeout=10).read()
PY
export TARNELS_DEVICE_ID=TARNELS-DEV-0001

# Peak RSS in kB of one command.
peak_kb() {
  /usr/bin/time -v "$@" >"$WORK/out.txt" 2>"$WORK/time.txt" 3>&- || {
    echo "bench/peak_rss.sh: failed: $*" >&2
    tail -5 "$WORK/time.txt" >&2
    exit 1
  }
  sed -n 's/^\s*Maximum resident set size (kbytes): //p' "$WORK/time.txt"
}

client() {
  local data
  data=$(mktemp -d "$WORK/data.XXXX")
  TARNELS_WRITABLE_PATH=$data peak_kb "$CLIENT" --server "127.0.0.1:$PORT" "$@"
}

floor=$(client --seed 6 --frames 3000)
fight=$(client --fight-stage 1001 --autoplay --seed 6 --frames 3000)
dialFloor=$(peak_kb "$DIAL" --floor)
dial=$(peak_kb "$DIAL")
report() { awk -v n="$1" -v k="$2" -v f="$3" 'BEGIN { printf "%-28s %7.1f MB  %5.2f x floor (%.1f MB)\n", n, k / 1024, k / f, f / 1024 }'; }
report "fight (README example)" "$fight" "$floor"
report "lottery dial, ten draws" "$dial" "$dialFloor"
