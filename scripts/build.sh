#!/usr/bin/env bash
# Configures and builds one flavour of the tree, or only the named targets.
#   scripts/build.sh [release|asan|tsan|fuzz] [target...]
# Build folders: build/<flavour>. The release flavour installs into /usr,
# the prefix of the Debian packages (scripts/package.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
flavour=${1:-release}
shift || true
jobs=$(nproc)

case "$flavour" in
  release) args=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr) ;;
  asan)    args=(-DCMAKE_BUILD_TYPE=Debug -DTORVIK_SANITIZE=address,undefined -DTORVIK_BENCH=OFF) ;;
  tsan)    args=(-DCMAKE_BUILD_TYPE=Debug -DTORVIK_SANITIZE=thread -DTORVIK_GUI=OFF -DTORVIK_BENCH=OFF) ;;
  fuzz)    args=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
                 -DTORVIK_SANITIZE=address,undefined -DTORVIK_FUZZ=ON -DTORVIK_GUI=OFF
                 -DTORVIK_TESTS=OFF -DTORVIK_BENCH=OFF) ;;
  *) echo "unknown flavour: $flavour" >&2; exit 2 ;;
esac

cmake -S . -B "build/$flavour" -G Ninja "${args[@]}" >/dev/null
targets=()
(($#)) && targets=(--target "$@")
cmake --build "build/$flavour" -j "$jobs" "${targets[@]}"
