#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour sanitizers) into build-fuzz/
# and runs each of them: with no argument a short run of each, as the test script does it, so that the
# targets keep building and starting; `scripts/fuzz.sh SECONDS [TARGET...]` runs the targets named (all
# by default) that long each. The repository's seeds are read, never written: what a run finds new goes
# to build-fuzz/corpus/<target>, and a finding stops the run with its report and the input that caused
# it (build-fuzz/findings/).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-10}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_net_packet fuzz_net_json fuzz_png_sprite fuzz_handlers)

if [ ! -f build-fuzz/CMakeCache.txt ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDISCSOCCER_FUZZ=ON \
    -DDISCSOCCER_BENCH=OFF -DDISCSOCCER_WERROR=ON >&2
fi
cmake --build build-fuzz -j"$(nproc 2>/dev/null || echo 2)" --target "${targets[@]}" >&2

declare -A program=([fuzz_net_packet]=net/fuzz_net_packet [fuzz_net_json]=net/fuzz_net_json
  [fuzz_png_sprite]=engine/fuzz_png_sprite [fuzz_handlers]=handlers/fuzz_handlers)
declare -A seeds=([fuzz_net_packet]=net/corpus/packet [fuzz_net_json]=net/corpus/json
  [fuzz_png_sprite]=engine/corpus/png [fuzz_handlers]=handlers/corpus)
mkdir -p build-fuzz/findings
for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$t"
  echo "fuzz: $t for ${seconds} s" >&2
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "build-fuzz/tests/fuzz/${program[$t]}" -max_total_time="$seconds" \
    -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$t-" "build-fuzz/corpus/$t" \
    "tests/fuzz/${seeds[$t]}" 2>"build-fuzz/$t.log" || { tail -n 60 "build-fuzz/$t.log" >&2; exit 1; }
  grep -E '^stat::number_of_executed_units|^Done' "build-fuzz/$t.log" >&2 || true
done
