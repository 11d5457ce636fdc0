/*
 * Translates the file-echo keys of the configuration into the text fields of one dialog and back.
 * RunEprocSetup passes both conversions to RunConfigSetup, which runs the dialog with them. A key
 * has to appear in both conversions, or an edit of its field would not reach the configuration.
 */
#include "ui/eproc_setup_dialog.h"

#include "ui/settings_dialog.h"
#include "ui/setup_values.h"

namespace arbolet::ui {

namespace {

constexpr std::uint16_t kHelpEproc = 1034;

}  // namespace

EprocRecord EprocRecordOf(const Config& config) {
  EprocRecord record;
  record.OutTicPath.Set(NameAsGiven(config, "OutTicPath", config.OutTicPath));
  record.BadTicPath.Set(NameAsGiven(config, "BadTicPath", config.BadTicPath));
  record.AutoCreate.Set(NameAsGiven(config, "AutoCreate", config.AutoCreate));
  record.Passthrough.Set(NameAsGiven(config, "Passthrough", config.Passthrough));
  // The password is copied as it stands; the path settings go through NameAsGiven with their key.
  record.HatchPw.Set(config.HatchPw);
  record.AreaFixHelp.Set(NameAsGiven(config, "AreaFixHelp", config.AreaFixHelp));
  return record;
}

Config WithEprocRecord(const Config& config, const EprocRecord& record) {
  // Fields are matched to keys by these strings alone, so a mixed-up pair would still compile. The
  // result is a separate Config, and the one passed in stays unchanged.
  return WithKeyTexts(config, {
                                  {"FileEcho", "OutTicPath", record.OutTicPath.Get()},
                                  {"FileEcho", "BadTicPath", record.BadTicPath.Get()},
                                  {"FileEcho", "AutoCreate", record.AutoCreate.Get()},
                                  {"FileEcho", "Passthrough", record.Passthrough.Get()},
                                  {"FileEcho", "HatchPw", record.HatchPw.Get()},
                                  {"FileEcho", "AreaFixHelp", record.AreaFixHelp.Get()},
                              });
}

bool RunEprocSetup(tui::Program& program, Config& config) {
  return RunConfigSetup(program, "SETUP_EPROC", kHelpEproc, config, EprocRecordOf, WithEprocRecord);
}

}  // namespace arbolet::ui
