#!/usr/bin/env bash
# Opening a generated BASIC file of 1,000,000 lines in Torvik and, on the
# same private X server in the same run, in Kate, Geany, gedit and vim in an
# xterm: the time from process start to the first screen of text in the
# program's window, the time to the program idle, and the peak memory per
# MB of text. Every program is measured by window_text_probe (compiled here)
# with the same criteria; bench/README.md says what they are.
#
#   bench/peer/peer_open.sh [--runs N] [--timeout S] [--programs "torvik kate ..."]
#                           [--torvik PATH] [--out DIR]
#
# Torvik is build/release/bin/torvik (else build/asan/bin/torvik), started
# as scripts/demo.sh starts it: in data/ (the program directory, holding
# bas.kwd) with the simulated board beside it on COM1; without a port it
# stops at a message box before its window shows.
# Installs the peers and what the probe needs from Debian when missing.
# The generated text, the probe, each run's probe line (runs.txt) and the
# grab that first held text (shots/*.ppm) are kept in --out
# (default /tmp/torvik-peer-open). Each run starts with fresh settings
# (HOME and the XDG folders); caches are kept per program across runs.
set -euo pipefail
self=$(realpath "$0")
cd "$(dirname "$self")/../.."
root=$PWD

runs=3
timeout=120
programs="torvik kate geany gedit vim"
torvik=""
out=/tmp/torvik-peer-open
while (($#)); do
  case "$1" in
    --runs) runs=$2 ;;
    --timeout) timeout=$2 ;;
    --programs) programs=$2 ;;
    --torvik) torvik=$2 ;;
    --out) out=$2 ;;
    *) sed -n '2,20s/^# \{0,1\}//p' "$self" >&2; exit 2 ;;
  esac
  shift 2
done
if [ -z "$torvik" ]; then
  for flavour in release asan; do
    [ -x "$root/build/$flavour/bin/torvik" ] && { torvik=$root/build/$flavour/bin/torvik; break; }
  done
fi
mkdir -p "$out/shots" "$out/cache"
out=$(realpath "$out")

install_missing() {
  local packages=(kate geany gedit xterm vim xvfb xauth dbus-daemon python3
                  gcc libc6-dev libx11-dev libxdamage-dev libxcomposite-dev)
  local missing=() p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  echo "Installing: ${missing[*]}"
  local sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -q --no-install-recommends \
    "${missing[@]}"
}

build_probe() {
  probe=$out/window_text_probe
  local source=$root/bench/peer/window_text_probe.c
  [ "$probe" -nt "$source" ] ||
    cc -O2 -Wall -Wextra -o "$probe" "$source" -lX11 -lXdamage -lXcomposite
}

# The first 1,000,000 lines of the generator's 33 MB text (seed 1).
make_text() {
  local whole=$out/basic_33mb_seed1.bas
  text=$out/basic_1m_lines.bas
  empty=$out/empty.bas
  : >"$empty"
  [ -s "$whole" ] || { python3 "$root/bench/gen_basic.py" 33 1 >"$whole.tmp" && mv "$whole.tmp" "$whole"; }
  [ -s "$text" ] || head -n 1000000 "$whole" >"$text"
  [ "$(wc -l <"$text")" -eq 1000000 ] || { echo "the generated text is short" >&2; exit 1; }
}

# Xvfb on the first free display from :200 (below are the usual ones and
# those other people pick by hand); it writes the number when it is ready.
start_xvfb() {
  local n
  for n in $(seq 200 299); do
    [ -e "/tmp/.X$n-lock" ] && continue
    : >"$out/display"
    Xvfb ":$n" -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$out/display" \
      2>"$out/xvfb.log" &
    xvfb=$!
    while kill -0 "$xvfb" 2>/dev/null && ! [ -s "$out/display" ]; do sleep 0.05; done
    [ -s "$out/display" ] && { display=:$n; return; }
  done
  echo "Xvfb did not start (see $out/xvfb.log)" >&2
  exit 1
}

# A private X server, a session bus and (for Torvik's serial port) the
# simulated board; all three end with this script.
start_services() {
  start_xvfb
  mkdir -p "$out/runtime" && chmod 700 "$out/runtime"
  dbus-daemon --session --fork --print-address=1 --print-pid=1 >"$out/bus"
  bus=$(sed -n 1p "$out/bus")
  bus_pid=$(sed -n 2p "$out/bus")
  link=$out/board-link
  board=""
  rm -f "$link"
  if [ -n "$torvik" ] && [ -x "$(dirname "$torvik")/board-sim" ]; then
    "$(dirname "$torvik")/board-sim" --link "$link" >/dev/null 2>&1 &
    board=$!
    for _ in $(seq 50); do [ -e "$link" ] && break; sleep 0.1; done
  fi
}

stop_services() {
  for pid in ${board:-} ${bus_pid:-} ${xvfb:-}; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}

# One probe run of a program on a file; prints the probe's line.
probe_run() {
  local name=$1 file=$2 shot=$3
  local home=$out/home/$name
  rm -rf "$home"
  mkdir -p "$home" "$out/cache/$name"
  local dir=$out command
  case "$name" in
    torvik) command=("$torvik"); dir=$root/data ;;  # data/ holds bas.kwd: the program directory
    kate) command=(kate -n) ;;
    geany) command=(geany -i) ;;
    gedit) command=(gedit --standalone) ;;
    vim) command=(xterm -geometry 120x50 -e vim -n) ;;  # -n: no swap file left by the kill
    *) echo "unknown program: $name (torvik, kate, geany, gedit, vim)" >&2; exit 2 ;;
  esac
  (cd "$dir" && env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
     XDG_CACHE_HOME="$out/cache/$name" XDG_RUNTIME_DIR="$out/runtime" DISPLAY="$display" \
     DBUS_SESSION_BUS_ADDRESS="$bus" NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory \
     SARN_COM1="$link" ASAN_OPTIONS=detect_leaks=0 \
     "$probe" --region 2,2,2,2 --timeout "$timeout" --shot "$shot" -- "${command[@]}" "$file" \
     2>>"$out/programs.log")
}

field() {  # field KEY LINE
  sed -n "s/.*\\b$1=\\([^ ]*\\).*/\\1/p" <<<"$2"
}

median() {  # of the numbers on standard input, rounded; "-" when there are none
  sort -n | awk '{v[NR] = $1}
    END {if (!NR) print "-"; else printf "%.0f\n", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

declare -A empty_line not_measured
declare -A shown_ms idle_ms hwm_kb

measure() {
  local name line r
  for name in $programs; do
    if [ "$name" = torvik ] && { [ -z "$torvik" ] || [ -z "$board" ]; }; then
      not_measured[$name]="not measured: no torvik and board-sim built (scripts/build.sh release)"
    fi
  done
  echo "empty file (the criterion's control, the memory base line)"
  for name in $programs; do
    [ -z "${not_measured[$name]:-}" ] || continue
    line=$(probe_run "$name" "$empty" "$out/shots/$name-empty.ppm")
    echo "  $name: $line" | tee -a "$out/runs.txt"
    empty_line[$name]=$line
  done
  for r in $(seq "$runs"); do
    echo "1,000,000 lines, round $r of $runs"
    for name in $programs; do
      [ -z "${not_measured[$name]:-}" ] || continue
      line=$(probe_run "$name" "$text" "$out/shots/$name-$r.ppm")
      echo "  $name: $line" | tee -a "$out/runs.txt"
      if [ "$(field shown_ms "$line")" = "-" ]; then
        not_measured[$name]="not measured: window never showed text ($(field end "$line"), window $(field window "$line"))"
        continue
      fi
      shown_ms[$name]+="$(field shown_ms "$line") "
      idle_ms[$name]+="$(field idle_ms "$line" | sed 's/^-$//') "
      hwm_kb[$name]+="$(field hwm_kb "$line") "
    done
  done
}

calc() {  # calc EXPRESSION: its value with two decimals
  awk "BEGIN {printf \"%.2f\", $1}"
}

values() {  # values NAME ARRAY: the numbers gathered for a program, one a line
  local -n gathered=$2
  tr ' ' '\n' <<<"${gathered[$1]:-}" | grep .
}

print_table() {
  local bytes name peak base
  bytes=$(stat -c %s "$text")
  echo
  echo "Opening $(basename "$text"): 1,000,000 lines, $(calc "$bytes / 1e6") MB;" \
    "median of $runs runs; load average $(cut -d' ' -f1-3 /proc/loadavg)"
  echo "Torvik: ${torvik:-none}; screen 1920 x 1200 (Xvfb $display)"
  printf '%-7s %13s %11s %8s %10s %14s %13s %13s\n' program "text shown ms" "idle ms" \
    "peak MB" "MB per MB" "extra B per B" "empty: idle" "empty: peak"
  for name in $programs; do
    if [ -z "${shown_ms[$name]:-}" ]; then
      printf '%-7s %s\n' "$name" "${not_measured[$name]}"
      continue
    fi
    peak=$(values "$name" hwm_kb | median)
    base=$(field hwm_kb "${empty_line[$name]}")
    printf '%-7s %13s %11s %8s %10s %14s %13s %13s\n' "$name" \
      "$(values "$name" shown_ms | median)" "$(values "$name" idle_ms | median)" \
      "$(calc "$peak * 1024 / 1e6")" "$(calc "$peak * 1024 / $bytes")" \
      "$(calc "($peak - $base) * 1024 / $bytes")" \
      "$(field idle_ms "${empty_line[$name]}") ms" "$(calc "$base * 1024 / 1e6") MB"
    [ "$(field shown_ms "${empty_line[$name]}")" = "-" ] ||
      echo "        (text seen in the empty file: the criterion failed for $name)"
  done
  echo "idle '-': still busy at the time-out of $timeout s. Runs and grabs: $out"
}

install_missing
build_probe
make_text
trap stop_services EXIT
start_services
: >"$out/runs.txt"
measure
print_table
