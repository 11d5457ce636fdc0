#include "filebase/archive_kind.h"

#include <algorithm>
#include <string_view>

#include "filebase/self_extractor.h"

namespace arbolet {
namespace {

using namespace std::string_view_literals;

// A self-extracting module may point at another executable header; a few
// hops are plenty for any real program, and each must lead further on.
constexpr int kModuleHops = 4;
// The bytes a signature test looks at behind a program image.
constexpr std::uint64_t kImageEndProbe = 30;
// The executable header bytes the module table looks at.
constexpr std::uint64_t kHeaderProbe = 32;

bool IsLzh(const ByteReader& file, std::uint64_t at) {
  return file.Matches(at + 2, "-lh"sv) && file.Matches(at + 6, "-"sv);
}

bool IsArc(const ByteReader& file, std::uint64_t at) {
  return file.Matches(at, "\x1a"sv) && file.Has(at + 1, 1) && file.U8(at + 1) <= 11;
}

bool IsArj(const ByteReader& file, std::uint64_t at) { return file.Matches(at, "\x60\xea"sv); }

// Tests the signatures in their order at `at`; behind a program image an ARJ
// archive may also begin two bytes later.
std::optional<ArchiveLocation> SignatureAt(const ByteReader& file, std::uint64_t at,
                                           bool arj_may_follow_two_bytes) {
  if (file.Matches(at, "PK\x03\x04"sv)) return ArchiveLocation{ArchiveKind::kZip, at};
  if (IsLzh(file, at)) return ArchiveLocation{ArchiveKind::kLzh, at};
  if (IsArc(file, at)) return ArchiveLocation{ArchiveKind::kArc, at};
  if (IsArj(file, at)) return ArchiveLocation{ArchiveKind::kArj, at};
  if (arj_may_follow_two_bytes && IsArj(file, at + 2))
    return ArchiveLocation{ArchiveKind::kArj, at + 2};
  if (file.Matches(at, "SCh"sv)) return ArchiveLocation{ArchiveKind::kSch, at};
  if (file.Matches(at, "ZOO"sv)) return ArchiveLocation{ArchiveKind::kZoo, at};
  if (file.Matches(at, "LM\x1a"sv)) return ArchiveLocation{ArchiveKind::kLm, at};
  if (file.Matches(at, "HA"sv)) return ArchiveLocation{ArchiveKind::kHa, at};
  if (file.Matches(at, "RE~^"sv)) return ArchiveLocation{ArchiveKind::kRar1, at};
  if (file.Matches(at, "Rar!\x1a\x07\x00"sv)) return ArchiveLocation{ArchiveKind::kRar2, at};
  return std::nullopt;
}

std::string_view HeaderBytes(const ByteReader& file, std::uint64_t at) {
  return file.Bytes(at, std::min(kHeaderProbe, file.Size() - at));
}

}  // namespace

std::optional<ArchiveLocation> DetectArchive(const ByteReader& file) {
  std::uint64_t start = 0;
  for (int hop = 0; hop <= kModuleHops && start < file.Size(); ++hop) {
    if (auto found = SignatureAt(file, start, false)) return found;
    if (!file.Matches(start, "MZ"sv)) return std::nullopt;
    const std::optional<std::uint64_t> image_end = ExecutableImageEnd(file, start);
    if (!image_end) return std::nullopt;
    if (file.Has(*image_end, kImageEndProbe)) {
      if (auto found = SignatureAt(file, *image_end, true)) return found;
    }
    const std::optional<std::uint64_t> next = KnownModuleStart(HeaderBytes(file, start));
    if (!next || *next <= start) return std::nullopt;
    start = *next;
  }
  return std::nullopt;
}

}  // namespace arbolet
