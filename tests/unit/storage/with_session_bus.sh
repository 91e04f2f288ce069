#!/bin/sh
# Runs a test command on a private D-Bus session bus (no service activation), in a throw-away home.
#   with_session_bus.sh bus COMMAND...            nothing on the bus
#   with_session_bus.sh keyring COMMAND...        an unlocked gnome-keyring as the Secret Service
#   with_session_bus.sh keyring-empty COMMAND...  gnome-keyring with no keyring made yet (as on a server)
# Exits 77 (CTest: skipped) when the tools for the mode are not installed.
set -eu
mode=$1
shift
if ! command -v dbus-run-session >/dev/null 2>&1; then
  echo "dbus-run-session is not installed: skipped"
  exit 77
fi
if [ "$mode" != bus ] && ! command -v gnome-keyring-daemon >/dev/null 2>&1; then
  echo "gnome-keyring-daemon is not installed: skipped"
  exit 77
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/run"
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/run"
export DISCSOCCER_TEST_BUS="$mode"
unset DISCSOCCER_SECRET_STORE DISPLAY WAYLAND_DISPLAY

# (dbus-daemon may warn that it cannot raise its file limit inside a container; that is harmless.)
set +e
dbus-run-session --config-file="$(dirname "$0")/session-bus.conf" -- sh -c '
  # The daemon returns before it is on the bus; wait (at most 10 s) until its answer shows $1.
  wait_for_keyring() {
    tries=0
    until dbus-send --session --print-reply --dest=org.freedesktop.secrets /org/freedesktop/secrets \
        org.freedesktop.Secret.Service.ReadAlias string:default 2>/dev/null | grep -q "$1"; do
      tries=$((tries + 1))
      [ "$tries" -lt 100 ] || { echo "gnome-keyring did not come up on the bus"; exit 1; }
      sleep 0.1
    done
  }
  case "$DISCSOCCER_TEST_BUS" in
    keyring)
      # The password of the new login keyring arrives on standard input; the daemon leaves with the bus.
      printf "test-keyring-password" | gnome-keyring-daemon --unlock --components=secrets >/dev/null ||
        { echo "gnome-keyring-daemon did not start"; exit 1; }
      wait_for_keyring "collection/" ;;
    keyring-empty)
      gnome-keyring-daemon --start --components=secrets >/dev/null ||
        { echo "gnome-keyring-daemon did not start"; exit 1; }
      # It answers, and no keyring stands behind the default alias.
      wait_for_keyring "object path \"/\"" ;;
  esac
  exec "$@"' sh "$@"
status=$?
exit "$status"
