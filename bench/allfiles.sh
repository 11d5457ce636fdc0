#!/bin/sh
# The all-files list of 100,000 entries in 200 areas with the default
# AllFiles.Scr, against awk writing a list with the same fields
# (bench/allfiles.awk). Both read the same tab-separated dump of the base
# and write their list, and both are timed the same way: as whole
# processes, less the time of `true`, each the best of RUNS. The program's
# own figure of its list step (the base already read) is printed beside.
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
LIST=$WORK/AllFiles.Txt

EMPTY=$(process_time true)
AWK_TIME=$(process_time env LC_ALL=C "$AWK" -f "$WORK/allfiles.awk" "$DUMP")
PROGRAM_TIME=$(process_time "$BENCH" run "$BUILD/bin/AllFiles.Scr" "$LIST" "$DUMP")
step=
for _ in $(seq "$RUNS"); do
  t=$("$BENCH" run "$BUILD/bin/AllFiles.Scr" "$LIST" "$DUMP")
  step=$(echo "$t $step" | awk '{ print ($2 == "" || $1 < $2) ? $1 : $2 }')
done

env LC_ALL=C "$AWK" -f "$WORK/allfiles.awk" "$DUMP" >"$WORK/awk.txt"
echo "all-files list: $(grep -c . "$DUMP") dump lines; list $(wc -l <"$LIST") lines, awk $(wc -l <"$WORK/awk.txt") lines; best of $RUNS"
awk -v program="$PROGRAM_TIME" -v tool="$AWK_TIME" -v empty="$EMPTY" -v step="$step" 'BEGIN {
  base = tool - empty; if (base < 0.0001) base = 0.0001
  mine = program - empty; if (mine < 0.0001) mine = 0.0001
  printf "AllFiles.Scr %8.4f s (list step %.4f s)   %s %8.4f s   ratio %5.2f\n", mine, step, "awk", base, mine / base }'
