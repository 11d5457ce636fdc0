#pragma once
// The screen of a run at a terminal: the terminal, the application on it,
// and the screen's user interface and script progress window installed for
// the run. Without a terminal there is no session and the run stays
// headless. Ending the session puts the headless forms back and gives the
// terminal back to the system.

#include <memory>
#include <string>
#include <string_view>

#include "tui/terminal.h"
#include "ui/manager_app.h"

namespace arbolet::ui {

class ScreenSession {
 public:
  // On a given terminal (tests pass an in-memory one).
  ScreenSession(std::unique_ptr<tui::Terminal> terminal, std::string help_path);
  ~ScreenSession();
  ScreenSession(const ScreenSession&) = delete;
  ScreenSession& operator=(const ScreenSession&) = delete;

  // On the process's terminal; nothing when it cannot be set up.
  static std::unique_ptr<ScreenSession> Start(std::string help_path);

  ManagerApp& App() { return *app_; }

 private:
  std::unique_ptr<tui::Terminal> terminal_;
  std::unique_ptr<ManagerApp> app_;
};

// The interactive run: the About window, then the application until the
// sysop quits. Without a screen it cannot run: raises Error with `reason`
// (why the run came here) or, when there is none, with the text that says
// a terminal is needed.
void RunInteractive(ScreenSession* session, std::string_view reason);

}  // namespace arbolet::ui
