#pragma once
// What the tests of the interactive mode read off an in-memory screen, and
// the application on one: the built catalogue and help, the screen's user
// interface and a configuration installed, a log, a temporary directory and
// an area base.

#include <gtest/gtest.h>

#include <string>

#include "config/area_base.h"
#include "config/config.h"
#include "shell/test_support.h"
#include "tui/commands.h"
#include "tui/memory_terminal.h"
#include "tui/program.h"
#include "ui/manager_app.h"

namespace arbolet::ui::testing_support {

using arbolet::testing_support::OpenBuiltCatalogue;
using arbolet::testing_support::TempDir;
using arbolet::testing_support::TestLog;

// The text of the rows of `terminal`, each ended by a line feed.
std::string ScreenRows(const tui::MemoryTerminal& terminal);

// The text of the message box on top of `program`: its static texts, joined.
std::string MessageBoxText(tui::Program& program);

class AppScreenTest : public ::testing::Test {
 protected:
  AppScreenTest();
  static void SetUpTestSuite();
  // Installs the configuration and the screen's user interface; the
  // directory cache starts empty.
  void SetUp() override;
  void TearDown() override;

  // A command for the script of the next modal run.
  void Command(tui::Command command);
  std::string Rows() const { return ScreenRows(terminal); }
  // Remembers the screen when the step comes.
  void Look(std::string& into) {
    terminal.Then([this, &into] { into = Rows(); });
  }

  Config config;
  TestLog log;
  TempDir dir;
  tui::MemoryTerminal terminal{80, 25};
  ManagerApp app;
  AreaBase base;
};

}  // namespace arbolet::ui::testing_support
