/*
 * Gives tests a place on the real file system and a log they can read back. Files live in a
 * randomly named directory and pass through byte for byte. TestLog builds on it: it opens a log
 * there, remembers how long the file already is, installs the log as current, and later returns
 * what came after that length.
 */
#include "shell/test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string_view>

#include "shell/catalogue.h"
#include "shell/log.h"
#include "text/split_lines.h"

namespace arbolet::testing_support {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate = fs::temp_directory_path() / ("arbolet-test-" + std::to_string(random()));
    // False means the name is already taken, so the loop draws another.
    if (fs::create_directory(candidate)) {
      path_ = candidate.generic_string();
      return;
    }
  }
  throw std::runtime_error("no temporary directory");
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Passing an error_code keeps a failed removal from throwing out of the destructor.
  fs::remove_all(path_, ignored);
}

std::string TempDir::File(const std::string& name) const { return path_ + "/" + name; }

// Fixture names are the system's (UTF-8) on every system; a plain
// std::string path would take Windows's ANSI code page.
static fs::path SystemPath(const std::string& utf8) {
  return fs::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string TempDir::Write(const std::string& name, const std::string& contents) const {
  const fs::path path = SystemPath(File(name));
  fs::create_directories(path.parent_path());
  // Binary mode keeps "\n" from turning into "\r\n" on Windows, and the temporary stream closes at
  // the end of the statement, before the caller gets the path.
  std::ofstream(path, std::ios::binary) << contents;
  return File(name);
}

std::string TempDir::Read(const std::string& name) const {
  std::ifstream in(SystemPath(File(name)), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void OpenBuiltCatalogue() {
  if (!CatalogueIsOpen()) OpenCatalogue(std::string(ARBOLET_BIN_DIR) + "/arbolet.Res");
}

TestLog::TestLog() {
  log_ = std::make_unique<Log>(dir_.File("test.Log"), true);
  opening_size_ = dir_.Read("test.Log").size();
  SetCurrentLog(log_.get());
}

TestLog::~TestLog() {
  // A log installed later by someone else stays current. The members go afterwards in reverse
  // order, the log before its directory.
  if (CurrentLog() == log_.get()) SetCurrentLog(nullptr);
}

std::vector<std::string> TestLog::Lines() const {
  const std::string text = dir_.Read("test.Log").substr(opening_size_);
  std::vector<std::string> lines;
  for (std::string_view line : SplitLines(text)) lines.emplace_back(line);
  return lines;
}

bool TestLog::Has(const std::string& line) const {
  for (const std::string& l : Lines())
    if (l == line) return true;
  return false;
}

bool UnderCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string_view(ci) == "true";
}

}  // namespace arbolet::testing_support
