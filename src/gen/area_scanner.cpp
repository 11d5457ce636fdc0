#include "gen/area_scanner.h"

#include <algorithm>
#include <unordered_map>

#include "config/area_base.h"
#include "config/config.h"
#include "config/file_area.h"
#include "filebase/area_lists.h"
#include "filebase/describe.h"
#include "filebase/disk_names.h"
#include "filebase/description_list_writer.h"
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

bool IsExcluded(const FileArea& area, std::string_view name,
                const std::vector<std::string>& backups) {
  // The area's own list is the program's file whatever its name, like
  // FILES.BBS and the backups.
  const std::string_view list =
      std::string_view(area.FileList).substr(area.FileList.rfind('/') + 1);
  return SameText(name, "FILES.BBS") || (!list.empty() && SameText(name, list)) ||
         MatchesAny(ScanConfig().Exclude, name) ||
         std::any_of(backups.begin(), backups.end(),
                     [&](const std::string& b) { return SameText(b, name); });
}

// What a directory entry contributes to its file entry. Its names are the
// ones FileNameApi chooses (filebase/disk_names.h): where the system gives
// no short aliases (POSIX), the name itself and no long name.
struct DiskFile {
  std::string FileName;
  std::string LongName;  // empty when there is no other name
  std::uint64_t Size = 0;
  std::uint32_t Time = 0;
  bool IsLink = false;
};

DiskFile ReadDiskFile(std::string_view directory, const platform::FileInfo& info) {
  DiskNames names = DiskNamesOf(directory, info.Name, ScanConfig().FileNameApi);
  DiskFile file{std::move(names.FileName), std::move(names.LongName), info.Size, info.Time, info.IsLink};
  if (!IsValidFileTime(file.Time)) {
    LogLine(FormatText(367, {info.Name}), 4);
    LogLine(GetText(368), 2);
    file.Time = NowFileTime();
  }
  return file;
}

// The name a file gets in the list (FileNameApi 0 lists names in capitals).
std::string ListedName(std::string_view name) {
  return ScanConfig().FileNameApi == 0 ? ToUpper(name) : std::string(name);
}

// The files of one directory whose names differ only in letter case: two
// files on this system, which the list must keep apart.
class CaseTwins {
 public:
  explicit CaseTwins(const std::vector<platform::FileInfo>& files) {
    std::unordered_map<std::string, std::vector<std::string>> groups;
    for (const platform::FileInfo& file : files) groups[ToUpper(file.Name)].push_back(file.Name);
    for (auto& [key, names] : groups) {
      if (names.size() < 2) continue;
      std::sort(names.begin(), names.end());
      twins_.emplace(key, std::move(names));
    }
  }

  // The names that differ from `name` only in letter case, `name` among
  // them in byte order; null when there are none.
  const std::vector<std::string>* Of(std::string_view name) const {
    if (twins_.empty()) return nullptr;
    const auto found = twins_.find(ToUpper(name));
    return found == twins_.end() ? nullptr : &found->second;
  }

 private:
  std::unordered_map<std::string, std::vector<std::string>> twins_;
};

// What the scan of one directory knows beside each file.
struct ScanPlace {
  std::vector<std::string> Backups;  // names of the list's backups
  std::int64_t ListWritten;          // when the list was last written; 0: never
  CaseTwins Twins;
  const AreaDirectories& Areas;
};

void RefreshEntry(FileArea& area, std::string_view directory, FileEntry& entry, const DiskFile& file,
                  std::int64_t list_written) {
  const Config& config = ScanConfig();
  entry.Time = file.Time;
  entry.Size = file.Size;
  if (file.LongName.empty()) {
    entry.LongName.reset();
  } else {
    entry.LongName = file.LongName;
  }
  if (config.Force || (config.Update && HasNoDescription(entry))) {
    LogLine(FormatText(369, {file.FileName}), 1);
    DescribeFound(directory, file.FileName, entry);
  }
  // An area never scanned (new, or taken over from another program) knows of
  // no replacement; and a file dated in the future is not replaced on every
  // run until that date comes: it counts once its date has passed. A file
  // older than the list itself was there when the list was written: a file
  // tossed in since the last scan, whose entry the tosser wrote, keeps the
  // description it came with.
  const std::int64_t seconds = FileTimeToSeconds(file.Time);
  if (area.LastScan != 0 && seconds > area.LastScan && seconds > list_written && seconds <= NowSeconds()) {
    LogLine(FormatText(370, {file.FileName}), 1);
    if (!config.KeepOldCmt) DescribeFound(directory, file.FileName, entry);
    LoadAnnounceStore().Forget(area, entry);
  }
}

void AddNewFile(FileArea& area, std::string_view directory, const DiskFile& file,
                DescriptionList::CaseTwins twins) {
  LogLine(FormatText(371, {file.FileName}), 1);
  std::unique_ptr<FileEntry> created = NewEntry(file.FileName);
  if (!file.LongName.empty()) created->LongName = file.LongName;
  created->Time = file.Time;
  created->Size = file.Size;
  if (ScanConfig().TouchNew) {
    created->Time = NowFileTime();
    // A link's target belongs to wherever it lies (another area, maybe):
    // its date is not the scan's to change.
    const std::string path = JoinPath(directory, file.FileName);
    if (!file.IsLink && !SetFileTime(path, created->Time)) LogLine(FormatText(372, {path}), 4);
  }
  FileEntry* entry = InsertEntry(area, std::move(created), twins);
  if (entry) DescribeFound(directory, file.FileName, *entry);
}

// Whether the link `name` in `directory` leads to a file of an area.
bool LinkLeadsIntoTheAreas(std::string_view directory, std::string_view name,
                           const AreaDirectories& areas) {
  const std::optional<std::string> target = platform::ResolveLinks(JoinPath(directory, name));
  return target && areas.Holds(*target);
}

// The entry that a file with case twins takes: the one of its very name;
// else one listed in other letters, unless a twin has that very name or a
// twin before it in byte order has no entry of its own either (it takes it).
FileEntry* TwinsEntry(const FileArea& area, const std::string& name,
                      const std::vector<std::string>& twins) {
  if (FileEntry* exact = FindEntryExactly(area, ListedName(name))) return exact;
  FileEntry* other = FindEntry(area, name);
  if (!other) return nullptr;
  for (const std::string& twin : twins) {
    if (ListedName(twin) == other->FileName) return nullptr;
    if (twin == name) break;
    if (!FindEntryExactly(area, ListedName(twin))) return nullptr;
  }
  return other;
}

void ScanFile(FileArea& area, std::string_view directory, const platform::FileInfo& info,
              const ScanPlace& place) {
  const DiskFile file = ReadDiskFile(directory, info);
  if (IsExcluded(area, file.FileName, place.Backups)) return;
  if (!ListCanHoldName(file.FileName)) {
    LogLine(FormatText(1360,
                   {ShownName(file.FileName)}),
            4);
    return;
  }
  if (file.IsLink && !LinkLeadsIntoTheAreas(directory, file.FileName, place.Areas)) {
    LogLine(FormatText(1361,
                   {JoinPath(directory, file.FileName)}),
            4);
    return;
  }
  const std::vector<std::string>* twins = place.Twins.Of(file.FileName);
  if (twins && ScanConfig().FileNameApi == 0) {
    // Listed in capitals, the twins would all bear one name: the file of that
    // very name is listed (else the first in byte order), the others not.
    const auto own = std::find(twins->begin(), twins->end(), ToUpper(file.FileName));
    const std::string& listed = own != twins->end() ? *own : twins->front();
    if (file.FileName != listed) {
      LogLine(FormatText(1362,
                     {JoinPath(directory, file.FileName), listed}),
              4);
      return;
    }
    twins = nullptr;
  }
  FileEntry* entry = twins ? TwinsEntry(area, file.FileName, *twins)
                           : FindEntryExactly(area, ListedName(file.FileName));
  if (!entry && !twins) entry = FindEntry(area, file.FileName);
  if (twins && file.FileName != twins->front())
    LogLine(
        FormatText(1363,
               {twins->front(), JoinPath(directory, file.FileName)}),
        4);
  if (entry) {
    RefreshEntry(area, directory, *entry, file, place.ListWritten);
  } else if (EffectiveScan(area)) {
    AddNewFile(area, directory, file,
               twins ? DescriptionList::CaseTwins::kAllowed : DescriptionList::CaseTwins::kRefused);
  }
}

}  // namespace

void ScanDirectory(std::string_view directory, FileArea& area, const AreaDirectories& areas) {
  std::vector<std::string> skipped;
  std::vector<std::string> links;
  const std::vector<platform::FileInfo> files =
      platform::ListDirectory(directory, platform::Entries::kFilesOnly, &skipped, &links);
  for (const std::string& name : skipped)
    LogLine(FormatText(1364, {name}), 4);
  for (const std::string& name : links)
    LogLine(FormatText(1365, {JoinPath(directory, name)}), 4);
  const std::optional<platform::FileInfo> list = platform::GetFileInfo(area.FileList);
  const ScanPlace place{ListBackupNames(area), list ? FileTimeToSeconds(list->Time) : 0, CaseTwins(files), areas};
  for (const platform::FileInfo& info : files) {
    if (info.Attributes & (platform::kHidden | platform::kSystem)) continue;
    try {
      ScanFile(area, directory, info, place);
    } catch (const Abort&) {
      throw;
    } catch (const Error& e) {
      LogLine(e.Text(), 5);
    }
  }
}

std::optional<std::int64_t> ScanArea(FileArea& area, const AreaDirectories& areas) {
  LogLine("[" + area.Name + "]", 1);
  if (!area.ListRead) {
    LogLine(GetText(376), 5);
    return std::nullopt;
  }
  const std::size_t before = area.Entries.Size();
  for (const std::string& directory : area.DLPath) ScanDirectory(directory, area, areas);
  const std::int64_t scanned = NowSeconds();
  if (area.Entries.Size() > before) {
    for (const auto& entry : area.Entries.All()) Tidy(*entry);
    SortRuns(area);
  }
  return scanned;
}

}  // namespace arbolet
