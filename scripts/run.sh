#!/usr/bin/env bash
# Runs the game on one machine: builds what is missing, starts the reference game server on
# 127.0.0.1:$PORT (3000; data in $RUN_DATA_DIR, default server/data/), one bot player (so a lone player
# can play an online match at once; --no-bot leaves it out; --bot-level easy|normal|hard sets how well it
# plays, normal by default), then the client window. Other arguments go to the client (for example
# --window 1920x1080, or --headless --control; --help lists them). The server and the bot stop with the
# client.
set -euo pipefail
cd "$(dirname "$0")/.."
bot=1
bot_level="${DISCSOCCER_BOT_LEVEL:-normal}"
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --no-bot) bot=0 ;;
    --bot-level) bot_level="${2:?--bot-level needs easy, normal or hard}"; shift ;;
    --bot-level=*) bot_level="${1#--bot-level=}" ;;
    *) args+=("$1") ;;
  esac
  shift
done
case "$bot_level" in
  easy | normal | hard) ;;
  *) echo "--bot-level is easy, normal or hard, not \"$bot_level\"" >&2; exit 2 ;;
esac
bash scripts/build.sh

port="${PORT:-3000}"
data="${RUN_DATA_DIR:-server/data}"
mkdir -p "$data"
log="$data/server.log"
PORT="$port" DB_PATH="${DB_PATH:-$data/discsoccer.sqlite}" node server/src/index.js >"$data/server.out" 2>"$log" &
server=$!
pids=("$server")
stop() {
  kill "${pids[@]}" 2>/dev/null || true
  wait "${pids[@]}" 2>/dev/null || true
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
for _ in $(seq 1 100); do
  grep -q "^listening on" "$data/server.out" 2>/dev/null && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "the game server did not start; its log:" >&2
    cat "$log" >&2
    exit 1
  fi
  sleep 0.1
done
echo "game server: $(cat "$data/server.out") (pid $server, log: $log)" >&2

if [ "$bot" = 1 ]; then
  mkdir -p "$data/bot"
  ./build/discsoccer --bot --bot-name "${DISCSOCCER_BOT_NAME:-DiscBot}" --bot-level "$bot_level" \
    --data-dir "$data/bot" --server "ws://127.0.0.1:$port" 2>"$data/bot/bot.log" </dev/null &
  pids+=("$!")
  echo "bot player: ${DISCSOCCER_BOT_NAME:-DiscBot}, $bot_level (pid $!, log: $data/bot/bot.log)" >&2
fi

# Not exec'd: this shell stays to stop the server and the bot when the client ends.
./build/discsoccer --server "ws://127.0.0.1:$port" "${args[@]}"
