#pragma once
// A small node for the tosser's tests: its directories in a temporary
// directory, a configuration with three links, an area base with one area,
// the catalogue, a log, and the TIC run on all of it.

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "config/area_base.h"
#include "config/config.h"
#include "shell/test_support.h"
#include "tic/tic_run.h"

namespace arbolet::tic_testing {

inline const FtnAddress kOurs{2, 5020, 1, 0};
inline const FtnAddress kUplink{2, 5020, 2, 0};    // password "up", AutoCreate, AutoLink, Notify
inline const FtnAddress kDownlink{2, 5020, 3, 0};  // password "down", Crash
inline const FtnAddress kPaused{2, 5020, 4, 0};    // password "paused", Pause

class TestNode {
 public:
  TestNode();
  ~TestNode();

  const std::string& Root() const { return dir_.Path(); }
  std::string Path(const std::string& name) const { return dir_.File(name); }
  std::string Read(const std::string& name) const { return dir_.Read(name); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }
  std::string Write(const std::string& name, const std::string& bytes) const { return dir_.Write(name, bytes); }
  // The names a directory of the node holds, sorted.
  std::vector<std::string> Names(const std::string& directory) const;

  // A file in the inbound and its CRC.
  std::uint32_t Arrive(const std::string& name, const std::string& bytes) const;
  // A TIC in the inbound from the uplink for `file` in `area`, with the
  // CRC given and more lines after the standard ones.
  std::string TicFrom(const std::string& tic_name, const std::string& area, const std::string& file,
                      std::uint32_t crc, const std::string& more = "") const;

  // The area "Files" in files/area with the echo FILES (uplink 2, downlinks
  // 2, 3, 4), and the passthrough echo PASS (same links).
  FileArea& Area() { return *area_; }
  FileEcho& Echo() { return *echo_; }
  FileEcho& PassEcho() { return *pass_echo_; }

  // One TIC run; the random part of new TIC names counts from 1.
  void Run();
  // The log lines of the runs so far.
  std::vector<std::string> LogLines() const { return log_.Lines(); }
  bool Logged(const std::string& line) const { return log_.Has(line); }

  Config config;
  AreaBase base;

 private:
  testing_support::TempDir dir_;
  testing_support::TestLog log_;
  FileArea* area_ = nullptr;
  FileEcho* echo_ = nullptr;
  FileEcho* pass_echo_ = nullptr;
  std::uint16_t next_random_ = 1;
};

}  // namespace arbolet::tic_testing
