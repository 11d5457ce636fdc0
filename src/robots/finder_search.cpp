#include "robots/finder_search.h"

#include <memory>
#include <optional>

#include "platform/file_system.h"
#include "shell/path_helpers.h"

namespace arbolet {

namespace {

// The entry's file in the first directory that holds it.
std::optional<platform::FileInfo> LocateFile(const FileArea& area, const FileEntry& entry) {
  for (const std::string& directory : area.DLPath) {
    // JoinPath keeps only the name part: a name of a list can lead nowhere
    // outside the area's directories.
    std::optional<platform::FileInfo> info = platform::GetFileInfo(JoinPath(directory, entry.FileName));
    if (info && !info->IsDirectory()) return info;
  }
  return std::nullopt;
}

std::unique_ptr<FileArea> ResultArea(const FileArea& source) {
  auto area = std::make_unique<FileArea>(source.Name);
  area->DLPath = source.DLPath;
  area->Sorted = TriState::kYes;
  area->AloneCmt = TriState::kNo;
  return area;
}

}  // namespace

void FindFiles(const AreaBase& base, const FinderMatcher& matcher, AreaBase& result) {
  for (const auto& source : base.Areas()) {
    if (source->Virtual) continue;
    FileArea* found = nullptr;
    for (const auto& entry : source->Entries.All()) {
      if (!matcher.Matches(*entry)) continue;
      const std::optional<platform::FileInfo> file = LocateFile(*source, *entry);
      if (!file) continue;
      auto copy = std::make_unique<FileEntry>(*entry);
      copy->Size = file->Size;
      copy->Time = file->Time;
      // This system gives files no second name.
      copy->LongName.reset();
      if (!found) found = &result.AddArea(ResultArea(*source));
      found->Entries.Append(std::move(copy));
    }
  }
}

}  // namespace arbolet
