#include "ui/area_file_choice.h"

#include "config/area_base.h"
#include "config/program_path.h"
#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/path_helpers.h"
#include "shell/try_reporting.h"
#include "shell/user_interface.h"
#include "text/error.h"
#include "tui/commands.h"
#include "tui/file_dialog.h"
#include "ui/setup_values.h"

namespace arbolet::ui {

namespace {

constexpr std::uint16_t kHistoryAreaFile = 100;

// A file of the program directory is named without it, as the sysop would
// write it; any other by its full path.
std::string NameToKeep(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return ProgramPath(name) == path ? name : path;
}

// Saves the loaded base to its own file and closes it. False when the sysop
// cancelled or the base could not be written; the base then stays.
bool CloseOldBase(const Config& config) {
  AreaBase* base = CurrentAreaBase();
  if (!base) return true;
  if (base->Modified) {
    switch (MessageBox(GetText(825), MessageKind::kConfirmation, kButtonYes | kButtonNo | kButtonCancel)) {
      case MessageResult::kYes:
        if (!TryReporting([&] { base->Save(config); })) return false;
        break;
      case MessageResult::kNo:
        base->Modified = false;
        break;
      default:
        return false;
    }
  }
  // The areas are on disk now; a magic list that could not be written is
  // in the log, which opens below.
  CloseAreaBase();
  return true;
}

}  // namespace

bool SwitchAreaFile(Config& config, const std::string& name) {
  std::optional<Config> chosen;
  if (!TryReporting([&] { chosen = WithKeyTexts(config, {{"FileList", "FileAreaCtl", name, 255, true}}); }))
    return false;
  const bool closed = CloseOldBase(config);
  if (closed) {
    config = std::move(*chosen);
    config.Modified = true;
  }
  if (const Log* log = CurrentLog(); log && log->HasWarnings()) ShowLogWindow();
  return closed;
}

bool ChooseAreaFile(tui::Program& program, Config& config) {
  auto dialog = std::make_unique<tui::FileDialog>("*.Ctl", GetText(600), GetText(401), tui::kFileOpenButton,
                                                  kHistoryAreaFile, program.Texts());
  // The dialog opens where the current file is.
  const std::string current = config.FileAreaCtl;
  const std::size_t slash = current.rfind('/');
  if (slash != std::string::npos && platform::DirectoryExists(current.substr(0, slash + 1)))
    dialog->ChangeDirectory(current.substr(0, slash + 1));
  const tui::Command command = program.ExecuteDialog(dialog);
  if (command != tui::kCmFileOpen && command != tui::kCmOk) return false;
  return SwitchAreaFile(config, NameToKeep(dialog->FileName()));
}

}  // namespace arbolet::ui
