#!/usr/bin/env bash
# Installs what the client, the server and the tests need on Debian 12, then the server's npm packages.
# As root (or with sudo) it installs missing apt packages; otherwise it prints the apt line and stops.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(build-essential cmake ninja-build pkg-config clang-format
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libbox2d-dev libboost-dev
  libssl-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev libcurl4-openssl-dev
  libsecret-1-dev libfmt-dev libspdlog-dev fonts-dejavu-core xvfb xauth
  ca-certificates
  gnome-keyring  # a real Secret Service for the credential-store tests (about 10 s to install)
  clang libclang-rt-dev)  # the libFuzzer targets, built and run briefly by the test script
# Node.js 20 or later with npm comes from outside Debian 12, whose own nodejs is 18: the server's SQLite
# driver and its test runner need 20.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  echo "Node.js 20 or later with npm is needed (Debian 12's own nodejs is 18); install it, then run this again." >&2
  exit 1
fi
node_major="$(node -p 'process.versions.node.split(".")[0]')"
if [ "$node_major" -lt 20 ]; then
  echo "Node.js $(node --version) is too old: the game server needs 20 or later." >&2
  exit 1
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then SUDO=""; elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then SUDO="sudo"; else
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}" >&2
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

if [ -f server/package.json ]; then
  ( cd server && { [ -d node_modules ] && [ node_modules/.package-lock.json -nt package-lock.json ] || npm ci --no-audit --no-fund >&2; } )
fi
