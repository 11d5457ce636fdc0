#include "filebase/area_lists.h"

#include <unordered_map>
#include <vector>

#include "config/config.h"
#include "filebase/description_list_reader.h"
#include "filebase/description_list_writer.h"
#include "filebase/disk_names.h"
#include "filebase/file_entry_operations.h"
#include "filebase/list_backups.h"
#include "platform/file_system.h"
#include "platform/replacement_file.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/path_helpers.h"
#include "shell/time_helpers.h"
#include "text/case_table.h"
#include "text/error.h"

namespace arbolet {

namespace {

bool Effective(TriState own, bool configured) {
  return own == TriState::kDefault ? configured : own == TriState::kYes;
}

bool SearchesInOrder(const FileArea& area) {
  return EffectiveSorted(area) && !EffectiveUseAloneCmt(area);
}

// The file `name` in `directory` when it is a regular file that is not
// hidden.
std::optional<platform::FileInfo> ListedFile(std::string_view directory, std::string_view name) {
  std::optional<platform::FileInfo> info = platform::GetFileInfo(JoinPath(directory, name));
  if (!info || (info->Attributes & (platform::kDirectory | platform::kHidden | platform::kSystem)))
    return std::nullopt;
  return info;
}

// The listed files of one directory by name, read once for a whole area: a
// lookup per entry would cost several system calls for each name in other
// letters, the listing costs one per file.
class DirectoryFiles {
 public:
  explicit DirectoryFiles(std::string_view directory) {
    try {
      files_ = platform::ListDirectory(directory, platform::Entries::kFilesOnly);
    } catch (const IoError&) {
      // A directory that cannot be read holds none of the files.
    }
    folded_.reserve(files_.size());
    bool shared = false;
    for (const platform::FileInfo& file : files_) {
      if (file.Attributes & (platform::kHidden | platform::kSystem)) continue;
      const auto [slot, added] = folded_.try_emplace(ToUpper(file.Name), Group{&file, 0});
      Group& group = slot->second;
      ++group.Count;
      shared = shared || !added;
      // Of several names equal but for letter case, the smallest in byte
      // order, so the choice does not change from run to run.
      if (file.Name < group.Smallest->Name) group.Smallest = &file;
    }
    if (!shared) return;
    // Only names that share their letters with others need the exact look.
    for (const platform::FileInfo& file : files_) {
      if (file.Attributes & (platform::kHidden | platform::kSystem)) continue;
      if (folded_.find(ToUpper(file.Name))->second.Count > 1) exact_.emplace(file.Name, &file);
    }
  }

  // The file of that name, else the one of that name in other letters.
  const platform::FileInfo* Find(std::string_view name) const {
    const std::string_view part = name.substr(name.rfind('/') + 1);
    const auto group = folded_.find(ToUpper(part));
    if (group == folded_.end()) return nullptr;
    if (group->second.Count > 1)
      if (const auto hit = exact_.find(std::string(part)); hit != exact_.end()) return hit->second;
    return group->second.Smallest;
  }

 private:
  struct Group {
    const platform::FileInfo* Smallest = nullptr;
    std::size_t Count = 0;
  };

  std::vector<platform::FileInfo> files_;
  std::unordered_map<std::string, Group> folded_;
  std::unordered_map<std::string, const platform::FileInfo*> exact_;
};

std::string Found(const std::string& directory, const platform::FileInfo& file, FileEntry& entry) {
  DiskNames names = DiskNamesOf(directory, file.Name, EntryConfig().FileNameApi);
  if (names.LongName.empty())
    entry.LongName.reset();
  else
    entry.LongName = std::move(names.LongName);
  // A file time that a DOS time cannot hold comes as 0, which would mark the
  // entry missing: it is dated now, as the scanner dates it.
  entry.Time = file.Time != 0 ? file.Time : NowFileTime();
  entry.Size = file.Size;
  return JoinPath(directory, file.Name);
}

void LogFault(const FileArea& area, const ListReadFault& fault) {
  const std::string text = FormatText(555, {fault.Line});
  if (Log* log = CurrentLog())
    log->WriteWithSource(text, fault.Line, static_cast<int>(fault.LineNumber), area.FileList, 5);
}

}  // namespace

bool EffectiveSorted(const FileArea& area) { return Effective(area.Sorted, EntryConfig().Sorted); }

bool EffectiveUseAloneCmt(const FileArea& area) {
  return Effective(area.AloneCmt, EntryConfig().UseAloneCmt);
}

void ReadList(FileArea& area) {
  if (area.ListRead) return;
  if (area.FileList.empty()) {
    LogLine(FormatText(801, {area.Name}), 5);
    return;
  }
  if (!platform::FileExists(area.FileList)) {
    area.ListRead = true;
    area.Located = false;
    LogLine(FormatText(802, {area.Name}), 4);
    return;
  }
  // A list that cannot be read stays unread: taken for an empty one, it
  // would be written back empty.
  const std::string contents = platform::ReadWholeFile(area.FileList);
  area.ListRead = true;
  area.Located = false;
  try {
    ReadDescriptionList(contents, area.Entries);
  } catch (const ListQuoteError& error) {
    area.Entries.SetFault(error.Fault());
    // The error's own text names the line, not the list it stands in.
    LogFault(area, error.Fault());
    throw;
  }
  for (const auto& entry : area.Entries.All()) Tidy(*entry);
  SortRuns(area);
}

bool WriteList(FileArea& area) {
  const Config& config = EntryConfig();
  if (!area.ListRead || config.ReadOnly) return false;
  if (area.FileList.empty()) {
    LogLine(FormatText(801, {area.Name}), 5);
    return false;
  }
  // The list holds only the entries before the bad line: written, it would
  // lose the rest of the file.
  if (const auto& fault = area.Entries.Fault()) {
    LogFault(area, *fault);
    return false;
  }

  const std::string text = DescriptionListText(area.Entries);
  // A list that would come out as it is stays untouched: rewritten, it would
  // push a backup out on every run that changed nothing, and after BAK_Level
  // such runs the sysop's own list would be gone.
  if (platform::FileExists(area.FileList) && platform::ReadWholeFile(area.FileList) == text)
    return true;
  platform::ReplacementFile file(area.FileList);
  file.Write(text);
  file.Commit([&] { RotateBackups(file.Path(), config.BAK_Level); });
  return true;
}

FileEntry* FindEntry(const FileArea& area, std::string_view name) {
  return area.Entries.FindFirst(name);
}

FileEntry* FindEntryExactly(const FileArea& area, std::string_view name) {
  return area.Entries.FindExact(name);
}

FileEntry* InsertEntry(FileArea& area, std::unique_ptr<FileEntry> entry,
                       DescriptionList::CaseTwins twins) {
  if (SearchesInOrder(area)) return area.Entries.InsertInOrder(std::move(entry), twins);
  return &area.Entries.Append(std::move(entry));
}

void SortRuns(FileArea& area) {
  if (EffectiveSorted(area)) area.Entries.SortRuns();
}

void DropMissing(FileArea& area) {
  area.Entries.RemoveIf([&](const FileEntry& entry) {
    if (!entry.IsMissing()) return false;
    LogLine(FormatText(803, {entry.FileName, area.Name}), 1);
    return true;
  });
}

void LocateFiles(FileArea& area) {
  if (area.Located) return;
  LogLine(FormatText(804, {area.Name}), 1);
  std::vector<FileEntry*> looking;
  for (const auto& entry : area.Entries.All())
    if (!entry->IsComment()) looking.push_back(entry.get());
  for (const std::string& directory : area.DLPath) {
    if (looking.empty()) break;
    const DirectoryFiles files(directory);
    std::erase_if(looking, [&](FileEntry* entry) {
      const platform::FileInfo* file = files.Find(entry->FileName);
      if (file) Found(directory, *file, *entry);
      return file != nullptr;
    });
  }
  area.Located = true;
}

std::optional<std::string> LocateEntry(const FileArea& area, FileEntry& entry) {
  for (const std::string& directory : area.DLPath)
    if (const std::optional<platform::FileInfo> file = ListedFile(directory, entry.FileName))
      return Found(directory, *file, entry);
  return std::nullopt;
}

std::string FilePath(const FileArea& area, std::string_view name) {
  if (area.DLPath.empty()) throw Error(FormatText(805, {area.Name}));
  return JoinPath(*area.DLPath.begin(), name);
}

}  // namespace arbolet
