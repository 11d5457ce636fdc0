#!/bin/bash
# The Windows build, made on Linux: installs the cross compiler, zlib for
# mingw, GoogleTest's sources and wine (apt), builds arbolet.exe,
# melodex.exe, the resource and help files, the default scripts and the unit
# tests into build-windows/ (build-windows/bin/ is the program directory),
# and runs the unit tests under wine.
#
#   bash scripts/build-windows.sh            build and run the unit tests
#   bash scripts/build-windows.sh --no-test  build only
#
# Wine keeps its prefix in WINEPREFIX (default: a directory of the build's
# own under /tmp); the first start makes it, which takes some seconds.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/install_missing.sh
install_missing g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest wine64

export WINEPREFIX=${WINEPREFIX:-/tmp/arbolet-wine-$(id -u)}
export WINEDEBUG=${WINEDEBUG:--all}
# wine64 lives outside PATH on Debian.
export PATH=/usr/lib/wine:$PATH
if [[ ! -d $WINEPREFIX ]]; then
  echo "Making the wine prefix $WINEPREFIX"
  wine64 wineboot -i >/dev/null 2>&1 || true
fi

jobs=${JOBS:-4}
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release
cmake --build build-windows -j"$jobs"

if [[ ${1:-} != --no-test ]]; then
  (cd build-windows && ctest --output-on-failure -j"$jobs")
fi
