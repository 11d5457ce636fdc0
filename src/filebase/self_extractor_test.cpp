// Self-extracting programs: the image end, and the modules whose archive lies
// elsewhere.

#include "filebase/self_extractor.h"

#include <gtest/gtest.h>

#include "filebase/archive_fixtures.h"
#include "filebase/filebase_test_support.h"

namespace arbolet {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view kFamilyBytes4To27 =
    "\x04\x00\x00\x00\x02\x00\x00\x10\xff\xff\xf0\xff\x00\x01\x00\x00\x00\x01\xf0\xff\x1c\x00\x00\x00"sv;
constexpr std::string_view kModule1870Bytes2To27 =
    "\x4d\x01\x04\x00\x00\x00\x02\x00\x6c\x06\xff\xff\xf0\xff\x00\x01\x00\x00\x00\x01\xf0\xff\x1e\x00\x00\x00"sv;
constexpr std::string_view kModule28374Bytes2To27 =
    "\x09\x00\x18\x00\x4f\x00\x23\x00\x5f\x0e\xff\xff\xd3\x01\x80\x00\x68\xcd\x77\x00\xdb\x01\x40\x00\x00\x00"sv;

// A 32-byte executable header: "MZ", `bytes` from offset `at`, and "RJSX" at
// 28 when asked. The RJSX headers here have one page, so that their image
// ends inside the header, where no archive is.
std::string Header(std::size_t at, std::string_view bytes, bool rjsx = false) {
  std::string header(32, '\0');
  header.replace(0, 2, "MZ");
  header.replace(at, bytes.size(), bytes);
  if (rjsx) header.replace(28, 4, "RJSX");
  return header;
}

std::string Word(unsigned value) {
  return {static_cast<char>(value & 0xff), static_cast<char>(value >> 8)};
}

// A program of `header` whose bytes from `start` on are `archive`.
std::string Program(const std::string& header, std::size_t start, const std::string& archive) {
  std::string bytes = header;
  bytes.resize(start, '\0');
  return bytes + archive;
}

TEST(SelfExtractor, KnownModulesGiveTheirArchiveStart) {
  struct Case {
    const char* What;
    std::string Header;
    std::optional<std::uint64_t> Start;
  };
  const Case cases[] = {
      {"family, 99 in the last page", Header(2, Word(99) + std::string(kFamilyBytes4To27)), 1635},
      {"family, 410 in the last page", Header(2, Word(410) + std::string(kFamilyBytes4To27)), 1946},
      {"family, an unknown last page", Header(2, Word(98) + std::string(kFamilyBytes4To27)), {}},
      {"stored module before RJSX", Header(2, kModule1870Bytes2To27), 1870},
      {"RJSX, 10 in the last page", Header(2, Word(10) + Word(1), true), 14858},
      {"RJSX, 490 in the last page", Header(2, Word(490) + Word(1), true), 16876},
      {"RJSX, any other last page", Header(2, Word(7) + Word(1), true), 14810},
      {"stored module after RJSX", Header(2, kModule28374Bytes2To27), 28374},
      {"RJSX wins over a later stored module", Header(2, kModule28374Bytes2To27, true), 14810},
      {"unknown module", Header(2, Word(99)), {}},
      {"header cut before the pattern ends", Header(2, kModule1870Bytes2To27).substr(0, 27), {}},
      {"header cut before RJSX ends", Header(2, Word(10) + Word(1), true).substr(0, 31), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(KnownModuleStart(c.Header), c.Start) << c.What;
}

TEST(SelfExtractor, ImageEndComesFromPagesAndLastPageBytes) {
  struct Case {
    unsigned LastPage, Pages;
    std::optional<std::uint64_t> End;
  };
  const Case cases[] = {
      {0, 1, 512},  // a last-page count of 0 is a full page
      {100, 3, 1124},
      {0, 0, 0},
      {100, 0, {}},   // before the file's start
      {0, 100, {}},   // beyond the file's end
  };
  for (const Case& c : cases) {
    const std::string file = Program("MZ" + Word(c.LastPage) + Word(c.Pages), 2000, "");
    EXPECT_EQ(ExecutableImageEnd(ByteReader(file), 0), c.End) << c.LastPage << " " << c.Pages;
  }
}

TEST(SelfExtractor, ArchiveOfAKnownModuleIsListed) {
  const std::string zip_header = Header(2, kModule1870Bytes2To27);
  const std::string zip = Program(zip_header, 1870, ZipPlacedAt(1870, "FILE_ID.DIZ", "zip"));
  EXPECT_EQ(ListBytes(zip).Entries,
            (std::vector<ArchiveEntry>{{" FILE_ID.DIZ", kFixtureTime, 3, 3}}));

  const std::string arc = ArcOf("FILE_ID.DIZ", "arc");
  const std::vector<std::string> names = {" FILE_ID.DIZ"};
  EXPECT_EQ(ListBytes(Program(Header(2, Word(10) + Word(1), true), 14858, arc)).Names(), names);
  EXPECT_EQ(ListBytes(Program(Header(2, Word(7) + Word(1), true), 14810, arc)).Names(), names);
  EXPECT_EQ(ListBytes(Program(Header(2, kModule28374Bytes2To27), 28374, arc)).Names(), names);
}

TEST(SelfExtractor, TooFewBytesAtTheImageEndSendTheSearchToTheModuleTable) {
  // The family's image ends where its archive starts; an archive of fewer
  // than 30 bytes there is found through the table.
  const std::string header = Header(2, Word(99) + std::string(kFamilyBytes4To27));
  const Listing listing = ListBytes(Program(header, 1635, std::string("\x1a\x00", 2)));
  EXPECT_EQ(listing.End, ArchiveListing::kComplete);
  EXPECT_TRUE(listing.Entries.empty());
  const std::string unknown = Header(2, Word(98) + std::string(kFamilyBytes4To27));
  EXPECT_EQ(ListBytes(Program(unknown, 1634, std::string("\x1a\x00", 2))).End,
            ArchiveListing::kNotAnArchive);
}

TEST(SelfExtractor, ModulesThatPointBackOrAroundEndTheSearch) {
  const std::string header = Header(2, kModule1870Bytes2To27);
  // At 1870 the same module again: the search would stand still.
  EXPECT_EQ(ListBytes(Program(header, 1870, header + std::string(100, '\0'))).End,
            ArchiveListing::kNotAnArchive);
  // A module that leads to one further on is followed.
  const std::string rjsx = Header(2, Word(10) + Word(1), true);
  const std::string chained = Program(header, 1870, Program(rjsx, 14858 - 1870, ArcOf("A", "a")));
  EXPECT_EQ(ListBytes(chained).Names(), std::vector<std::string>{" A"});
}

TEST(SelfExtractor, ProgramWithoutArchiveIsNoArchive) {
  const std::string program = Program("MZ" + Word(0) + Word(2), 1024, "");
  EXPECT_EQ(ListBytes(program).End, ArchiveListing::kNotAnArchive);
  EXPECT_EQ(ListBytes("MZ").End, ArchiveListing::kNotAnArchive);
}

}  // namespace
}  // namespace arbolet
