#include "robots/finder_search.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/file_system.h"
#include "shell/path_helpers.h"
#include "text/case_table.h"
#include "text/error.h"

namespace arbolet {

namespace {

// An area with this many matches or more has its directories listed once,
// a stat per file relative to the directory, instead of a lookup by path per
// match (four stats each when the list names a file in other letters than
// the disk): a request that matches the whole base costs a listing of it.
constexpr std::size_t kListingThreshold = 16;

// The files of one directory by folded name.
class DirectoryFiles {
 public:
  explicit DirectoryFiles(const std::string& directory) {
    try {
      for (platform::FileInfo& file : platform::ListDirectory(directory, platform::Entries::kFilesOnly))
        files_[ToUpper(file.Name)].push_back(std::move(file));
    } catch (const IoError&) {
      // A directory that cannot be read holds no file that can be offered.
    }
  }

  // The file of that very name, else the first in byte order of those that
  // differ from it in letter case only: the file a lookup by path finds.
  const platform::FileInfo* Find(const std::string& name) const {
    const auto found = files_.find(ToUpper(name));
    if (found == files_.end()) return nullptr;
    const std::vector<platform::FileInfo>& files = found->second;
    for (const platform::FileInfo& file : files)
      if (file.Name == name) return &file;
    return &*std::min_element(files.begin(), files.end(),
                              [](const auto& a, const auto& b) { return a.Name < b.Name; });
  }

 private:
  std::unordered_map<std::string, std::vector<platform::FileInfo>> files_;
};

// Where the files of one area are looked up: by path for a few matches,
// through listings of its directories for many.
class AreaFiles {
 public:
  AreaFiles(const FileArea& area, std::size_t matches) : area_(area) {
    if (matches < kListingThreshold) return;
    for (const std::string& directory : area.DLPath) listed_.emplace_back(directory);
  }

  // The entry's file in the first directory that holds it.
  std::optional<platform::FileInfo> Locate(const FileEntry& entry) const {
    if (!listed_.empty()) {
      for (const DirectoryFiles& directory : listed_)
        if (const platform::FileInfo* file = directory.Find(entry.FileName)) return *file;
      return std::nullopt;
    }
    for (const std::string& directory : area_.DLPath) {
      // JoinPath keeps only the name part: a name of a list can lead nowhere
      // outside the area's directories.
      std::optional<platform::FileInfo> info = platform::GetFileInfo(JoinPath(directory, entry.FileName));
      if (info && !info->IsDirectory()) return info;
    }
    return std::nullopt;
  }

 private:
  const FileArea& area_;
  std::vector<DirectoryFiles> listed_;
};

std::unique_ptr<FileArea> ResultArea(const FileArea& source) {
  auto area = std::make_unique<FileArea>(source.Name);
  area->DLPath = source.DLPath;
  area->Sorted = TriState::kYes;
  area->AloneCmt = TriState::kNo;
  return area;
}

}  // namespace

void FindFiles(const AreaBase& base, const FinderMatcher& matcher, AreaBase& result) {
  std::vector<const FileEntry*> matches;
  for (const auto& source : base.Areas()) {
    if (source->Virtual) continue;
    matches.clear();
    for (const auto& entry : source->Entries.All())
      if (matcher.Matches(*entry)) matches.push_back(entry.get());
    if (matches.empty()) continue;
    const AreaFiles files(*source, matches.size());
    FileArea* found = nullptr;
    for (const FileEntry* entry : matches) {
      const std::optional<platform::FileInfo> file = files.Locate(*entry);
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
