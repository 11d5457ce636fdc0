#!/bin/sh
# Builds the whole-script fuzz target with clang's libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer into build-fuzz-script, with a program
# directory (build-fuzz-script/home) holding the catalogue and two include
# files, and a seed corpus of the default scripts. Run from anywhere:
#   fuzz/build_script_file_fuzz.sh
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=$ROOT/build-fuzz-script
mkdir -p "$OUT/obj" "$OUT/home" "$OUT/corpus"

FLAGS="-std=c++20 -g -O1 -fsanitize=address,undefined -fno-sanitize-recover=undefined -I$ROOT/src"
export FLAGS ROOT OUT
# Every library source the runtime reaches (the shell, the platform layer,
# the configuration, the file base, the message layer, the translator and
# the runtime), without tests, fixtures and programs.
SOURCES=$(ls "$ROOT"/src/shell/*.cpp "$ROOT"/src/platform/*.cpp "$ROOT"/src/config/*.cpp \
  "$ROOT"/src/filebase/*.cpp "$ROOT"/src/ftn/*.cpp "$ROOT"/src/script/*.cpp |
  grep -v -e '_test\.cpp$' -e 'test_support' -e 'test_directory' -e 'fixtures' -e '/main\.cpp$' \
    -e 'heap_counter' -e '_tool\.cpp$' -e '/application\.cpp$' -e '/batch_' -e '/program_run\.cpp$' \
    -e '/busy_flag\.cpp$' -e '/script/list_' -e '/shell/command_line\.cpp$' -e '/gen_run\.cpp$' -e '/area_scanner\.cpp$')
object_of() { echo "$OUT/obj/$(echo "$1" | sed "s|$ROOT/src/||; s|/|_|g; s|\.cpp$|.o|")"; }
# Compiled eight at a time; a source newer than its object is compiled again.
for source in $SOURCES; do
  object=$(object_of "$source")
  if [ ! -f "$object" ] || [ "$source" -nt "$object" ]; then echo "$source $object"; fi
done | xargs -r -n 2 -P 8 sh -c 'clang++ $FLAGS -fsanitize=fuzzer-no-link -DARBOLET_DATA_DIR=\"/usr/local/share/arbolet\" -c "$0" -o "$1"'
OBJECTS=
for source in $SOURCES; do OBJECTS="$OBJECTS $(object_of "$source")"; done
clang++ $FLAGS -fsanitize=fuzzer "$ROOT/fuzz/script_file_fuzz.cpp" $OBJECTS -larchive -lz -o "$OUT/script_file_fuzz"

iconv -f UTF-8 -t CP866 -o "$OUT/home/arbolet.Res" "$ROOT/resources/arbolet.res.txt"
printf "'included'\n\n//Integer inc\n" >"$OUT/home/a.inc"
printf "//Include 'self.inc'\n" >"$OUT/home/self.inc"
for script in "$ROOT"/dist/*.Scr; do iconv -f UTF-8 -t CP866 -o "$OUT/corpus/$(basename "$script")" "$script"; done
echo "built $OUT/script_file_fuzz; run it with ARBOLET_HOME=$OUT/home"
