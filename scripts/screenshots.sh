#!/usr/bin/env bash
# Makes the user guide's pictures from the program itself, on a virtual
# screen (Xvfb) against the simulated board, so they can be made again when
# the look changes:
#   docs/images/tty-settings.png  the TTY Settings dialog
#   docs/images/download.png      a download in progress
#   docs/images/main-window.png   the main window: the program in its editor,
#                                 the TTY window showing the board run it
#   docs/images/verify.png        a line changed in the editor, then Verify
#                                 board program: the differences pane
# It drives Torvik with xdotool as a user would, with keyboard and mouse.
#   scripts/screenshots.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/install-deps.sh screenshots
scripts/build.sh release torvik board-sim >/dev/null
bin=$root/build/release/bin
images=$root/docs/images
mkdir -p "$images"

work=$(mktemp -d /tmp/torvik-screenshots.XXXXXX)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A virtual screen on the first free display number, which Xvfb names.
Xvfb -displayfd 3 -screen 0 1024x720x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
export DISPLAY=:$(cat "$work/display")

"$bin/board-sim" --link "$work/board" >/dev/null &
pids+=($!)

# A store of its own, with the shipped data as program directory.
mkdir -p "$work/config/MAROVEX"
printf '[Settings]\ndirectory=%s\n' "$root/data" >"$work/config/MAROVEX/Torvik.conf"
(cd "$root/data" && XDG_CONFIG_HOME=$work/config SARN_COM1=$work/board \
   exec "$bin/torvik" --no-splash sample.bas) >"$work/torvik.log" 2>&1 &
pids+=($!)

# window TITLE-PATTERN: the window once it is shown (half a minute at most).
window() {
  timeout 30 xdotool search --sync --onlyvisible --name "$1" | head -n 1
}

frame=$(window '^Torvik')
xdotool windowmove "$frame" 0 0 windowsize "$frame" 1024 720 windowfocus --sync "$frame"
sleep 1

# shot NAME WINDOW: a picture of one window.
shot() {
  import -window "$2" "$images/$1.png"
  echo "docs/images/$1.png"
}

# Setup > TTY > Connection with the default settings. Then a char delay of
# 25 ms, long enough to catch the download on its way.
xdotool key --delay 150 alt+s y c
dialog=$(window '^TTY Settings$')
sleep 1
shot tty-settings "$dialog"
xdotool mousemove --window "$dialog" 190 242 click 1 key ctrl+a type "25"
xdotool key Return
sleep 1

# Operations > Download BASIC file (Alt+S opens Setup, Left walks to
# Operations), then the file's name in the file dialog. There is no window
# manager to give the frame the focus back after a dialog: the script does.
xdotool windowfocus --sync "$frame" key --delay 150 alt+s Left Return
dialog=$(window '^Open$')
xdotool windowfocus --sync "$dialog"
xdotool type --delay 20 "$root/data/sample.bas"
xdotool key Return
sleep 4
shot download "$frame"

# When the download is done, RUN typed in the TTY window runs the program.
sleep 10
xdotool mousemove --window "$frame" 500 640 click 1
xdotool type --delay 60 "RUN"
xdotool key Return
sleep 4
shot main-window "$frame"

# Line 110 changed in the editor (its PRINT double-clicked and typed over),
# then the Verify button on the TTY window's toolbar: the "Board program"
# pane opens beside the terminal with the line as each side has it.
xdotool mousemove --window "$frame" 62 285 click --repeat 2 --delay 80 1
xdotool type --delay 50 "PRNT"
xdotool mousemove --window "$frame" 80 516 click 1
sleep 3
shot verify "$frame"
