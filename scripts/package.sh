#!/bin/bash
# Builds the Debian package arbolet_<version>_<arch>.deb and checks it.
#
# Usage: scripts/package.sh [build directory]   (default: build-package)
#
# The package is built in its own tree: a release build with Debian's
# hardening flags (dpkg-buildflags), installed under /usr, stripped by
# CPack. The checks (scripts/check_package.py) then say whether lintian
# finds an error, whether dpkg-deb -c lists every file that cmake --install
# puts in place, and whether man renders every manual page without a
# warning. The package is left in the build directory.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-package}

# A machine without Debian's packaging tools cannot build the package: a
# skip (77) for the test that runs this script, a failure under CI, where
# scripts/install-deps.sh installs them.
for tool in cpack dpkg-buildflags dpkg-shlibdeps dpkg-deb; do
  if ! command -v "$tool" >/dev/null; then
    if [[ ${CI:-} == true ]]; then
      echo "FAIL: $tool is not installed (CI must have it)"
      exit 1
    fi
    echo "SKIPPED: $tool is not installed"
    exit 77
  fi
done
jobs=${ARBOLET_JOBS:-$(nproc)}
((jobs > 8)) && jobs=8

# The dates in the manual pages and the changelog are those of the last
# commit, so two builds of one commit give the same package.
if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || date +%s)
  export SOURCE_DATE_EPOCH
fi

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CPPFLAGS=$(dpkg-buildflags --get CPPFLAGS)
CFLAGS="$(dpkg-buildflags --get CFLAGS) $CPPFLAGS"
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $CPPFLAGS"
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
export CFLAGS CXXFLAGS LDFLAGS

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DARBOLET_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr
cmake --build "$build" -j"$jobs"
rm -f "$build"/arbolet_*.deb
(cd "$build" && cpack -G DEB)

python3 -B scripts/check_package.py "$build"/arbolet_*.deb
