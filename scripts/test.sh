#!/usr/bin/env bash
# Installs what is missing, builds and runs every test:
#  - everything under AddressSanitizer and UndefinedBehaviorSanitizer,
#  - the Debian packages (release flavour), checked unpacked, not installed,
#  - the threaded serial tests again under ThreadSanitizer,
#  - each fuzz target for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh package

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
jobs=$(nproc)

echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
scripts/build.sh asan
ctest --test-dir build/asan --output-on-failure -j "$jobs" --timeout 300

echo "== Debian packages"
scripts/package.sh
tests/packaging/check_packages.sh build/release/packages

echo "== ThreadSanitizer (threaded tests)"
scripts/build.sh tsan
# The flood test pushes 40 MB here instead of 200 MB: ThreadSanitizer makes
# the receive path about five times slower.
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" TORVIK_FLOOD_MB=${TORVIK_FLOOD_MB:-40} \
  ctest --test-dir build/tsan --output-on-failure -j "$jobs" -L threaded --timeout 300

echo "== Fuzzing (bounded)"
FUZZ_SECONDS=${FUZZ_SECONDS:-30} scripts/fuzz.sh
echo "All tests passed."
