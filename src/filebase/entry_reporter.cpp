#include "filebase/entry_reporter.h"

#include <algorithm>
#include <string>

namespace arbolet {
namespace {

constexpr std::size_t kNameLimit = 255;
// The marker and a leading separator may both go, so two more characters are
// gathered than a name may keep.
constexpr std::size_t kGatherLimit = kNameLimit + 2;

void Normalize(std::string& name) {
  std::replace(name.begin(), name.end(), '/', '\\');
  if (name.size() >= 2 && name[1] == '\\') name.erase(0, 2);
  if (name.size() > kNameLimit) name.resize(kNameLimit);
}

}  // namespace

void EntryReporter::Report(Encryption encryption,
                           std::initializer_list<std::string_view> path_parts, std::uint32_t time,
                           std::uint32_t size, std::uint32_t packed_size) {
  ArchiveEntry entry;
  entry.Name.reserve(kGatherLimit);
  entry.Name.push_back(encryption == Encryption::kEncrypted ? '*' : ' ');
  // Paths built from nested directories can be longer than any name kept;
  // copying only what can survive keeps a hostile archive from making each
  // report cost the length of its path.
  for (std::string_view part : path_parts) {
    const std::size_t room = kGatherLimit - entry.Name.size();
    entry.Name.append(part.substr(0, room));
    if (entry.Name.size() == kGatherLimit) break;
  }
  Normalize(entry.Name);
  entry.Time = time;
  entry.Size = size;
  entry.PackedSize = packed_size;
  report_(entry);
}

void EntryReporter::ReportMark(std::string_view name, std::uint32_t time) {
  ArchiveEntry entry;
  entry.Name = name;
  entry.Time = time;
  report_(entry);
}

}  // namespace arbolet
