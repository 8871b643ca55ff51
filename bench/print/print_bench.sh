#!/usr/bin/env bash
# Printing a 100,000-line generated BASIC file into a PDF: Torvik's
# command-line printing beside enscript piped to ps2pdf on the same file, in
# the same run. Prints pages per second and the PDF's size for each.
#   bench/print/print_bench.sh [torvik-binary] [runs=3]
# The binary defaults to the release build (scripts/build.sh release).
# Installs enscript, ghostscript (ps2pdf) and poppler-utils (pdfinfo) when
# missing.
set -euo pipefail
cd "$(dirname "$0")/../.."
torvik=${1:-build/release/bin/torvik}
[ -x "$torvik" ] || torvik=build/release/torvik/app/torvik
runs=${2:-3}
lines=100000

missing=()
for p in enscript ghostscript poppler-utils; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -q >/dev/null
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -q --no-install-recommends \
    "${missing[@]}" >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 bench/gen_basic.py 6 1 > "$work/generated.bas"
head -n "$lines" "$work/generated.bas" > "$work/listing.bas"
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/config"

# Median of the wall times (seconds) of a command run $runs times.
median_seconds() {
  local times=()
  for ((i = 0; i < runs; i++)); do
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    times+=("$(awk -v a="$start" -v b="$end" 'BEGIN {print b - a}')")
  done
  printf '%s\n' "${times[@]}" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}

torvik_print() { "$torvik" --print-to-pdf "$work/torvik.pdf" "$work/listing.bas"; }
enscript_print() { enscript -q -p - "$work/listing.bas" | ps2pdf - "$work/enscript.pdf"; }

report() {
  local name=$1 seconds=$2 pdf=$3 pages size
  pages=$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')
  size=$(stat -c %s "$pdf")
  awk -v n="$name" -v p="$pages" -v t="$seconds" -v s="$size" \
    'BEGIN {printf "| %s | %d | %.2f | %.0f | %.1f |\n", n, p, t, p / t, s / 1048576}'
}

echo "$(wc -l < "$work/listing.bas") lines, $(stat -c %s "$work/listing.bas") bytes; median of $runs runs"
echo "| Printer | Pages | Seconds | Pages/s | PDF MiB |"
echo "|---|---|---|---|---|"
t=$(median_seconds torvik_print)
report "torvik --print-to-pdf" "$t" "$work/torvik.pdf"
e=$(median_seconds enscript_print)
report "enscript \| ps2pdf" "$e" "$work/enscript.pdf"
