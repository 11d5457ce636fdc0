/*
 * Maps a file, works out which archive format it holds and hands its bytes to the walker for that
 * format. ListArchive adds only the mapping, which has to stay alive until the walk is over;
 * ListArchiveBytes does detection, dispatch and the turning of MalformedData into a result.
 * Reports made before a fault are not taken back.
 */
#include "filebase/archive_reader.h"

#include "filebase/archive_kind.h"
#include "filebase/archive_walkers.h"
#include "filebase/byte_reader.h"
#include "filebase/entry_reporter.h"
#include "platform/mapped_file.h"

namespace arbolet {
namespace {

using Walker = void (*)(const ByteReader&, std::uint64_t, EntryReporter&);

// The switch has no default, so compilers can warn of a kind without a case. The caller invokes
// the result without a null check, so a new kind needs its walker here.
Walker WalkerOf(ArchiveKind kind) {
  switch (kind) {
    case ArchiveKind::kZip: return WalkZip;
    case ArchiveKind::kLzh: return WalkLzh;
    case ArchiveKind::kArc: return WalkArc;
    case ArchiveKind::kArj: return WalkArj;
    case ArchiveKind::kSch: return WalkSch;
    case ArchiveKind::kZoo: return WalkZoo;
    case ArchiveKind::kLm: return WalkLm;
    case ArchiveKind::kHa: return WalkHa;
    case ArchiveKind::kRar1: return WalkRar1;
    case ArchiveKind::kRar2: return WalkRar2;
  }
  return nullptr;
}

}  // namespace

ArchiveListing ListArchiveBytes(std::string_view bytes, const ArchiveReport& report) {
  const ByteReader file(bytes);
  EntryReporter reporter(report);
  try {
    const std::optional<ArchiveLocation> location = DetectArchive(file);
    if (!location) return ArchiveListing::kNotAnArchive;
    WalkerOf(location->Kind)(file, location->Start, reporter);
  } catch (const MalformedData&) {
    // The entries before the fault are all a broken directory can give.
    return ArchiveListing::kMalformed;
  }
  return ArchiveListing::kComplete;
}

ArchiveListing ListArchive(std::string_view path, const ArchiveReport& report) {
  platform::MappedFile file;
  if (file.Open(path) != platform::MappedFile::Failure::kNone) return ArchiveListing::kNotAnArchive;
  return ListArchiveBytes(file.View(), report);
}

}  // namespace arbolet
