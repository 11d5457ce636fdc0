#!/bin/bash
# Builds the program and runs it on a demo node: a program directory with a
# configuration and an area control file, created under demo/ (kept after
# the run, so you can look at it).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DARBOLET_TESTS=OFF
cmake --build build -j"$(nproc)"

home="$PWD/demo"
rm -rf "$home"
mkdir -p "$home"
cp -r build/bin/. "$home/"
python3 scripts/make_demo_node.py "$home"

echo "== arbolet GEN in $home"
set +e
ARBOLET_HOME="$home" "$home/arbolet" GEN </dev/null
code=$?
set -e
echo "== exit code $code"
echo "== $home/arbolet.Log"
iconv -f CP866 -t UTF-8 < "$home/arbolet.Log"
