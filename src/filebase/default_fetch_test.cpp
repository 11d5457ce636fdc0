// A new configuration's Fetch line names melodex, which the runner finds in
// the program directory beside arbolet.

#include <gtest/gtest.h>

#include <cstdlib>

#include "config/config.h"
#include "config/config_defaults.h"
#include "filebase/program_runner.h"
#include "platform/file_system.h"
#include "shell/test_support.h"

namespace arbolet {
namespace {

// The command the default Fetch lines give for a name.
std::string DefaultFetchCommand(std::string_view name) {
  const PatternCommandList fetch(std::begin(config_defaults::kFetch), std::end(config_defaults::kFetch));
  return FindCommand(fetch, name).value_or("");
}

TEST(DefaultFetch, FindsMelodexInTheProgramDirectory) {
  setenv("ARBOLET_HOME", ARBOLET_BIN_DIR, 1);
  testing_support::TempDir dir;
  std::string module = "Extended Module: Demo tune           ";
  module.resize(60, '\0');
  const std::string music = dir.Write("tune.xm", module);
  const std::string description = dir.File("FILE_ID.DIZ");

  const std::string command = DefaultFetchCommand("TUNE.XM");
  EXPECT_EQ(command, "melodex");
  EXPECT_EQ(FindProgramFile(command), std::string(ARBOLET_BIN_DIR) + "/melodex");
  EXPECT_EQ(FindProgramFile("MELODEX.EXE"), std::string(ARBOLET_BIN_DIR) + "/melodex");
  EXPECT_EQ(RunProgram(command, {music, description}, ProgramWindow::kMinimized), 0);
  EXPECT_NE(dir.Read("FILE_ID.DIZ").find("Demo tune"), std::string::npos) << dir.Read("FILE_ID.DIZ");
  unsetenv("ARBOLET_HOME");
}

}  // namespace
}  // namespace arbolet
