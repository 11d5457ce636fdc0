#!/bin/bash
# Builds the program and runs it on a demo node: a program directory with a
# configuration, an area control file and three file areas with real files
# (a zip and an arj with a FILE_ID.DIZ, mp3s for melodex, text files, and a
# files.bbs in each of the three layouts), created under demo/ and kept after
# the run, so you can look at it. Then it shows the head of the all-files
# list, the new-files list and the log, converted from CP866, and names the
# web page of the all-files list.
#
# DEMO_BUILD names another Release build directory; DEMO_BIN a ready program
# directory to take instead of building one (the tests run the demo so);
# DEMO_HOME where the node goes instead of demo/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
if [[ -n "${DEMO_BIN:-}" ]]; then
  bin="$DEMO_BIN"
else
  build="${DEMO_BUILD:-build}"
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DARBOLET_TESTS=OFF
  cmake --build "$build" -j"$(nproc)"
  bin="$build/bin"
fi

home="${DEMO_HOME:-$PWD/demo}"
rm -rf "$home"
mkdir -p "$home"
cp -r "$bin"/. "$home/"
python3 scripts/make_demo_node.py "$home"

show() {
  echo
  echo "== $1"
  if [[ -f "$1" ]]; then
    # sed reads to the end, where head would leave the pipe early and end
    # the demo by SIGPIPE under pipefail.
    iconv -f CP866 -t UTF-8 < "$1" | tr -d '\r' | sed -n "1,$2p"
  else
    echo "(not written)"
  fi
}

echo "== arbolet GEN in $home"
set +e
ARBOLET_HOME="$home" "$home/arbolet" GEN </dev/null
code=$?
set -e
echo "== exit code $code (0: done, 1: new-file reports were posted, 2: the run failed)"
show "$home/AllFiles.Txt" 40
show "$home/NewFiles.Txt" 40
echo
if [[ -f "$home/www/index.html" ]]; then
  echo "== the same list as a web page: $home/www/index.html (open it in a browser)"
else
  echo "== $home/www/index.html"
  echo "(not written)"
fi
for area in soft music texts; do
  show "$home/files/$area/files.bbs" 20
done
echo
echo "== reports posted to $home/fido/inbound:"
ls "$home/fido/inbound"
show "$home/arbolet.Log" 200
echo
echo "== demo finished"
