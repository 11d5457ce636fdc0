#include "gen/gen_run.h"

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "config/area_base.h"
#include "config/config.h"
#include "config/config_defaults.h"
#include "filebase/area_base_lists.h"
#include "filebase/area_statistics.h"
#include "gen/area_directories.h"
#include "gen/area_scanner.h"
#include "robots/announce_filter.h"
#include "robots/announce_store_slot.h"
#include "robots/new_file_reports.h"
#include "script/list_generation.h"
#include "script/run_script.h"
#include "script/script.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/user_interface.h"
#include "text/error.h"

namespace arbolet {

namespace {

constexpr int kErrorsBeforeScanText = 398;
constexpr int kWebPageStepText = 1350;

void LogStep(int number) { LogLine(GetText(number), 3); }

// The time of each area's scan, to become its LastScan once its list is on
// disk.
using ScanTimes = std::unordered_map<const FileArea*, std::int64_t>;

ScanTimes ScanAllAreas(AreaBase& base) {
  const std::string text = GetText(375);
  LogLine(text, 3);
  ScopedStatus status(text, static_cast<std::int64_t>(base.Areas().size()));
  const AreaDirectories directories(base);
  ScanTimes times;
  std::int64_t position = 0;
  for (const auto& area : base.Areas()) {
    if (const std::optional<std::int64_t> time = ScanArea(*area, directories))
      times[area.get()] = *time;
    Progress(++position);
  }
  return times;
}

// Steps 1 to 8: the scan, and every write of the file base. Nothing after
// them writes the model back, because the list steps cut it down.
void ScanAndWriteBack(Config& config, AreaBase& base) {
  const ScanTimes times = ScanAllAreas(base);
  // Files replaced since the last scan were forgotten by the store; that must
  // reach the disk before the new last-scan times do, or a run that ends
  // early would keep the times and lose the forgetting, and the replaced
  // files would never be announced again.
  SaveAnnounceStore();
  if (config.DropMissing) DropMissingAll(base);
  // An area's last scan moves on only once its list is on disk: a list that
  // could not be written leaves the files found replaced to be found and
  // described again by the next run, instead of a new time hiding
  // descriptions that never reached a list. The base is saved after every
  // run that scanned an area, and at shut-down should this end early: so
  // the times are set area by area, as the lists are written.
  const auto scanned = [&](FileArea& area) {
    const auto found = times.find(&area);
    if (found == times.end()) return;
    area.LastScan = found->second;
    base.Modified = true;
  };
  if (config.ReadOnly) {
    // Nothing is meant to reach the disk: the scan counts as it is.
    for (const auto& area : base.Areas()) scanned(*area);
  } else {
    WriteAllLists(base, scanned);
  }
  if (base.Modified) base.Save(config);
}

// The web page of the all-files list, from the same model. It often goes
// to a web server's directory that the node does not own: a page that
// cannot be written is an error of the run (logged, exit code 2), but the
// new-files list and the reports after it are still made.
void BuildWebPage(const Config& config, const ListScriptRunner& run) {
  LogStep(kWebPageStepText);
  const std::string_view script =
      config.WebFilesScript.empty() ? config_defaults::kWebFilesScript : std::string_view(config.WebFilesScript);
  try {
    BuildList(config.WebFilesList, script, run, TrailerForm::kHtmlComment);
  } catch (const Abort&) {
    throw;
  } catch (const Error& error) {
    ReportError(error.Text());
  }
}

// Steps 9 to 14. Returns true when reports were posted.
bool MakeListsAndReports(Config& config, AreaBase& base) {
  BaseStatistics statistics = ComputeStatistics(base);
  const ScriptModel model{base, statistics};
  const ListScriptRunner run = [&model](std::string_view script, ScriptOutput& output) {
    RunScript(script, output, nullptr, model);
  };
  if (!config.FreqDirList.empty()) {
    LogStep(377);
    BuildDirectoryList(base, config.FreqDirList);
  }
  const bool web_page = !config.WebFilesList.empty();
  if (config.BuildAllList || web_page) {
    if (config.BuildBestArea) {
      LogStep(378);
      statistics = MakeBestArea(base);
    }
    if (config.BuildAllList) {
      LogStep(379);
      BuildList(config.AllFilesList, config.AllFilesScript, run);
    }
    if (web_page) BuildWebPage(config, run);
  }
  if (!config.BuildNewList && !config.BuildNewRep) return false;
  LogStep(380);
  statistics = SelectNewFiles(base);
  if (base.Areas().empty()) {
    LogLine(GetText(384), 1);
    return false;
  }
  if (config.BuildNewList) {
    LogStep(381);
    BuildList(config.NewFilesList, config.NewFilesScript, run);
  }
  if (!config.BuildNewRep) return false;
  LogStep(382);
  statistics = FilterAnnounced(base);
  if (base.Areas().empty()) {
    LogLine(GetText(383), 1);
    return false;
  }
  PostReports(config, model);
  return true;
}

// From the list steps on, the model is no picture of the file base any more
// (a best-files area, areas cut down to their new files): it must never be
// written back, whether the run ends normally or by an error.
void DiscardModel(AreaBase& base) {
  base.Modified = false;
  CloseAreaBase();
}

}  // namespace

bool RunGen(Config& config) {
  AreaBase& base = LoadAreaBaseWithLists();
  // Something the run needs was not read right (an area list, the area
  // control file): nothing is scanned and nothing written, and the run ends
  // as one that an error ended.
  if (CurrentLog() && CurrentLog()->HasErrors()) {
    DiscardModel(base);
    throw Error(GetText(kErrorsBeforeScanText));
  }
  ScanAndWriteBack(config, base);
  bool posted = false;
  try {
    posted = MakeListsAndReports(config, base);
  } catch (...) {
    DiscardModel(base);
    throw;
  }
  SaveAnnounceStore();
  DiscardModel(base);
  return posted;
}

}  // namespace arbolet
