#include "gen/area_scanner.h"

#include <algorithm>

#include "config/area_base.h"
#include "config/config.h"
#include "config/file_area.h"
#include "filebase/area_lists.h"
#include "filebase/describe.h"
#include "filebase/file_entry_operations.h"
#include "filebase/list_backups.h"
#include "platform/file_system.h"
#include "robots/announce_store.h"
#include "robots/announce_store_slot.h"
#include "shell/catalogue.h"
#include "shell/file_helpers.h"
#include "shell/log.h"
#include "shell/path_helpers.h"
#include "shell/time_helpers.h"
#include "text/case_table.h"
#include "text/cp866_literal.h"
#include "text/error.h"

namespace arbolet {

namespace {

const Config& ScanConfig() { return *CurrentConfig(); }

bool EffectiveScan(const FileArea& area) {
  switch (area.Scan) {
    case TriState::kYes: return true;
    case TriState::kNo: return false;
    default: return ScanConfig().ScanNewFiles;
  }
}

// A packed DOS time whose fields form a real date and time of day.
bool IsValidFileTime(std::uint32_t time) {
  const unsigned second = (time & 0x1F) * 2, minute = (time >> 5) & 0x3F, hour = (time >> 11) & 0x1F;
  const unsigned day = (time >> 16) & 0x1F, month = (time >> 21) & 0x0F;
  if (second > 59 || minute > 59 || hour > 23 || month < 1 || month > 12 || day < 1) return false;
  static constexpr unsigned kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (day > kDays[month - 1]) return false;
  const unsigned year = 1980 + (time >> 25);
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return !(month == 2 && day == 29 && !leap);
}

// The names of the numbered backups of the area's own description list
// (FILES.BA1 ...): the program's files, not the area's, so they are never
// listed, let alone announced.
std::vector<std::string> ListBackupNames(const FileArea& area) {
  std::vector<std::string> names;
  if (area.FileList.empty()) return names;
  for (int level = 1; level <= 9; ++level) {
    const std::string backup = BackupPath(area.FileList, level);
    names.push_back(backup.substr(backup.rfind('/') + 1));
  }
  return names;
}

bool IsExcluded(std::string_view name, const std::vector<std::string>& backups) {
  return SameText(name, "FILES.BBS") || MatchesAny(ScanConfig().Exclude, name) ||
         std::any_of(backups.begin(), backups.end(), [&](const std::string& b) { return SameText(b, name); });
}

// What a directory entry contributes to its file entry. There are no short
// aliases here, so every FileNameApi gives the name itself and no long name.
struct DiskFile {
  std::string FileName;
  std::uint64_t Size = 0;
  std::uint32_t Time = 0;
};

DiskFile ReadDiskFile(const platform::FileInfo& info) {
  DiskFile file{info.Name, info.Size, info.Time};
  if (!IsValidFileTime(file.Time)) {
    LogLine(FormatText(367, {info.Name}), 4);
    LogLine(GetText(368), 2);
    file.Time = NowFileTime();
  }
  return file;
}

void RefreshEntry(FileArea& area, std::string_view directory, FileEntry& entry, const DiskFile& file) {
  const Config& config = ScanConfig();
  entry.Time = file.Time;
  entry.Size = file.Size;
  entry.LongName.reset();
  if (config.Force || (config.Update && HasNoDescription(entry))) {
    LogLine(FormatText(369, {file.FileName}), 1);
    DescribeFound(directory, file.FileName, entry);
  }
  if (FileTimeToSeconds(file.Time) > area.LastScan) {
    LogLine(FormatText(370, {file.FileName}), 1);
    if (!config.KeepOldCmt) DescribeFound(directory, file.FileName, entry);
    LoadAnnounceStore().Forget(area, entry);
  }
}

void AddNewFile(FileArea& area, std::string_view directory, const DiskFile& file) {
  LogLine(FormatText(371, {file.FileName}), 1);
  std::unique_ptr<FileEntry> created = NewEntry(file.FileName);
  created->Time = file.Time;
  created->Size = file.Size;
  if (ScanConfig().TouchNew) {
    created->Time = NowFileTime();
    const std::string path = JoinPath(directory, file.FileName);
    if (!SetFileTime(path, created->Time)) LogLine(FormatText(372, {path}), 4);
  }
  FileEntry* entry = InsertEntry(area, std::move(created));
  if (entry) DescribeFound(directory, file.FileName, *entry);
}

void ScanFile(FileArea& area, std::string_view directory, const platform::FileInfo& info,
              const std::vector<std::string>& backups) {
  const DiskFile file = ReadDiskFile(info);
  if (IsExcluded(file.FileName, backups)) return;
  if (FileEntry* entry = FindEntry(area, file.FileName)) {
    RefreshEntry(area, directory, *entry, file);
  } else if (EffectiveScan(area)) {
    AddNewFile(area, directory, file);
  }
}

}  // namespace

void ScanDirectory(std::string_view directory, FileArea& area) {
  std::vector<std::string> skipped;
  const std::vector<platform::FileInfo> files =
      platform::ListDirectory(directory, platform::Entries::kFilesOnly, &skipped);
  const std::vector<std::string> backups = ListBackupNames(area);
  for (const std::string& name : skipped)
    LogLine(Format("Имя файла не представимо в CP866, файл пропущен: %s"_oem, {name}), 4);
  for (const platform::FileInfo& info : files) {
    if (info.Attributes & (platform::kHidden | platform::kSystem)) continue;
    try {
      ScanFile(area, directory, info, backups);
    } catch (const Abort&) {
      throw;
    } catch (const Error& e) {
      LogLine(e.Text(), 5);
    }
  }
}

void ScanArea(AreaBase& base, FileArea& area) {
  LogLine("[" + area.Name + "]", 1);
  if (!area.ListRead) {
    LogLine(GetText(376), 5);
    return;
  }
  const std::size_t before = area.Entries.Size();
  for (const std::string& directory : area.DLPath) ScanDirectory(directory, area);
  area.LastScan = NowSeconds();
  base.Modified = true;
  if (area.Entries.Size() > before) {
    for (const auto& entry : area.Entries.All()) Tidy(*entry);
    SortRuns(area);
  }
}

}  // namespace arbolet
