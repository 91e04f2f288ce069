#!/usr/bin/env bash
# What a player's client costs in a six-player online match at the default frame cap: the built-in bot
# plays in two measured clients, one headless and one in a window (Xvfb), with four more bots filling
# the 3 v 3 room. For each measured client: its CPU share (all threads, user and system) and peak
# resident memory from the kick-off to the final whistle, and the reports a second the server received
# from every client.
# Usage: bench/realrun/match6.sh. Needs a build (scripts/build.sh) and xvfb-run for the window.
# DISCSOCCER_BIN runs another build's program (its assets are found beside it); MATCH_LENGTH (seconds of
# play) shortens the match, which the server otherwise plays for its own length.
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$repo"
bin="${DISCSOCCER_BIN:-$repo/build/discsoccer}"
work="$(mktemp -d -t discsoccer-match6.XXXXXX)"
port=$((20000 + RANDOM % 20000))
pids=()
window=""
finished=""
# The client in a window goes first, so that xvfb-run, still there, takes its X server down. The work
# folder (database, logs) stays only when the run failed, to be looked at.
trap 'kill $window 2>/dev/null || true; sleep 1; kill "${pids[@]}" 2>/dev/null || true; wait 2>/dev/null || true
  [ -n "$finished" ] && rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy DISCSOCCER_SECRET_STORE=file
hz=$(getconf CLK_TCK)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
peak_mb() { awk '/VmHWM/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }

# The room waits for all six (its start wait is long), then starts at once.
MATCH_START_WAIT=300 PORT=$port DB_PATH="$work/db.sqlite" node server/src/index.js >"$work/server.out" 2>"$work/server.log" &
pids+=($!)
for _ in $(seq 1 100); do grep -q "^listening" "$work/server.out" 2>/dev/null && break; sleep 0.1; done
url="ws://127.0.0.1:$port"

# The client in a window takes the bot through the control interface (--bot itself is always headless);
# its standard input stays open until this script ends, and then it quits.
mkdir -p "$work/window"
mkfifo "$work/window.in"
xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --control --server "$url" --data-dir "$work/window" \
  <"$work/window.in" >/dev/null 2>"$work/window/client.log" &
pids+=($!)
exec 3>"$work/window.in"
printf '%s\n' '{"cmd":"bot","name":"Pencere"}' >&3
mkdir -p "$work/headless"
"$bin" --bot --bot-name "Olcum" --data-dir "$work/headless" --server "$url" 2>"$work/headless/client.log" </dev/null &
headless=$!
pids+=($headless)
for name in Ali Ayse Can Deniz; do  # the server takes names of 3 characters or more
  mkdir -p "$work/$name"
  "$bin" --bot --bot-name "$name" --data-dir "$work/$name" --server "$url" 2>"$work/$name/client.log" </dev/null &
  pids+=($!)
done
for _ in $(seq 1 100); do
  window=$(pgrep -n -f -- "^$bin --control --server $url --data-dir $work/window" || true)
  [ -n "$window" ] && break
  sleep 0.1
done

for _ in $(seq 1 1200); do grep -q " starts, 3v3" "$work/server.log" && break; sleep 0.1; done
grep -q " starts, 3v3" "$work/server.log" || { echo "no 3 v 3 match started; see $work" >&2; exit 1; }
start=$(date +%s.%N)
start_headless=$(cpu_ticks "$headless")
start_window=$(cpu_ticks "$window")
for _ in $(seq 1 4000); do grep -q " ended " "$work/server.log" && break; sleep 0.1; done
end=$(date +%s.%N)
end_headless=$(cpu_ticks "$headless")
end_window=$(cpu_ticks "$window")

share() { awk -v a="$2" -v b="$1" -v s0="$start" -v s1="$end" -v hz="$hz" 'BEGIN {printf "%.1f", (a - b) / hz / (s1 - s0) * 100}'; }
seconds=$(awk -v s0="$start" -v s1="$end" 'BEGIN {printf "%.0f", s1 - s0}')
echo "six-player match, frame cap 60, over ${seconds} s from kick-off to the end:"
echo "  headless client: $(share "$start_headless" "$end_headless") % CPU, peak resident memory $(peak_mb "$headless") MB"
echo "  client in a window (Xvfb): $(share "$start_window" "$end_window") % CPU, peak resident memory $(peak_mb "$window") MB"
line=$(grep " ended " "$work/server.log")
echo "  server: ${line#* INFO }"
finished=1
