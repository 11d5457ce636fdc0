// Fuzzes the archive directory reader with arbitrary files. Whatever the
// bytes say, the reader must stay inside them (the sanitizers watch), end
// every walk (the fuzzer's timeout watches), report names of at most 255
// characters, and report no more entries than the bytes can hold: every
// entry takes bytes of its own, and an ARJ entry adds at most its two volume
// marks.
//
// Build and run (from the repository root):
//   mkdir -p build-fuzz && clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Isrc -DARBOLET_DATA_DIR='""' fuzz/archive_reader_fuzz.cpp src/filebase/{byte_reader,entry_reporter,archive_kind,self_extractor,archive_zip,archive_lzh,archive_arc,archive_arj,archive_sch,archive_zoo,archive_lm,archive_ha,archive_rar,archive_reader}.cpp src/shell/{case_table,format,time_helpers}.cpp src/platform/{clock,code_page,directory_cache,environment,file_system,mapped_file,replacement_file,system_path,temporary_file}.cpp -o build-fuzz/archive_reader_fuzz
//   build-fuzz/archive_reader_fuzz -dict=fuzz/archive_reader.dict -max_total_time=600 build-fuzz/archive_corpus
//
// Seeds: any archives at hand (zip, arj, lha, arc, self-extractors); the
// dictionary holds the signatures of the other kinds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "filebase/archive_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::size_t entries = 0;
  arbolet::ListArchiveBytes(bytes, [&](const arbolet::ArchiveEntry& entry) {
    if (entry.Name.size() > 255) std::abort();
    if (++entries > 3 * size) std::abort();
  });
  return 0;
}
