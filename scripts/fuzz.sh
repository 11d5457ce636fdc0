#!/bin/bash
# Builds the fuzz targets of fuzz/ with clang's libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer in build-fuzz, and runs each for a short
# while (FUZZ_SECONDS, 20 by default) on its seeds (fuzz/seeds/<target>/)
# and its dictionary. Inputs that reach new code are kept in
# build-fuzz/corpus/<target>/ for the next run; an input that crashes, leaks
# or hangs a target is saved in build-fuzz/artifacts/ and fails the script.
# FUZZ_JOBS limits the build's parallel jobs (all processors by default).
# FUZZ_SEED fixes libFuzzer's random seed (1 by default), so that a test run
# on a fresh checkout tries the inputs a developer's run tried and a finding
# can be repeated; FUZZ_SEED=0 draws a new seed each run, for longer hunts.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-20}
seed=${FUZZ_SEED:-1}

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS_DEBUG="-g -O1" -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DARBOLET_FUZZ=ON -DARBOLET_TESTS=OFF
cmake --build build-fuzz -j"${FUZZ_JOBS:-$(nproc)}" --target arbolet_fuzz_targets

mkdir -p build-fuzz/artifacts build-fuzz/logs
failed=()
for source in fuzz/*_fuzz.cpp; do
  target=$(basename "$source" .cpp)
  seeds=fuzz/seeds/$target
  if [[ ! -d $seeds ]]; then
    echo "$target: no seeds in $seeds" >&2
    failed+=("$target")
    continue
  fi
  # New inputs go to the first directory given, never into the seeds.
  corpus=build-fuzz/corpus/$target
  mkdir -p "$corpus"
  options=(-max_total_time="$seconds" -seed="$seed" -timeout=10 -print_final_stats=1
           -artifact_prefix="build-fuzz/artifacts/$target-")
  dictionary=fuzz/${target%_fuzz}.dict
  [[ -f $dictionary ]] && options+=(-dict="$dictionary")
  environment=()
  case $target in
    # Whole scripts run against the catalogue and include files of a program
    # directory of their own; longer scripts add little.
    script_file_fuzz|script_reading_fuzz)
      environment=(ARBOLET_HOME="$PWD/build-fuzz/fuzz/script_file_home")
      options+=(-max_len=2048)
      ;;
    # Lists read and written back need the catalogue for their warnings,
    # and the area manager for its replies.
    description_list_fuzz | afix_request_lines_fuzz)
      environment=(ARBOLET_HOME="$PWD/build-fuzz/fuzz/script_file_home")
      options+=(-max_len=4096)
      ;;
  esac
  log=build-fuzz/logs/$target.log
  echo "== $target: $(ls "$seeds" | wc -l) seeds, $seconds s"
  if env "${environment[@]}" "build-fuzz/fuzz/$target" "${options[@]}" "$corpus" "$seeds" >"$log" 2>&1; then
    grep -E '^(INFO: Seed|#[0-9]+[[:space:]]+(INITED|DONE)|Done [0-9]+ runs|stat::(number_of_executed_units|peak_rss_mb))' \
      "$log" | sed 's/^/   /'
  else
    echo "   $target FAILED; the end of $log:"
    tail -n 60 "$log" | sed 's/^/   /'
    failed+=("$target")
  fi
done

if ((${#failed[@]})); then
  echo "fuzzing failed: ${failed[*]}" >&2
  exit 1
fi
echo "fuzzing: every target ran ${seconds} s without a finding"
