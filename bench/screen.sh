#!/bin/sh
# The toolkit's drawing: a 132x43 screen with a list of ENTRIES scrolled from
# its first entry to its last one Down at a time and back with PgUp, every key
# handled and the whole screen painted and shown, on the in-memory screen and
# on the ncursesw screen writing to /dev/null. The best of RUNS.
#
#   bench/screen.sh [ENTRIES] [RUNS]
#
# Builds the benchmark in build-bench (Release) unless BENCH_BUILD names a
# build directory that has it.
set -eu

ENTRIES=${1:-10000}
RUNS=${2:-3}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ROOT/bench/bench_common.sh"
BENCH=$BUILD/tests/screen_bench
build_bench screen_bench

# Each line of a run: the screen's name, then "N keys", the total, ... ; the
# best total of each screen wins.
for _ in $(seq "$RUNS"); do "$BENCH" "$ENTRIES"; done | awk '
  {
    for (i = 1; $i != "keys"; i++) {}
    name = substr($0, 1, index($0, $(i - 1)) - 1)
    total = $(i + 1)
    if (!(name in best) || total < best[name]) { best[name] = total; line[name] = $0 }
    if (!(name in order)) { order[name] = ++count; names[count] = name }
  }
  END { for (n = 1; n <= count; n++) print line[names[n]] }'
