/*
 * Writes lists through ListFile and reshapes the area model for them. One step adds an area with
 * copies of the most downloaded entries, the other strips the model down to recent files; both
 * change the AreaBase they are given and return statistics counted after the change. The lists are
 * committed by Close as the last step, so an exception while the lines are written leaves before
 * the commit.
 */
#include "script/list_generation.h"

#include <algorithm>
#include <vector>

#include "config/area_base.h"
#include "config/config.h"
#include "config/file_area.h"
#include "filebase/area_pruning.h"
#include "filebase/file_entry_operations.h"
#include "platform/clock.h"
#include "script/list_file.h"
#include "script/list_trailer.h"
#include "shell/catalogue.h"
#include "shell/date_text.h"
#include "shell/path_helpers.h"
#include "shell/time_helpers.h"
#include "shell/user_interface.h"
#include "shell/version.h"

namespace arbolet {

namespace {

// The pointer is not checked: a current configuration must be set before MakeBestArea or
// SelectNewFiles runs.
const Config& ListConfig() { return *CurrentConfig(); }

// The entries of the highest download counters, highest first; among equal
// counters the one met later goes first, and at the cut the later ones stay.
std::vector<const FileEntry*> CollectBestEntries(const AreaBase& base, int best_count) {
  std::vector<const FileEntry*> best;
  if (best_count <= 0) return best;
  // Starting at 1 keeps out entries that were never downloaded, even when the list is not full.
  std::int32_t threshold = 1;
  for (const auto& area : base.Areas()) {
    if (area->Virtual) continue;
    for (const auto& entry : area->Entries.All()) {
      if (entry->DLC < threshold) continue;
      // Stopping at the first counter that is not higher puts a newcomer before its equals. With
      // room for two and counters 5, 9, 5, the second 5 goes in before the first, which is then
      // cut.
      const auto at = std::find_if(best.begin(), best.end(),
                                   [&](const FileEntry* e) { return e->DLC <= entry->DLC; });
      best.insert(at, entry.get());
      if (best.size() > static_cast<std::size_t>(best_count)) {
        best.pop_back();
        // Raised only after a cut, when the list is known to be full. Entries equal to the last
        // one still pass the test above and push it out.
        threshold = best.back()->DLC;
      }
    }
  }
  return best;
}

bool IsOld(const FileEntry& entry, std::int64_t now, int new_files_age) {
  // The comparison is strict: with a limit of 10, a file 10 days old is still new and one of 11
  // days is old. A time in the future is not old either.
  return DaysBetween(FileTimeToSeconds(entry.Time), now) > new_files_age;
}

}  // namespace

void BuildList(std::string_view list_file, std::string_view script, const ListScriptRunner& run,
               TrailerForm form) {
  ListFile list(list_file);
  run(script, list);
  const bool comment = form == TrailerForm::kHtmlComment;
  if (comment) list.WriteLine("<!--");
  for (const std::string& line : ListTrailer(DateText(NowFileTime()))) list.WriteLine(line);
  if (comment) list.WriteLine("-->");
  list.Close();
}

void BuildDirectoryList(const AreaBase& base, std::string_view list_file) {
  ListFile list(list_file);
  const platform::LocalTime now = platform::Now();
  list.WriteLine(";");
  list.WriteLine("; This file was created by Arbolet " + std::string(kVersion));
  list.WriteLine("; " + platform::ShortDateText(now) + " " + platform::LongTimeText(now));
  list.WriteLine(";");
  // Directories are not compared across areas, so one shared by two areas is listed twice.
  for (const auto& area : base.Areas())
    for (const std::string& directory : area->DLPath) list.WriteLine(AddSeparator(directory));
  list.Close();
}

BaseStatistics MakeBestArea(AreaBase& base) {
  const Config& config = ListConfig();
  if (!config.UseDLC) {
    ReportError(GetText(374));
    return ComputeStatistics(base);
  }
  const std::vector<const FileEntry*> best = CollectBestEntries(base, config.BestCount);
  auto area = std::make_unique<FileArea>();
  area->Name = "The Best Files";
  area->Group = "VIRTUAL";
  area->Sorted = TriState::kNo;
  area->AloneCmt = TriState::kNo;
  area->Virtual = true;
  // The chosen pointers refer to entries that their own areas keep owning, so the new area gets
  // clones.
  for (const FileEntry* entry : best) area->Entries.Append(CloneEntry(*entry));
  base.AddArea(std::move(area));
  return ComputeStatistics(base);
}

BaseStatistics SelectNewFiles(AreaBase& base) {
  const Config& config = ListConfig();
  const std::int64_t now = NowSeconds();
  for (const auto& area : base.Areas()) {
    area->Entries.RemoveIf([&](const FileEntry& entry) {
      return entry.IsComment() || entry.IsMissing() || MatchesAny(config.Forget, entry.FileName) ||
             IsOld(entry, now, config.NewFilesAge);
    });
  }
  // Must follow the removal above, so that areas it has just emptied are dropped as well.
  return RemoveVirtualAndEmptyAreas(base);
}

}  // namespace arbolet
