#!/usr/bin/env bash
# Runs the game on one machine: builds what is missing, starts the reference game server on
# 127.0.0.1:3000 (data in server/data/), one bot player (so a lone player can play an online match at
# once; --no-bot leaves it out), then the client window. Other arguments go to the client (for example
# --window 1920x1080; --help lists them). The server and the bot stop with the client.
set -euo pipefail
cd "$(dirname "$0")/.."
bot=1
args=()
for a in "$@"; do
  if [ "$a" = "--no-bot" ]; then bot=0; else args+=("$a"); fi
done
bash scripts/build.sh

port="${PORT:-3000}"
log="$(mktemp -t discsoccer-server.XXXXXX.log)"
PORT="$port" node server/src/index.js >"$log.out" 2>"$log" &
server=$!
pids=("$server")
trap 'kill "${pids[@]}" 2>/dev/null; wait "${pids[@]}" 2>/dev/null || true' EXIT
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

if [ "$bot" = 1 ]; then
  mkdir -p server/data/bot
  ./build/discsoccer --bot --bot-name "${DISCSOCCER_BOT_NAME:-DiscBot}" --data-dir server/data/bot \
    --server "ws://127.0.0.1:$port" 2>server/data/bot/bot.log &
  pids+=("$!")
  echo "bot player: DiscBot (log: server/data/bot/bot.log)" >&2
fi

./build/discsoccer --server "ws://127.0.0.1:$port" "${args[@]}"
