#pragma once
// The file-name source ("SETUP_FAPI"): which of a file's names the
// description lists carry (FileNameApi 0, 1 or 2). A new value rewrites
// every list after a question (catalogue text 611): the lists are read with
// the old value and written with the new one.

#include "config/config.h"
#include "tui/program.h"
#include "ui/setup_record.h"

namespace arbolet::ui {

struct FapiRecord {
  RecordValue FileNameApi;
};

// True when the configuration took a new value.
bool RunFapiSetup(tui::Program& program, Config& config);

}  // namespace arbolet::ui
