#!/usr/bin/env bash
# Talks to the simulated board through the serial library with the console
# terminal: installs what is missing, builds the release flavour, starts the
# simulated board on a pseudo-terminal and connects sarn-term to it.
# (The GUI program is not part of the demo yet.)
#   scripts/demo.sh            interactive; Ctrl-] quits
#   echo LIST | scripts/demo.sh  scripted: sends the lines, shows the answers
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh release

bin=build/release/bin
link=$(mktemp -u /tmp/torvik-board.XXXXXX)
"$bin/board-sim" --link "$link" >/dev/null &
board=$!
trap 'kill "$board" 2>/dev/null; wait "$board" 2>/dev/null || true' EXIT

for _ in $(seq 50); do
  [ -e "$link" ] && break
  sleep 0.1
done
[ -e "$link" ] || { echo "the simulated board did not start" >&2; exit 1; }

echo "Simulated board on $link. Type BASIC lines (10 PRINT 1, LIST, NEW); Ctrl-] quits."
"$bin/sarn-term" --device "$link"
