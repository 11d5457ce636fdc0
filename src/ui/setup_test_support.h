#pragma once
// What the tests of the setup dialogs share: a program directory with a
// configuration, an area control file and description lists; the
// application on an in-memory terminal with the screen's user interface
// installed; keys to drive a dialog and the log to read its errors back.

#include <memory>
#include <stdexcept>
#include <string>

#include "config/area_base.h"
#include "config/config.h"
#include "shell/test_support.h"
#include "tui/commands.h"
#include "tui/memory_terminal.h"
#include "ui/list_commands.h"
#include "ui/manager_app.h"

namespace arbolet::ui::testing_support {

using arbolet::testing_support::TempDir;
using arbolet::testing_support::TestLog;

class SetupFixture {
 public:
  SetupFixture();
  ~SetupFixture();

  // Loads `text` as the program directory's arbolet.Cfg into `config`.
  void LoadConfig(const std::string& text);
  // Saves the configuration to arbolet.Cfg and returns the file.
  std::string SavedConfig();
  // Saves the configuration, loads the file into `back` (a new one) and
  // saves that again, expecting the very same bytes; returns the file.
  std::string SaveAndReload(Config& back);

  // Keys and commands for the script of the next modal run.
  SetupFixture& Key(tui::KeyCode code);
  SetupFixture& Tab(int times = 1);
  // Empties the focused input line and types `text`.
  SetupFixture& Retype(const std::string& text);
  SetupFixture& Command(tui::Command command);
  SetupFixture& Then(std::function<void()> action);
  // Puts a record into the fields of the open dialog of type `Dialog`, as
  // if the sysop had typed it.
  template <typename Dialog, typename T>
  SetupFixture& Fields(const T& record) {
    return Then([this, record] {
      T copy = record;
      auto* dialog = dynamic_cast<Dialog*>(app.TopView());
      if (!dialog) throw std::runtime_error("the dialog is not open");
      dialog->SetData(tui::Record(reinterpret_cast<std::uint8_t*>(&copy), sizeof(T)));
    });
  }

  // True when a log line contains `text` (both CP866).
  bool Logged(const std::string& text) const;
  // The rows of the screen, joined with line feeds.
  std::string Screen() const;

  // The application's menu and words come from the catalogue.
  struct Catalogue {
    Catalogue();
  } catalogue;
  TempDir home;
  TestLog log;
  tui::MemoryTerminal terminal{80, 25};
  ManagerApp app;
  Config config;
};

// The configuration of the fixtures: addresses, links to 2:5020/10 and
// 2:5020/20, directories and scripts that exist in the program directory.
std::string StandardConfigText();
// An area control file with the areas One and Two (lists one/files.bbs and
// two/files.bbs) and the echo ONE, received from /10 and sent to /20.
std::string StandardAreaFile(const TempDir& home);
// Writes what the standard texts name: directories, scripts, the areas'
// directories and lists, and the area control file FileArea.Ctl.
void MakeStandardHome(const TempDir& home);

}  // namespace arbolet::ui::testing_support
