#!/usr/bin/env bash
# check_packages.sh - checks the Debian packages that scripts/package.sh made,
# without installing them: lintian finds no error, apt could install them on
# a bare system, and unpacked into a temporary root the programs start, the
# program finds its installed data, libsarn keeps its soname and exactly the
# functions of sarn.h in its dynamic symbol table, and a C program compiles,
# links and runs against the development package through pkg-config.
#   tests/packaging/check_packages.sh [packages folder]   (build/release/packages)
set -uo pipefail
cd "$(dirname "$0")/../.."
source_dir=$PWD
packages=$(realpath "${1:-build/release/packages}")
version=$(sed -n 's/^project(Torvik VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
root=$(mktemp -d /tmp/torvik-packages.XXXXXX)
trap 'rm -rf "$root"' EXIT
libdir=$root/usr/lib/$multiarch

passed=0
failed=0
# check NAME COMMAND...: runs the command, shows its output on failure.
check() {
  local name=$1 output
  shift
  if output=$("$@" 2>&1); then
    passed=$((passed + 1))
    echo "ok   $name"
  else
    failed=$((failed + 1))
    echo "FAIL $name"
    printf '%s\n' "$output" | sed 's/^/     /'
  fi
}

# expect_output EXPECTED COMMAND...: the command succeeds and prints EXPECTED.
expect_output() {
  local expected=$1 actual
  shift
  actual=$("$@") || return 1
  [ "$actual" = "$expected" ] || { echo "expected '$expected', got '$actual'"; return 1; }
}

debs=()
for name in torvik libsarn1 libsarn-dev; do
  deb=$packages/${name}_${version}_$(dpkg --print-architecture).deb
  [ -f "$deb" ] || { echo "missing package $deb" >&2; exit 1; }
  debs+=("$deb")
  dpkg-deb -x "$deb" "$root" || exit 1
done

# Errors fail; warnings are shown for the record.
lint_report=$(lintian --fail-on error "${debs[@]}" 2>/dev/null)
lint_status=$?
printf '%s\n' "$lint_report" | sed '/^$/d; s/^/     /'
check "lintian reports no error" test "$lint_status" -eq 0

# What dpkg-shlibdeps wrote is installable on a bare system of this release:
# apt plans the install against an empty package database (needs the package
# lists that apt-get update fetches).
bare_install() {
  : >"$root/empty-status"
  apt-get -o Dir::State::status="$root/empty-status" install --simulate --quiet "${debs[@]}"
}
if apt-cache show libc6 >/dev/null 2>&1; then
  check "apt installs the packages on a bare system (simulated)" bare_install
else
  echo "skip apt's plan on a bare system: no package lists (apt-get update)"
fi

# The unpacked programs find libsarn there, and nothing of the build tree.
export LD_LIBRARY_PATH=$libdir QT_QPA_PLATFORM=offscreen
check "torvik --version" expect_output "Torvik $version" "$root/usr/bin/torvik" --version
check "torvik --help names its options" \
  bash -c "'$root/usr/bin/torvik' --help | grep -q -- --no-splash"
check "board-sim --version" expect_output "board-sim (Torvik) $version" "$root/usr/bin/board-sim" --version
check "sarn-term --version" expect_output "sarn-term (Torvik) $version" "$root/usr/bin/sarn-term" --version
check "sarn-term --help" bash -c "'$root/usr/bin/sarn-term' --help | grep -q -- --device"
no_build_paths() {
  ! readelf -d "$root"/usr/bin/* "$libdir"/libsarn.so.1 | grep -E 'R(UN)?PATH' | grep -v '\[\$ORIGIN'
}
check "run paths stay inside the installed tree" no_build_paths

# Started from the desktop menu, in a folder without the keyword file, the
# installed program records its installed data as program directory. It
# writes that at start-up; the check waits for it (a minute at the most) and
# then ends the program.
first_start() {
  local home=$root/home config=$root/config stored=""
  mkdir -p "$home" "$config"
  (cd "$home" && XDG_CONFIG_HOME=$config SARN_COM1=$root/no-port \
     exec "$root/usr/bin/torvik" --no-splash) >/dev/null 2>&1 &
  local pid=$!
  for _ in $(seq 600); do
    stored=$(sed -n 's/^directory=//p' "$config/MAROVEX/Torvik.conf" 2>/dev/null)
    [ -n "$stored" ] && break
    sleep 0.1
  done
  kill "$pid" && wait "$pid" 2>/dev/null
  expect_output "$root/usr/share/torvik" echo "$stored"
}
check "a first start finds the data in share/torvik" first_start

# libsarn: libsarn.so -> libsarn.so.1 -> libsarn.so.1.0.0, exporting sarn.h.
soname() {
  expect_output "libsarn.so.1" readlink "$libdir/libsarn.so" &&
    expect_output "libsarn.so.1.0.0" readlink "$libdir/libsarn.so.1" &&
    readelf -d "$libdir/libsarn.so.1.0.0" | grep -q 'Library soname: \[libsarn.so.1\]'
}
check "libsarn.so.1 is the soname of libsarn.so.1.0.0" soname
check "libsarn exports exactly the functions of sarn.h" \
  cmake -DNM=nm -DLIBRARY="$libdir/libsarn.so.1.0.0" -DHEADER="$root/usr/include/sarn.h" \
        -P "$source_dir/tests/sarn/check_exports.cmake"

# A C client built only from the development package, as a user would build
# it: the header and library come from the unpacked root through sarn.pc.
c_client() {
  local flags
  flags=$(PKG_CONFIG_SYSROOT_DIR=$root PKG_CONFIG_LIBDIR=$libdir/pkgconfig \
          pkg-config --cflags --libs sarn) || return 1
  echo "pkg-config: $flags"
  # shellcheck disable=SC2086  # the flags are words
  cc -std=c11 -Wall -Wpedantic -Werror -o "$root/c_client" \
     "$source_dir/tests/sarn/c_client.c" $flags && "$root/c_client"
}
check "a C program builds with pkg-config sarn and runs" c_client

echo "packages: $passed passed, $failed failed"
((failed == 0))
