/*
 * Finds where an archive may begin behind a DOS program in two independent ways. One computes the
 * end of the program image from the page words of the header and checks it against the file size;
 * the other compares header bytes with constant tables, where the first match in a fixed order
 * decides. No state is kept between calls.
 */
#include "filebase/self_extractor.h"

#include <cstddef>
#include <iterator>
#include <string_view>

namespace arbolet {
namespace {

using namespace std::string_view_literals;

constexpr std::int64_t kPage = 512;

struct WordStart {
  std::uint16_t Word;  // the executable header's word at offset 2
  std::uint64_t Start;
};

// A module family told apart by header bytes 4 to 27; the last-page word
// gives the archive start.
constexpr std::string_view kFamilyPattern =
    "\x04\x00\x00\x00\x02\x00\x00\x10\xff\xff\xf0\xff\x00\x01\x00\x00\x00\x01\xf0\xff\x1c\x00\x00\x00"sv;
// The sv suffix keeps the zero bytes inside the pattern; read as a C string it would stop after
// its first byte.
static_assert(kFamilyPattern.size() == 24);
// The pattern fixes the page count at 4, so these starts equal the image end: word 99 gives 4 *
// 512 - 512 + 99 = 1635.
constexpr WordStart kFamilyStarts[] = {
    {99, 1635}, {100, 1636}, {101, 1637}, {408, 1944}, {409, 1945}, {410, 1946},
};

// Modules told apart by header bytes 2 to 27, each with a fixed start.
struct StoredModule {
  std::string_view Pattern;  // 26 bytes
  std::uint64_t Start;
};
constexpr StoredModule kModulesBeforeRjsx[] = {
    {"\x4d\x01\x04\x00\x00\x00\x02\x00\x6c\x06\xff\xff\xf0\xff\x00\x01\x00\x00\x00\x01\xf0\xff\x1e\x00\x00\x00"sv,
     1870},
};
constexpr StoredModule kModulesAfterRjsx[] = {
    {"\x09\x00\x18\x00\x4f\x00\x23\x00\x5f\x0e\xff\xff\xd3\x01\x80\x00\x68\xcd\x77\x00\xdb\x01\x40\x00\x00\x00"sv,
     28374},
};

static_assert(kModulesBeforeRjsx[0].Pattern.size() == 26 && kModulesAfterRjsx[0].Pattern.size() == 26);

// Modules that sign their header "RJSX" at offset 28; the last-page word
// gives the archive start, with one start for every other value.
constexpr WordStart kRjsxStarts[] = {
    {10, 14858},  {61, 16959},  {128, 17026}, {145, 5779}, {193, 5313},
    {209, 5329},  {240, 15090}, {256, 15106}, {257, 5377}, {273, 5393},
    {353, 5473},  {442, 14778}, {490, 16876},
};
constexpr std::uint64_t kRjsxOtherStart = 14810;

std::optional<std::uint64_t> StartForWord(const WordStart* table, std::size_t count,
                                          std::uint16_t word) {
  for (std::size_t i = 0; i < count; ++i)
    if (table[i].Word == word) return table[i].Start;
  return std::nullopt;
}

bool HasAt(std::string_view header, std::size_t at, std::string_view pattern) {
  // The size test comes first because substr throws when `at` is beyond the end; a cut header
  // simply does not match.
  return header.size() >= at + pattern.size() && header.substr(at, pattern.size()) == pattern;
}

std::optional<std::uint64_t> StoredModuleStart(std::string_view header, const StoredModule* modules,
                                               std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (HasAt(header, 2, modules[i].Pattern)) return modules[i].Start;
  return std::nullopt;
}

}  // namespace

std::optional<std::uint64_t> ExecutableImageEnd(const ByteReader& file, std::uint64_t header) {
  if (!file.Has(header, 6)) return std::nullopt;
  const std::int64_t last_page = file.U16(header + 2);
  const std::int64_t pages = file.U16(header + 4);
  // Signed, so that 0 pages with 100 bytes give -412, refused below, and do not wrap; 3 pages with
  // 100 bytes give 1124.
  const std::int64_t end = pages * kPage - kPage + (last_page == 0 ? kPage : last_page);
  if (end < 0 || static_cast<std::uint64_t>(end) > file.Size()) return std::nullopt;
  return static_cast<std::uint64_t>(end);
}

std::optional<std::uint64_t> KnownModuleStart(std::string_view header) {
  if (header.size() < 4) return std::nullopt;
  const ByteReader bytes(header);
  const std::uint16_t last_page = bytes.U16(2);
  if (HasAt(header, 4, kFamilyPattern)) {
    // An unlisted word, such as 98, falls through to the later checks instead of ending the
    // lookup.
    if (auto start = StartForWord(kFamilyStarts, std::size(kFamilyStarts), last_page)) return start;
  }
  if (auto start = StoredModuleStart(header, kModulesBeforeRjsx, std::size(kModulesBeforeRjsx)))
    return start;
  if (HasAt(header, 28, "RJSX"sv)) {
    // Never empty, so a signed header does not reach the last table even if it fits there: its
    // word 9 gives 14810.
    return StartForWord(kRjsxStarts, std::size(kRjsxStarts), last_page).value_or(kRjsxOtherStart);
  }
  return StoredModuleStart(header, kModulesAfterRjsx, std::size(kModulesAfterRjsx));
}

}  // namespace arbolet
