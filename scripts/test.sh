#!/usr/bin/env bash
# Runs every test: installs what is missing, builds, runs the C++ tests (ctest: unit, integration
# against the real server, end to end), the server's own tests (npm test) and a short run of each fuzz
# target.
set -euo pipefail
cd "$(dirname "$0")/.."
# Warnings are errors here, as in CI; users' own builds only warn.
bash scripts/build.sh -DDISCSOCCER_WERROR=ON
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DISCSOCCER_SECRET_STORE=file
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir build --output-on-failure -j"$jobs" --timeout 300
( cd server && npm test )
node --test tools/test/
# The fuzz targets, built with clang and run a few seconds each, so that none of them rots unnoticed.
bash scripts/fuzz.sh 10
