#pragma once
// The scanner settings ("SETUP_SCAN"): what a scan does with new files, which
// lists it writes, the CD time-out, how long a file counts as new and how
// many files the best-files area holds.

#include <cstdint>

#include "config/config.h"
#include "tui/program.h"
#include "ui/setup_record.h"

namespace arbolet::ui {

inline constexpr std::uint32_t kScanNewFiles = 1;
inline constexpr std::uint32_t kScanTouchNew = 2;
inline constexpr std::uint32_t kScanKeepOldCmt = 4;
inline constexpr std::uint32_t kScanAllList = 1;
inline constexpr std::uint32_t kScanNewList = 2;
inline constexpr std::uint32_t kScanBestArea = 4;
inline constexpr std::uint32_t kScanNewRep = 8;

struct ScanRecord {
  RecordValue Switches;
  RecordValue Lists;
  TextField<kNumberText> CD_Timeout;
  TextField<kNumberText> NewFilesAge;
  TextField<kNumberText> BestCount;
};

ScanRecord ScanRecordOf(const Config& config);
// Error (the number parser's text, named by the keyword) for the first
// number that does not convert.
Config WithScanRecord(const Config& config, const ScanRecord& record);

bool RunScanSetup(tui::Program& program, Config& config);

}  // namespace arbolet::ui
