#!/usr/bin/env bash
# Runs the game on one machine: builds what is missing, starts the reference game server on
# 127.0.0.1:3000 (data in server/data/), then the client window. Extra arguments go to the client
# (for example --headless, --window 1920x1080; --help lists them). The server stops with the client.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh

port="${PORT:-3000}"
log="$(mktemp -t discsoccer-server.XXXXXX.log)"
PORT="$port" node server/src/index.js >"$log.out" 2>"$log" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  grep -q "^listening on" "$log.out" 2>/dev/null && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "the game server did not start; its log:" >&2
    cat "$log" >&2
    exit 1
  fi
  sleep 0.1
done
echo "game server: $(cat "$log.out") (log: $log)" >&2

./build/discsoccer --server "ws://127.0.0.1:$port" "$@"
