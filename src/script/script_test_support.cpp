/*
 * Runs script texts against an area base in memory and gives back the lines, errors and cancels.
 * The constructor makes the fixture's members the current configuration, user interface and home
 * directory. A test then adds areas and entries and calls Run, which stores the text and passes it
 * to RunFile. Areas that a script makes stay in base_ for later runs of the same test.
 */
#include "script/script_test_support.h"

#include <cstdlib>

#include "platform/clock.h"
#include "script/translator_texts.h"
#include "shell/catalogue.h"
#include "shell/log.h"

namespace arbolet::testing_support {

std::uint32_t FileTimeOf(int day, int month, int year) {
  platform::LocalTime time;
  time.Day = day;
  time.Month = month;
  time.Year = year;
  time.Hour = 12;
  return platform::PackDosTime(time);
}

std::string Unknown(const std::string& name) {
  return std::string(kUnknownIdentifier) + "\"" + name + "\"";
}

std::string Taken(const std::string& name) {
  return std::string(kCreateVarPrefix) + "\"" + name + "\"" + std::string(kAlreadyExists);
}

ScriptTest::ScriptTest() {
  OpenBuiltCatalogue();
  setenv("ARBOLET_HOME", home_.Path().c_str(), 1);
  config_.FileNameApi = 1;
  config_.NewFilesAge = 14;
  config_.PrimaryAddr = FtnAddress{2, 5020, 1, 0};
  SetCurrentConfig(&config_);
  SetUserInterface(std::make_unique<RecordingInterface>(errors_));
}

ScriptTest::~ScriptTest() {
  // The recorder refers to errors_ and the current configuration is config_, so both are withdrawn
  // here, before the members are destroyed.
  SetUserInterface(nullptr);
  SetCurrentConfig(nullptr);
  unsetenv("ARBOLET_HOME");
}

FileArea& ScriptTest::AddArea(const std::string& name, const std::string& group) {
  auto area = std::make_unique<FileArea>(name);
  area->Group = group;
  area->DLPath.insert(home_.Path() + "/files/" + name + "/");
  base_.Areas().push_back(std::move(area));
  // The base holds areas by pointer, so this reference stays good when further areas are added.
  return *base_.Areas().back();
}

FileEntry& ScriptTest::AddFile(FileArea& area, const std::string& name, std::uint64_t size,
                               std::vector<std::string> lines, std::int32_t downloads,
                               std::uint32_t time) {
  auto entry = std::make_unique<FileEntry>();
  entry->FileName = name;
  entry->Size = size;
  entry->Time = time;
  entry->DLC = downloads;
  entry->Lines = std::move(lines);
  return area.Entries.Append(std::move(entry));
}

FileEntry& ScriptTest::AddComment(FileArea& area, std::vector<std::string> lines) {
  auto entry = std::make_unique<FileEntry>();
  entry->Lines = std::move(lines);
  return area.Entries.Append(std::move(entry));
}

ScriptResult ScriptTest::Run(const std::string& text, const PostRequest* message) {
  home_.Write("test.Scr", text);
  return RunFile("test.Scr", message);
}

ScriptResult ScriptTest::RunFile(const std::string& name, const PostRequest* message) {
  // Computed anew for each run, since tests change base_ in between.
  statistics_ = ComputeStatistics(base_);
  CollectedOutput output;
  // The recorder writes to this same vector; clearing it keeps errors of an earlier run out of the
  // result.
  errors_.clear();
  RunScript(name, output, message, ScriptModel{base_, statistics_, kTestToday});
  return ScriptResult{output.Lines, errors_, output.Cancels};
}

}  // namespace arbolet::testing_support
