#pragma once
// What unit tests of every subsystem need around them: a temporary
// directory that goes away, the built message catalogue, and a log on a
// temporary file whose lines the test reads back.

#include <memory>
#include <string>
#include <vector>

namespace arbolet {

class Log;

namespace testing_support {

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  // Path() + "/" + name.
  std::string File(const std::string& name) const;
  // Writes a file (creating its directories) and returns its path.
  std::string Write(const std::string& name, const std::string& contents) const;
  std::string Read(const std::string& name) const;

 private:
  std::string path_;
};

// Opens the built arbolet.Res of the program directory for the test binary's
// lifetime (once).
void OpenBuiltCatalogue();

// A log on a temporary file, installed as the current log while it lives.
class TestLog {
 public:
  TestLog();
  ~TestLog();
  TestLog(const TestLog&) = delete;
  TestLog& operator=(const TestLog&) = delete;

  Log& log() { return *log_; }
  // The lines written after the opening block, without line ends.
  std::vector<std::string> Lines() const;
  // True when one of Lines() equals `line`.
  bool Has(const std::string& line) const;

 private:
  TempDir dir_;
  std::unique_ptr<Log> log_;
  std::size_t opening_size_ = 0;
};

// True under CI (CI=true), where every peer tool of the tests is installed.
bool UnderCi();

}  // namespace testing_support
}  // namespace arbolet

// Skips a test whose peer tool (an archiver, say) is missing; under CI,
// where every peer is installed, the missing tool fails the test instead.
#define ARBOLET_SKIP_WITHOUT_PEER(tool)                                                      \
  do {                                                                                       \
    if (::arbolet::testing_support::UnderCi()) GTEST_FAIL() << tool " is not installed (CI must have it)"; \
    GTEST_SKIP() << "SKIPPED: " tool " is not installed";                                    \
  } while (false)
