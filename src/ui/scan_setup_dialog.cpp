/*
 * Carries the scanner settings between the configuration and a dialog record, with flags packed as
 * bits into two values and numbers written as decimal text. ScanRecordOf and WithScanRecord use
 * the same masks in opposite directions, and RunScanSetup hands both to the shared setup routine.
 */
#include "ui/scan_setup_dialog.h"

#include "ui/settings_dialog.h"
#include "ui/setup_values.h"

namespace arbolet::ui {

namespace {

constexpr std::uint16_t kHelpScan = 1028;

}  // namespace

ScanRecord ScanRecordOf(const Config& config) {
  ScanRecord record;
  record.Switches.Set((config.ScanNewFiles ? kScanNewFiles : 0) | (config.TouchNew ? kScanTouchNew : 0) |
                      (config.KeepOldCmt ? kScanKeepOldCmt : 0));
  // A value separate from Switches, so its bits start at 1 again: the all-files list and the best
  // area alone give 1 | 4 = 5.
  record.Lists.Set((config.BuildAllList ? kScanAllList : 0) | (config.BuildNewList ? kScanNewList : 0) |
                   (config.BuildBestArea ? kScanBestArea : 0) | (config.BuildNewRep ? kScanNewRep : 0));
  record.CD_Timeout.Set(std::to_string(config.CD_Timeout));
  record.NewFilesAge.Set(std::to_string(config.NewFilesAge));
  record.BestCount.Set(std::to_string(config.BestCount));
  return record;
}

Config WithScanRecord(const Config& config, const ScanRecord& record) {
  // Numbers are converted before anything is copied; the first bad one, in this order, raises its
  // Error.
  const int timeout = NumberOf("CD_Timeout", record.CD_Timeout.Get());
  const int age = NumberOf("NewFilesAge", record.NewFilesAge.Get());
  const int best = NumberOf("BestCount", record.BestCount.Get());
  // Starting from a copy keeps the settings this dialog does not show.
  Config after = config;
  after.ScanNewFiles = record.Switches.Has(kScanNewFiles);
  after.TouchNew = record.Switches.Has(kScanTouchNew);
  after.KeepOldCmt = record.Switches.Has(kScanKeepOldCmt);
  after.BuildAllList = record.Lists.Has(kScanAllList);
  after.BuildNewList = record.Lists.Has(kScanNewList);
  after.BuildBestArea = record.Lists.Has(kScanBestArea);
  after.BuildNewRep = record.Lists.Has(kScanNewRep);
  after.CD_Timeout = timeout;
  after.NewFilesAge = age;
  after.BestCount = best;
  return after;
}

bool RunScanSetup(tui::Program& program, Config& config) {
  return RunConfigSetup(program, "SETUP_SCAN", kHelpScan, config, ScanRecordOf, WithScanRecord);
}

}  // namespace arbolet::ui
