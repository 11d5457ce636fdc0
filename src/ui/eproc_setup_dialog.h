#pragma once
// The file-echo processing settings ("SETUP_EPROC"): the directories of
// outgoing and bad TICs, of automatically created areas and of passthrough
// echoes, the hatch password and the robot's help file.

#include "config/config.h"
#include "tui/program.h"
#include "ui/setup_record.h"

namespace arbolet::ui {

struct EprocRecord {
  TextField<kLongText> OutTicPath;
  TextField<kLongText> BadTicPath;
  TextField<kLongText> AutoCreate;
  TextField<kLongText> Passthrough;
  TextField<kLongText> HatchPw;
  TextField<kLongText> AreaFixHelp;
};

EprocRecord EprocRecordOf(const Config& config);
Config WithEprocRecord(const Config& config, const EprocRecord& record);

bool RunEprocSetup(tui::Program& program, Config& config);

}  // namespace arbolet::ui
