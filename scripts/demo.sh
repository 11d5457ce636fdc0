#!/bin/bash
# Builds the program and runs it on a demo node: a program directory with a
# configuration, an area control file and three file areas with real files
# (a zip and an arj with a FILE_ID.DIZ, mp3s for melodex, text files, and a
# files.bbs in each of the three layouts), created under demo/ and kept after
# the run, so you can look at it. Then it shows the head of the all-files
# list, the new-files list and the log, converted from CP866.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build="${DEMO_BUILD:-build}"  # another Release build directory, if you keep one
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DARBOLET_TESTS=OFF
cmake --build "$build" -j"$(nproc)"

home="$PWD/demo"
rm -rf "$home"
mkdir -p "$home"
cp -r "$build"/bin/. "$home/"
python3 scripts/make_demo_node.py "$home"

show() {
  echo
  echo "== $1"
  if [[ -f "$1" ]]; then
    iconv -f CP866 -t UTF-8 < "$1" | tr -d '\r' | head -n "$2"
  else
    echo "(not written)"
  fi
}

echo "== arbolet GEN in $home"
set +e
ARBOLET_HOME="$home" "$home/arbolet" GEN </dev/null
code=$?
set -e
echo "== exit code $code (1: new-file reports were posted)"
show "$home/AllFiles.Txt" 40
show "$home/NewFiles.Txt" 40
for area in soft music texts; do
  show "$home/files/$area/files.bbs" 20
done
echo
echo "== reports posted to $home/fido/inbound:"
ls "$home/fido/inbound"
show "$home/arbolet.Log" 200
