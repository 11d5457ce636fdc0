// Fuzzes the archive directory reader with arbitrary files. Whatever the
// bytes say, the reader must stay inside them (the sanitizers watch), end
// every walk (the fuzzer's timeout watches), report names of at most 255
// characters, and report no more entries than the bytes can hold: every
// entry takes bytes of its own, and an ARJ entry adds at most its two volume
// marks.
//
// The seeds are small archives made by the archivers themselves (zip, arj,
// lha, arc); the dictionary holds the signatures of the other kinds.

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
