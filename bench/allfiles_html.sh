#!/bin/sh
# The web page of the all-files list against the text list: both written
# by allfiles_bench from the same base of 100,000 entries in 200 areas (10
# groups), AllFiles.Html.Scr and AllFiles.Scr, each the best of RUNS, timed
# the same way (statistics, script, trailer, the file put in place). The
# goal: the page at most 1.3 times the text list; exits with 1 when missed.
#
#   bench/allfiles_html.sh [RUNS]
#
# Builds the benchmark in build-bench (Release) unless BENCH_BUILD names a
# build directory that has it.
set -eu

RUNS=${1:-5}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ROOT/bench/bench_common.sh"
BENCH=$BUILD/tests/allfiles_bench
build_bench allfiles_bench

# Best time of RUNS runs of one script into one list.
best_of() {
  best=
  for _ in $(seq "$RUNS"); do
    t=$("$BENCH" run "$BUILD/bin/$1" "$WORK/$2")
    best=$(echo "$t $best" | awk '{ print ($2 == "" || $1 < $2) ? $1 : $2 }')
  done
  echo "$best"
}

TEXT=$(best_of AllFiles.Scr AllFiles.Txt)
PAGE=$(best_of AllFiles.Html.Scr files.html)
echo "web page: $(wc -c <"$WORK/files.html") bytes, $(wc -l <"$WORK/files.html") lines;" \
  "text list: $(wc -c <"$WORK/AllFiles.Txt") bytes, $(wc -l <"$WORK/AllFiles.Txt") lines; best of $RUNS"
awk -v page="$PAGE" -v text="$TEXT" 'BEGIN {
  ratio = page / text
  printf "AllFiles.Html.Scr %8.4f s   AllFiles.Scr %8.4f s   ratio %5.2f (goal 1.30)\n", page, text, ratio
  exit ratio > 1.3 ? 1 : 0 }'
