#pragma once
// Turns what an archive walker found into the entry report its caller gets:
// the marker, the separators turned into "\", a leading separator dropped,
// and the name held to 255 characters.

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "filebase/archive_reader.h"

namespace arbolet {

enum class Encryption { kPlain, kEncrypted };

class EntryReporter {
 public:
  // `report` must outlive the reporter.
  explicit EntryReporter(const ArchiveReport& report) : report_(report) {}

  // Reports the entry whose path inside the archive is the concatenation of
  // `path_parts` (a directory, a separator and a name, as the format keeps
  // them).
  void Report(Encryption encryption, std::initializer_list<std::string_view> path_parts,
              std::uint32_t time, std::uint32_t size, std::uint32_t packed_size);

  // Reports a name that needs no marker (the "Up" and "Dn" marks around an
  // entry that spans volumes).
  void ReportMark(std::string_view name, std::uint32_t time);

 private:
  const ArchiveReport& report_;
};

}  // namespace arbolet
