// A new configuration's Fetch line names melodex, which the runner finds in
// the program directory beside arbolet.

#include <gtest/gtest.h>

#include <cstdlib>

#include "config/config_defaults.h"
#include "filebase/program_runner.h"
#include "platform/file_system.h"
#include "shell/test_support.h"
#include "shell/wildcard.h"

namespace arbolet {
namespace {

// The command of the first default Fetch line whose masks match the name.
std::string DefaultFetchCommand(std::string_view name) {
  for (std::string_view line : config_defaults::kFetch) {
    const std::string_view masks = line.substr(0, line.find(' '));
    std::size_t start = 0;
    while (start <= masks.size()) {
      const std::size_t end = std::min(masks.find(',', start), masks.size());
      if (MatchWildcard(masks.substr(start, end - start), name))
        return std::string(line.substr(line.find_first_not_of(' ', line.find(' '))));
      start = end + 1;
    }
  }
  return {};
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
