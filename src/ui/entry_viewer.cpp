/*
 * Finds an entry's file and a viewer command for it, then runs that command while the text screen
 * is suspended.
 */
#include "ui/entry_viewer.h"

#include "filebase/area_lists.h"
#include "filebase/program_runner.h"
#include "shell/catalogue.h"
#include "shell/user_interface.h"

namespace arbolet::ui {

void ViewEntry(tui::Program& program, const Config& config, const FileArea& area, FileEntry& entry) {
  if (entry.IsComment() || entry.IsMissing()) return;
  const std::optional<std::string> path = LocateEntry(area, entry);
  if (!path) {
    ReportError(GetText(206));
    return;
  }
  std::optional<std::string> command = FindCommand(config.Viewer, entry.FileName);
  // The displayed name is tried only when it differs and FileName matched no viewer.
  if (!command && entry.DisplayName() != entry.FileName) command = FindCommand(config.Viewer, entry.DisplayName());
  if (!command) {
    MessageBox(GetText(212), MessageKind::kWarning, kButtonOk);
    return;
  }
  program.Suspend();
  const std::int32_t result = RunProgram(*command, {*path}, ProgramWindow::kNormal);
  // Resume comes before the result is examined, so that an error is reported on the restored
  // screen. A result of -2 is shown as 2; zero and above are not reported.
  program.Resume();
  if (result < 0) ReportError(FormatText(211, {static_cast<std::int64_t>(-result)}));
}

}  // namespace arbolet::ui
