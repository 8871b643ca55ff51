#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need.
# Idempotent: only packages that are missing are fetched.
#   scripts/install-deps.sh [package] [screenshots]
# "package" adds the tools that make and check the Debian packages,
# "screenshots" those that make the user guide's pictures.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  clang libclang-rt-14-dev              # libFuzzer targets
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  fonts-dejavu-core                     # fonts for offscreen GUI tests
  xvfb xauth                            # screenshots and start-up benchmark
  binutils                              # nm / readelf for the export check
  libx11-dev                            # lock-key indicators of the status bar
  poppler-utils                         # pdftotext: printing tests read their PDFs
)
for group in "$@"; do
  case "$group" in
    package)     packages+=(dpkg-dev file lintian) ;;  # dpkg-shlibdeps, CPack, checks
    screenshots) packages+=(xdotool imagemagick) ;;
    *) echo "unknown group: $group" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
