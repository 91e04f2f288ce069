#!/usr/bin/env bash
# What the game costs as players run it, on this machine:
#   1. CPU and memory of the client in the menu at rest over 10 s, headless and in a window (Xvfb);
#   2. a whole online match (180 s, the server's own length) between the bot as scripts/run.sh starts it
#      and a second bot: the bot's CPU and peak resident memory over the match, the reports a second the
#      server received from each client, and how long the match took against its clock.
# Usage: bench/realrun/measure.sh [--menu-only|--match-only]. Needs a build (scripts/build.sh).
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$repo"
bin=build/discsoccer
work="$(mktemp -d -t discsoccer-measure.XXXXXX)"
port=$((20000 + RANDOM % 20000))
pids=()
finished=""
# The work folder (database, logs) stays only when the run failed, to be looked at.
trap 'kill "${pids[@]}" 2>/dev/null || true; wait 2>/dev/null || true; [ -n "$finished" ] && rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy DISCSOCCER_SECRET_STORE=file
hz=$(getconf CLK_TCK)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
peak_mb() { awk '/VmHWM/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }
rss_mb() { awk '/VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }

# CPU % of `pid` over `seconds` of wall time.
cpu_over() {
  local pid=$1 seconds=$2 before after
  before=$(cpu_ticks "$pid")
  sleep "$seconds"
  after=$(cpu_ticks "$pid")
  awk -v a="$after" -v b="$before" -v s="$seconds" -v hz="$hz" 'BEGIN {printf "%.1f", (a - b) / hz / s * 100}'
}

PORT=$port DB_PATH="$work/db.sqlite" node server/src/index.js >"$work/server.out" 2>"$work/server.log" &
pids+=($!)
for _ in $(seq 1 100); do grep -q "^listening" "$work/server.out" 2>/dev/null && break; sleep 0.1; done
url="ws://127.0.0.1:$port"

if [ "${1:-}" != "--match-only" ]; then
  SDL_VIDEODRIVER=dummy $bin --headless --server "$url" --data-dir "$work/headless" 2>"$work/headless.log" &
  headless=$!
  pids+=($headless)
  sleep 8  # intro and loading, then the menu
  echo "menu at rest, headless: $(cpu_over $headless 10) % CPU, $(rss_mb $headless) MB resident"
  kill $headless
  if command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x720x24" $bin --server "$url" --data-dir "$work/window" 2>"$work/window.log" &
    xvfb=$!
    pids+=($xvfb)
    sleep 8
    window=$(pgrep -n -f -- "--data-dir $work/window" | head -1)
    echo "menu at rest, window under Xvfb: $(cpu_over "$window" 10) % CPU, $(rss_mb "$window") MB resident"
    kill "$window"
    # xvfb-run stops its X server once the client is gone; killed before that, it would leave it running.
    wait "$xvfb" || true
  fi
fi

if [ "${1:-}" != "--menu-only" ]; then
  # The bot exactly as scripts/run.sh starts it, and a second one to play against.
  mkdir -p "$work/bot" "$work/rival"
  $bin --bot --bot-name "DiscBot" --data-dir "$work/bot" --server "$url" 2>"$work/bot/bot.log" </dev/null &
  bot=$!
  pids+=($bot)
  $bin --bot --bot-name "Rakip" --data-dir "$work/rival" --server "$url" 2>"$work/rival/bot.log" </dev/null &
  pids+=($!)
  for _ in $(seq 1 600); do grep -q " starts," "$work/server.log" && break; sleep 0.1; done
  start_ticks=$(cpu_ticks $bot)
  start=$(date +%s.%N)
  for _ in $(seq 1 3000); do grep -q " ended " "$work/server.log" && break; sleep 0.1; done
  end=$(date +%s.%N)
  end_ticks=$(cpu_ticks $bot)
  awk -v a="$end_ticks" -v b="$start_ticks" -v s0="$start" -v s1="$end" -v hz="$hz" \
    'BEGIN {printf "bot over the match: %.1f %% CPU over %.0f s, ", (a - b) / hz / (s1 - s0) * 100, s1 - s0}'
  echo "peak resident memory $(peak_mb $bot) MB"
  line=$(grep " ended " "$work/server.log")
  echo "server: ${line#* INFO }"
  # The match clock: 180 s of play, plus the 3 s countdown and 2.6 s of banner per goal.
  goals=$(echo "$line" | sed -E 's/.* ([0-9]+):([0-9]+).*/\1 \2/' | awk '{print $1 + $2}')
  took=$(echo "$line" | sed -E 's/.*, ([0-9.]+) s after the start.*/\1/')
  awk -v t="$took" -v g="$goals" 'BEGIN {printf "match clock: 180 s of play took %.1f s of wall time (%.1f s less countdown and %d goal banners)\n", t, t - 3 - 2.6 * g, g}'
fi
finished=1
