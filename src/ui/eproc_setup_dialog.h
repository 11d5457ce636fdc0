#pragma once
// The file-echo processing settings ("SETUP_EPROC"): the directories of
// outgoing and bad TICs, of automatically created areas and of passthrough
// echoes, the hatch password and the robot's help file.

#include "config/config.h"
#include "tui/program.h"
#include "ui/setup_record.h"

namespace arbolet::ui {

struct EprocRecord {
  RecordText<kLongText> OutTicPath;
  RecordText<kLongText> BadTicPath;
  RecordText<kLongText> AutoCreate;
  RecordText<kLongText> Passthrough;
  RecordText<kLongText> HatchPw;
  RecordText<kLongText> AreaFixHelp;
};

EprocRecord EprocRecordOf(const Config& config);
Config WithEprocRecord(const Config& config, const EprocRecord& record);

bool RunEprocSetup(tui::Program& program, Config& config);

}  // namespace arbolet::ui
