#pragma once
// Byte-exact archives of the kinds that no Debian program makes (RAR 1.x and
// 2.x, ZOO, HA, SCh and LM records), of the LZH level-1 directory header
// as DOS archivers write it and of an LZH level-2 header with its name and
// directory headers, each with the entries it must list.

#include <string>
#include <vector>

#include "filebase/archive_reader.h"

namespace arbolet {

struct ArchiveFixture {
  std::string Kind;
  std::string Bytes;
  std::vector<ArchiveEntry> Expected;
};

ArchiveFixture Rar1Fixture();
ArchiveFixture Rar2Fixture();
ArchiveFixture ZooFixture();
ArchiveFixture HaFixture();
ArchiveFixture SchFixture();
ArchiveFixture LmFixture();
ArchiveFixture LzhDirectoryFixture();
ArchiveFixture LzhLevelTwoFixture();
std::vector<ArchiveFixture> AllFixtures();

// A ZIP of one stored entry whose offsets are right when its first byte is
// placed at file offset `at`.
std::string ZipPlacedAt(std::uint64_t at, const std::string& name, const std::string& contents);
// An ARC archive of one stored entry.
std::string ArcOf(const std::string& name, const std::string& contents);

}  // namespace arbolet
