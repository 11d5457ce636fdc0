#pragma once
// The interactive application: the program on the terminal with the menu
// bar of the resource file ("MAIN_MENU"), the status line (F1 help, F10
// menu, Alt-X exit and the toolkit's hidden keys), context help, the About
// window, and the commands of its menu. An error that escapes a command is
// reported in an error box and the application goes on.

#include <cstdint>
#include <string>

#include "tui/program.h"

namespace arbolet::ui {

class ManagerApp : public tui::Program {
 public:
  // The catalogue must be open: the menu, the status line and the toolkit's
  // words come from it. `help_path` names the help file.
  ManagerApp(tui::Terminal& terminal, std::string help_path);

  // The interactive run: the About window once, then the event loop until
  // the quit command.
  void RunInteractive();

  // Shows the help window at a context, unless a help window is open
  // already. A help file that cannot be read gives an error box with
  // catalogue text 507.
  void ShowHelp(std::uint16_t context);
  bool HelpInUse() const { return help_in_use_; }
  void ShowAbout();

  // A help command becomes the help window for the focused view's context.
  void GetEvent(tui::Event& event) override;
  void HandleEvent(tui::Event& event) override;

 protected:
  // Runs a command of the application's table; false for any other.
  virtual bool RunCommand(tui::Command command);
  // The list generation run, as the GEN mode does it, on the screen's
  // status box.
  virtual void Generate();
  // The lists of file areas and of file echoes, on the area base (loaded
  // when it is not yet).
  void OpenFileAreas();
  void OpenFileEchoes();
  // The setup dialogs and editors of the configuration.
  void RunSetup(tui::Command command);
  // The import of the links dialog (IMP_LINKS); true when its dialog ended
  // with OK, so that the list reloads.
  virtual bool ImportLinks();

 private:
  std::string help_path_;
  bool help_in_use_ = false;
  bool about_open_ = false;
};

}  // namespace arbolet::ui
