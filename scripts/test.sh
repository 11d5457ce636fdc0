#!/bin/bash
# Builds everything in a debug build with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every unit and end-to-end test, then
# builds the fuzz targets and runs each briefly on its seeds (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DARBOLET_SANITIZE=ON
cmake --build build-test -j"$(nproc)"
(cd build-test && ctest --output-on-failure -j"$(nproc)")
bash scripts/fuzz.sh
