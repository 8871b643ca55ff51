#!/usr/bin/env bash
# Starts Torvik talking to a simulated board: installs what is missing,
# builds the program and the simulated board (release flavour, not the
# tests), starts the simulated board on a pseudo-terminal (a symbolic link
# names it), points COM1 at it and starts torvik with the shipped data
# (bas.kwd, sample.bas) as program directory.
# The file opens in an editor window; type in the TTY window to talk to the
# board; Operations > Download current editor file sends the file shown
# (Download BASIC file picks one), and RUN then runs it on the board (Ctrl+C
# breaks a running program). The board stops when torvik exits.
# The board's link sits in a by-id style folder of its own, which Torvik
# watches as it watches /dev/serial/by-id: `kill -USR1 <board pid>` (the demo
# prints it) unplugs the simulated board, the next one plugs it in again on
# a new device, and Torvik reconnects to it by itself.
#
# The demo keeps its own settings store (a fresh one each run), so your own
# Torvik settings are neither used nor changed.
#   scripts/demo.sh [file.bas]     (default: data/sample.bas)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/install-deps.sh
scripts/build.sh release torvik board-sim

bin=$root/build/release/bin
[ -x "$bin/torvik" ] || { echo "torvik was not built (is Qt 6 installed?)" >&2; exit 1; }
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: run this from a desktop session (or under xvfb-run)." >&2
  exit 1
fi

byid=$(mktemp -d /tmp/torvik-by-id.XXXXXX)
link=$byid/usb-Torvik_Simulated_Board_0001-if00-port0
config=$(mktemp -d /tmp/torvik-demo-config.XXXXXX)
"$bin/board-sim" --link "$link" >/dev/null &
board=$!
cleanup() {
  kill "$board" 2>/dev/null || true
  wait "$board" 2>/dev/null || true
  rm -rf "$config" "$byid"
}
trap cleanup EXIT

for _ in $(seq 50); do
  [ -e "$link" ] && break
  sleep 0.1
done
[ -e "$link" ] || { echo "the simulated board did not start" >&2; exit 1; }

document=$(realpath "${1:-$root/data/sample.bas}")
echo "Simulated board on $link (COM1). Close Torvik to stop the demo."
echo "Unplug it and plug it in again: kill -USR1 $board (each time)"
# At its first start Torvik records its working directory as the program
# directory: starting in data/ makes that the shipped data.
cd "$root/data"
XDG_CONFIG_HOME=$config TORVIK_SERIAL_BY_ID=$byid SARN_COM1=$link "$bin/torvik" "$document"
