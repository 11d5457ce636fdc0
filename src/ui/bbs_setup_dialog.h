#pragma once
// The description-list settings ("SETUP_BBS"): comment lines, sorting,
// dropping missing entries, read-only lists, the layout (Formatting), the
// download counters and the number of backups. A change that the lists on
// disk must follow (leaving layout 2, or a new alignment of the counters)
// asks first (catalogue text 615) and then rewrites every list in the new
// form; anything but Yes changes nothing.

#include <cstdint>

#include "config/config.h"
#include "tui/program.h"
#include "ui/setup_record.h"

namespace arbolet::ui {

inline constexpr std::uint32_t kBbsAloneCmt = 1;
inline constexpr std::uint32_t kBbsSorted = 2;
inline constexpr std::uint32_t kBbsDropMissing = 4;
inline constexpr std::uint32_t kBbsReadOnly = 8;
inline constexpr std::uint32_t kBbsUseDlc = 1;
inline constexpr std::uint32_t kBbsAlignDlc = 2;

struct BbsRecord {
  RecordValue Handling;
  RecordValue Formatting;
  RecordValue Counters;
  TextField<kNumberText> BakLevel;
};

BbsRecord BbsRecordOf(const Config& config);
// The configuration with the record's values. Raises Error with catalogue
// text 601 when BAK_Level is no number from 0 to 9 (empty is 0).
Config WithBbsRecord(const Config& config, const BbsRecord& record);
// Whether the lists on disk must be rewritten when `after` replaces
// `before`.
bool ListsMustBeRewritten(const Config& before, const Config& after);

// Runs the dialog and what follows it; true when the configuration took the
// values.
bool RunBbsSetup(tui::Program& program, Config& config);

}  // namespace arbolet::ui
