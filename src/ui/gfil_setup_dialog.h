#pragma once
// The list-generation settings ("SETUP_GFIL"): the files of the all-files
// and new-files lists and their scripts, the directory list for file
// requests and the magic-name list.

#include "config/config.h"
#include "tui/program.h"
#include "ui/setup_record.h"

namespace arbolet::ui {

struct GfilRecord {
  TextField<kLongText> AllFilesList;
  TextField<kLongText> AllFilesScript;
  TextField<kLongText> NewFilesList;
  TextField<kLongText> NewFilesScript;
  TextField<kLongText> FreqDirList;
  TextField<kLongText> MagicFiles;
};

GfilRecord GfilRecordOf(const Config& config);
// The configuration with the record's names: the lists the runs write must
// have an existing directory, the scripts must exist (a name without a
// directory is one of the program directory). Error for the first that does
// not do.
Config WithGfilRecord(const Config& config, const GfilRecord& record);

bool RunGfilSetup(tui::Program& program, Config& config);

}  // namespace arbolet::ui
