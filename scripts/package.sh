#!/usr/bin/env bash
# Builds the Debian packages: installs what is missing, builds what the
# packages ship in the release flavour (not the tests) and lets CPack make
#   build/release/packages/torvik_<version>_<arch>.deb
#   build/release/packages/libsarn1_<version>_<arch>.deb
#   build/release/packages/libsarn-dev_<version>_<arch>.deb
# Install them with: sudo apt install ./build/release/packages/*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh package
scripts/build.sh release shipped
rm -f build/release/packages/*.deb
(cd build/release && cpack --config CPackConfig.cmake >cpack.log 2>&1) || {
  cat build/release/cpack.log
  exit 1
}
ls build/release/packages/*.deb
