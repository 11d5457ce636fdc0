# Shared by the shell benchmarks: sourced after ROOT, RUNS and BENCH are set.

BUILD=${BENCH_BUILD:-$ROOT/build-bench}

# Builds the benchmark program $1 into $BUILD (Release) unless BENCH_BUILD
# names a build directory that already has it.
build_bench() {
  if [ ! -x "$BUILD/tests/$1" ] || [ -z "${BENCH_BUILD:-}" ]; then
    cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DARBOLET_TESTS=ON >/dev/null
    cmake --build "$BUILD" -j8 --target "$1" >/dev/null
  fi
}

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

now() { date +%s%N; }

# Best process time of a command, in seconds.
process_time() {
  best=
  for _ in $(seq "$RUNS"); do
    start=$(now)
    "$@" >/dev/null
    end=$(now)
    t=$((end - start))
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  echo "$best" | awk '{ printf "%.6f", $1 / 1e9 }'
}
