/*
 * Runs the three imports of the interactive mode in the same steps. AskSource gives the chosen
 * radio button, AskRoot or AskFile then gives the place to read from, and RunImport carries out
 * the work and reports on it. Cancelling the first dialog gives false; from there on the result is
 * true, even when the second dialog is cancelled or the import fails, because it tells only that
 * the first one ended with OK.
 */
#include "ui/import_dialogs.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "config/area_base.h"
#include "config/config.h"
#include "filebase/area_tree_import.h"
#include "filebase/echo_control_import.h"
#include "filebase/echo_database_import.h"
#include "filebase/link_database_import.h"
#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/user_interface.h"
#include "text/error.h"
#include "tui/change_dir_dialog.h"
#include "tui/commands.h"
#include "tui/file_dialog.h"
#include "ui/dialog_loading.h"

namespace arbolet::ui {
namespace {

constexpr std::uint16_t kDirectoryHistory = 100;
constexpr std::uint16_t kFileHistory = 101;

// The dialog's radio-button value when it ended with OK; none otherwise.
std::optional<std::uint32_t> AskSource(tui::Program& program, std::string_view name, std::uint16_t help) {
  std::array<std::uint8_t, 4> record{};
  // The record is zero when the dialog opens, so the first button is the one preselected.
  if (ExecuteDialog(program, LoadDialog(name, help), record) != tui::kCmOk) return std::nullopt;
  std::uint32_t value = 0;
  std::memcpy(&value, record.data(), record.size());
  return value;
}

void UnderConstruction(UserInterface& ui) { ui.MessageBox(GetText(1299), MessageKind::kInformation, kButtonOk); }

// The file the sysop picks with Open (or Enter on a name); none otherwise.
std::optional<std::string> AskFile(tui::Program& program, int title, std::string_view initial) {
  auto dialog = std::make_unique<tui::FileDialog>(std::string(initial), GetText(title), GetText(1209),
                                                  tui::kFileOpenButton, kFileHistory, program.Texts());
  if (program.ExecuteDialog(dialog) != tui::kCmFileOpen) return std::nullopt;
  return dialog->FileName();
}

// The directory the sysop changes to; the process's current directory is
// given back whatever the dialog did.
std::optional<std::string> AskRoot(tui::Program& program) {
  // The change-directory dialog works on the process's own current directory. That is saved first,
  // read as the answer afterwards, and put back before the result is looked at, so a cancel
  // restores it too.
  const std::string before = platform::CurrentDirectory();
  auto dialog = std::make_unique<tui::ChangeDirDialog>(kDirectoryHistory, program.Texts());
  const tui::Command ended = program.ExecuteDialog(dialog);
  const std::string chosen = platform::CurrentDirectory();
  platform::SetCurrentDirectory(before);
  if (ended != tui::kCmOk) return std::nullopt;
  return chosen;
}

// Runs the import; an error is reported and ends it. Else the counts' box,
// then the log window when the log has warnings.
void RunImport(UserInterface& ui, int final_text, const std::function<ImportCounts()>& import) {
  // Stays empty when the import fails, which keeps the box with the counts from following the
  // error box.
  std::optional<ImportCounts> counts;
  try {
    counts = import();
  } catch (const Abort&) {
    // Abort has its own handler ahead of Error so that it passes to the caller and is not reported
    // as a failed import.
    throw;
  } catch (const Error& e) {
    ui.ReportError(e.Text());
  }
  if (!counts) return;
  ui.MessageBox(FormatText(final_text, {counts->Added, counts->Refused}), MessageKind::kInformation, kButtonOk);
  // Comes after the counts' box, which has to be closed before the log window appears.
  if (Log* log = CurrentLog(); log && log->HasWarnings()) ui.ShowLogWindow();
}

}  // namespace

bool RunAreaImport(tui::Program& program, UserInterface& ui, AreaBase& base) {
  const std::optional<std::uint32_t> source = AskSource(program, "IMP_AREA", kHelpImportAreas);
  if (!source) return false;
  if (*source != 0) {
    UnderConstruction(ui);
    return true;
  }
  const std::optional<std::string> root = AskRoot(program);
  if (!root) return true;
  RunImport(ui, 455, [&] {
    // The status box lasts as long as this scope, so it is gone before RunImport shows the counts.
    ScopedStatus status(ui, GetText(454));
    return ImportAreaTree(base, *root);
  });
  return true;
}

bool RunEchoImport(tui::Program& program, UserInterface& ui, const Config& config, AreaBase& base) {
  const std::optional<std::uint32_t> source = AskSource(program, "IMP_ECHO", kHelpImportEchoes);
  if (!source) return false;
  // Buttons 0 and 1 are the control file and the echo database; a higher value is a source with no
  // import behind it.
  if (*source > 1) {
    UnderConstruction(ui);
    return true;
  }
  // This one choice sets the title, the name the file dialog starts with and the import that runs.
  const bool control_file = *source == 0;
  const std::optional<std::string> file = AskFile(program, control_file ? 456 : 469, control_file ? "*.Ctl" : "Fareas.Fix");
  if (!file) return true;
  RunImport(ui, 468, [&] {
    return control_file ? ImportEchoControlFile(config, base, *file, ui) : ImportEchoDatabase(config, base, *file, ui);
  });
  return true;
}

bool RunLinkImport(tui::Program& program, UserInterface& ui, Config& config) {
  const std::optional<std::uint32_t> source = AskSource(program, "IMP_LINKS", kHelpImportLinks);
  if (!source) return false;
  if (*source != 0) {
    UnderConstruction(ui);
    return true;
  }
  const std::optional<std::string> file = AskFile(program, 471, "NodeFile.Fix");
  if (!file) return true;
  // The configuration is passed as one that can be changed, as the links are added to it and not
  // to the area base.
  RunImport(ui, 474, [&] { return ImportLinkDatabase(config, *file, ui); });
  return true;
}

}  // namespace arbolet::ui
