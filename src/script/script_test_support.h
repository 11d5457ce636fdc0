#pragma once
// What the script runtime's tests share: a sink that keeps the lines, a user
// interface that keeps the reported errors, and a fixture with a program
// directory, the catalogue, a log, a configuration and an area base built in
// memory, in which a script text runs through RunScript.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/area_base.h"
#include "config/config.h"
#include "filebase/area_statistics.h"
#include "script/run_script.h"
#include "shell/headless_user_interface.h"
#include "shell/script_output.h"
#include "shell/test_support.h"

namespace arbolet::testing_support {

class CollectedOutput : public ScriptOutput {
 public:
  void WriteLine(std::string_view line) override { Lines.emplace_back(line); }
  void Cancel() override { ++Cancels; }

  std::vector<std::string> Lines;
  int Cancels = 0;
};

class RecordingInterface : public HeadlessUserInterface {
 public:
  explicit RecordingInterface(std::vector<std::string>& errors) : errors_(errors) {}
  void ReportError(std::string_view text) override { errors_.emplace_back(text); }

 private:
  std::vector<std::string>& errors_;
};

// 5 February 2003, 12:34:56 as a DOS file time: the day the tests run on.
inline constexpr std::uint32_t kTestToday =
    (23u << 25) | (2u << 21) | (5u << 16) | (12u << 11) | (34u << 5) | (56u / 2);
// A DOS file time of the date given, at noon.
std::uint32_t FileTimeOf(int day, int month, int year);

// The translator's texts for an unknown name and for a name already taken.
std::string Unknown(const std::string& name);
std::string Taken(const std::string& name);

struct ScriptResult {
  std::vector<std::string> Lines;
  std::vector<std::string> Errors;
  int Cancels = 0;
};

class ScriptTest : public ::testing::Test {
 protected:
  ScriptTest();
  ~ScriptTest() override;

  // A file area appended to the base, with one directory below the home.
  FileArea& AddArea(const std::string& name, const std::string& group = "SOFT");
  // A file entry of a file that is present, with its description lines.
  FileEntry& AddFile(FileArea& area, const std::string& name, std::uint64_t size,
                     std::vector<std::string> lines = {"A file"}, std::int32_t downloads = 0,
                     std::uint32_t time = kTestToday);
  FileEntry& AddComment(FileArea& area, std::vector<std::string> lines);

  // Writes `text` (lines joined by LF) as a script file in the program
  // directory and runs it through RunScript with the statistics computed.
  ScriptResult Run(const std::string& text, const PostRequest* message = nullptr);
  // Runs an existing script file.
  ScriptResult RunFile(const std::string& name, const PostRequest* message = nullptr);

  TempDir home_;
  TestLog log_;
  Config config_;
  AreaBase base_;
  BaseStatistics statistics_;
  std::vector<std::string> errors_;
};

}  // namespace arbolet::testing_support
