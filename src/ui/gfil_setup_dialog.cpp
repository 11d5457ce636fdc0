/*
 * Translates the list-generation keys into dialog fields and back, with an extra check of the
 * places where lists are to be written. RunGfilSetup hands GfilRecordOf and WithGfilRecord to
 * RunConfigSetup. A refusal leaves WithGfilRecord as an exception, before a new Config is
 * returned.
 */
#include "ui/gfil_setup_dialog.h"

#include "config/program_path.h"
#include "shell/catalogue.h"
#include "shell/path_helpers.h"
#include "text/error.h"
#include "ui/settings_dialog.h"
#include "ui/setup_values.h"

namespace arbolet::ui {

namespace {

constexpr std::uint16_t kHelpGfil = 1021;

// A list that a run writes needs the directory it is to stand in.
void CheckOutputDirectory(std::string_view keyword, const std::string& name) {
  // The directory check does not know which setting it serves, so its message is wrapped in text
  // 1246 together with the keyword.
  try {
    CheckFileDirectory(ProgramPath(name));
  } catch (const Abort&) {
    // Handlers are tried in order: Abort is passed on unchanged here, so that the handler for
    // Error below cannot turn it into a message about a setting.
    throw;
  } catch (const Error& e) {
    throw Error(FormatText(1246, {keyword, e.Text()}));
  }
}

}  // namespace

GfilRecord GfilRecordOf(const Config& config) {
  GfilRecord record;
  record.AllFilesList.Set(NameAsGiven(config, "AllFilesList", config.AllFilesList));
  record.AllFilesScript.Set(NameAsGiven(config, "AllFilesScript", config.AllFilesScript));
  record.NewFilesList.Set(NameAsGiven(config, "NewFilesList", config.NewFilesList));
  record.NewFilesScript.Set(NameAsGiven(config, "NewFilesScript", config.NewFilesScript));
  record.FreqDirList.Set(NameAsGiven(config, "FreqDirList", config.FreqDirList));
  record.MagicFiles.Set(NameAsGiven(config, "MagicFiles", config.MagicFiles));
  return record;
}

// Builds the new configuration first and checks the output directories afterwards, so a fault
// found by WithKeyTexts is reported before a missing directory.
Config WithGfilRecord(const Config& config, const GfilRecord& record) {
  Config after = WithKeyTexts(config, {
                                          {"FileList", "AllFilesList", record.AllFilesList.Get()},
                                          {"FileList", "AllFilesScript", record.AllFilesScript.Get()},
                                          {"FileList", "NewFilesList", record.NewFilesList.Get()},
                                          {"FileList", "NewFilesScript", record.NewFilesScript.Get()},
                                          {"FileList", "FreqDirList", record.FreqDirList.Get()},
                                          {"FileList", "MagicFiles", record.MagicFiles.Get()},
                                      });
  // Just the three lists are checked here, not the scripts or MagicFiles. The first one that fails
  // ends the function, and `after` is dropped.
  CheckOutputDirectory("AllFilesList", record.AllFilesList.Get());
  CheckOutputDirectory("NewFilesList", record.NewFilesList.Get());
  CheckOutputDirectory("FreqDirList", record.FreqDirList.Get());
  return after;
}

bool RunGfilSetup(tui::Program& program, Config& config) {
  return RunConfigSetup(program, "SETUP_GFIL", kHelpGfil, config, GfilRecordOf, WithGfilRecord);
}

}  // namespace arbolet::ui
