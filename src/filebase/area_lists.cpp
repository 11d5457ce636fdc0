#include "filebase/area_lists.h"

#include "config/config.h"
#include "filebase/description_list_reader.h"
#include "filebase/description_list_writer.h"
#include "filebase/disk_names.h"
#include "filebase/file_entry_operations.h"
#include "filebase/list_backups.h"
#include "platform/file_system.h"
#include "platform/replacement_file.h"
#include "shell/catalogue.h"
#include "shell/error.h"
#include "shell/log.h"
#include "shell/path_helpers.h"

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

void LogAgainAndKeep(const FileArea& area, const ListReadFault& fault) {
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
  area.ListRead = true;
  area.Located = false;
  if (!platform::FileExists(area.FileList)) {
    LogLine(FormatText(802, {area.Name}), 4);
    return;
  }
  const std::string contents = platform::ReadWholeFile(area.FileList);
  try {
    ReadDescriptionList(contents, area.Entries);
  } catch (const ListQuoteError& error) {
    area.Entries.SetFault(error.Fault());
    throw;
  }
  for (const auto& entry : area.Entries.All()) Tidy(*entry);
  SortRuns(area);
}

void WriteList(FileArea& area) {
  const Config& config = EntryConfig();
  if (!area.ListRead || config.ReadOnly) return;
  if (area.FileList.empty()) {
    LogLine(FormatText(801, {area.Name}), 5);
    return;
  }
  if (const auto& fault = area.Entries.Fault()) return LogAgainAndKeep(area, *fault);

  platform::ReplacementFile file(area.FileList);
  file.Write(DescriptionListText(area.Entries));
  file.Commit([&] { RotateBackups(file.Path(), config.BAK_Level); });
}

FileEntry* FindEntry(const FileArea& area, std::string_view name) {
  return SearchesInOrder(area) ? area.Entries.FindInOrder(name) : area.Entries.FindFirst(name);
}

FileEntry* InsertEntry(FileArea& area, std::unique_ptr<FileEntry> entry) {
  if (SearchesInOrder(area)) return area.Entries.InsertInOrder(std::move(entry));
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
  for (const auto& entry : area.Entries.All())
    if (!entry->IsComment()) LocateEntry(area, *entry);
  area.Located = true;
}

std::optional<std::string> LocateEntry(const FileArea& area, FileEntry& entry) {
  const std::uint8_t file_name_api = EntryConfig().FileNameApi;
  for (const std::string& directory : area.DLPath) {
    const std::optional<platform::FileInfo> info = ListedFile(directory, entry.FileName);
    if (!info) continue;
    DiskNames names = DiskNamesOf(directory, info->Name, file_name_api);
    if (names.LongName.empty())
      entry.LongName.reset();
    else
      entry.LongName = std::move(names.LongName);
    entry.Time = info->Time;
    entry.Size = info->Size;
    return JoinPath(directory, info->Name);
  }
  return std::nullopt;
}

std::string FilePath(const FileArea& area, std::string_view name) {
  if (area.DLPath.empty()) throw Error(FormatText(805, {area.Name}));
  return JoinPath(*area.DLPath.begin(), name);
}

}  // namespace arbolet
