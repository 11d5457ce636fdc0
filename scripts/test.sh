#!/bin/bash
# Builds everything in a debug build with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every unit and end-to-end test and a
# two-minute soak, then the Windows build with its unit tests and
# end-to-end checks under wine, then builds the fuzz targets and runs each
# briefly on its seeds (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DARBOLET_SANITIZE=ON
cmake --build build-test -j"$(nproc)"
(cd build-test && ctest --output-on-failure -j"$(nproc)")
# Two minutes of the soak: three nodes on loopback with their mailers, the
# file echoes hatched, tossed and forwarded while runs, mailers and disks
# fail under them; nothing may be lost (tests/soak/run.sh). Without its
# peers it is skipped (77), except under CI.
bash tests/soak/run.sh --minutes 2 --bin build-test/bin || [ $? -eq 77 ]
# The Windows build: its unit tests under wine (scripts/build-windows.sh),
# then GEN, the lists read back both ways, melodex and the short names
# under wine against the Linux build above.
bash scripts/build-windows.sh
python3 -B tests/wine/wine_e2e.py build-test/bin build-windows/bin
bash scripts/fuzz.sh
