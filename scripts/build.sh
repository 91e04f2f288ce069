#!/usr/bin/env bash
# Installs what is missing, then configures and builds everything into build/. Arguments are CMake
# options (for example -DDISCSOCCER_WERROR=ON, which the test script gives); with any, the build is
# configured again with them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f build/CMakeCache.txt ] || [ $# -gt 0 ]; then
  cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >&2
fi
jobs=$(nproc 2>/dev/null || echo 2)
cmake --build build -j"$jobs" >&2
