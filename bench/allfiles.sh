#!/bin/sh
# The all-files list of 100,000 entries in 200 areas with the default
# AllFiles.Scr, against awk writing a list with the same fields from a
# tab-separated dump of the same data (bench/allfiles.awk). Each figure is
# the best of RUNS; awk's time is its process time less that of `true`, the
# program's the time of the list inside it (statistics, script, trailer,
# the file put in place).
#
#   bench/allfiles.sh [RUNS]
#
# Builds the benchmark in build-bench (Release) unless BENCH_BUILD names a
# build directory that has it. AWK picks the awk (default: awk).
set -eu

RUNS=${1:-5}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ROOT/bench/bench_common.sh"
BENCH=$BUILD/tests/allfiles_bench
AWK=${AWK:-awk}
build_bench allfiles_bench

DUMP=$WORK/base.tsv
"$BENCH" dump "$DUMP"
# awk writes the same CP866 text the program does; the dump is ASCII, the
# awk program's own Russian words are converted once.
iconv -f UTF-8 -t CP866 "$ROOT/bench/allfiles.awk" >"$WORK/allfiles.awk"

EMPTY=$(process_time true)
AWK_TIME=$(process_time env LC_ALL=C "$AWK" -f "$WORK/allfiles.awk" "$DUMP")
LIST=$WORK/AllFiles.Txt
best=
for _ in $(seq "$RUNS"); do
  t=$("$BENCH" run "$BUILD/bin/AllFiles.Scr" "$LIST")
  best=$(echo "$t $best" | awk '{ print ($2 == "" || $1 < $2) ? $1 : $2 }')
done

env LC_ALL=C "$AWK" -f "$WORK/allfiles.awk" "$DUMP" >"$WORK/awk.txt"
echo "all-files list: $(grep -c . "$DUMP") dump lines; list $(wc -l <"$LIST") lines, awk $(wc -l <"$WORK/awk.txt") lines; best of $RUNS"
awk -v t="$best" -v tool="$AWK_TIME" -v empty="$EMPTY" 'BEGIN {
  base = tool - empty; if (base < 0.0001) base = 0.0001
  printf "AllFiles.Scr %8.4f s   %s %8.4f s   ratio %5.2f\n", t, "awk", base, t / base }'
