#!/bin/sh
# Description lists against the plain tools: reading and writing a list of
# COUNT entries against `cat` of the same bytes, and LocateFiles over a
# directory of COUNT files whose names are in the other letter case against
# `ls -f` of that directory. Each figure is the best of RUNS; a tool's time is
# taken as its process time less that of `true`, the program's as the time
# of the operation inside it.
#
#   bench/description_list.sh [COUNT] [RUNS]
#
# Builds the benchmark in build-bench (Release) unless BENCH_BUILD names a
# build directory that has it.
set -eu

COUNT=${1:-50000}
RUNS=${2:-5}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ROOT/bench/bench_common.sh"
BENCH=$BUILD/tests/description_list_bench
build_bench description_list_bench

# Best in-program time of a bench command.
bench_time() {
  for _ in $(seq "$RUNS"); do "$BENCH" "$@"; done | sort -g | head -n 1
}

LIST=$WORK/files.bbs
FILES=$WORK/files
mkdir "$FILES"
"$BENCH" make-list "$LIST" "$COUNT"
"$BENCH" make-files "$FILES" "$COUNT"

EMPTY=$(process_time true)
CAT=$(process_time cat "$LIST")
LS=$(process_time ls -f "$FILES")
LSL=$(process_time ls -fl "$FILES")
READ=$(bench_time read "$LIST")
WRITE=$(bench_time write "$LIST")
LOCATE=$(bench_time locate "$FILES" "$COUNT")

SCAN_SORTED=$(bench_time scan sorted "$COUNT")
SCAN_SORTED2=$(bench_time scan sorted $((COUNT * 2)))
SCAN_UNSORTED=$(bench_time scan unsorted "$COUNT")
SCAN_UNSORTED2=$(bench_time scan unsorted $((COUNT * 2)))

report() {
  awk -v title="$1" -v t="$2" -v tool="$3" -v empty="$EMPTY" 'BEGIN {
    base = tool - empty; if (base < 0.0001) base = 0.0001
    printf "%-22s %8.4f s   baseline %8.4f s   ratio %6.1f\n", title, t, base, t / base }'
}
echo "description lists: $COUNT entries, $(wc -c <"$LIST") bytes; best of $RUNS"
report "ReadList vs cat" "$READ" "$CAT"
report "WriteList vs cat" "$WRITE" "$CAT"
report "LocateFiles vs ls -f" "$LOCATE" "$LS"
# ls -f reads names only; LocateFiles needs every file's size and time.
report "LocateFiles vs ls -fl" "$LOCATE" "$LSL"
# A scan's lookups and insertions must grow with the base, not its square.
growth() {
  awk -v title="$1" -v a="$2" -v b="$3" 'BEGIN {
    printf "%-22s %8.4f s   doubled %8.4f s   growth %5.2f\n", title, a, b, b / a }'
}
growth "scan, sorted area" "$SCAN_SORTED" "$SCAN_SORTED2"
growth "scan, unsorted area" "$SCAN_UNSORTED" "$SCAN_UNSORTED2"
