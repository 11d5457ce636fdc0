#pragma once
// The log: the program's record of a run, one CP866 text file beside the
// executable to which every subsystem appends lines with a level mark. It also
// keeps the lines of level 2 and above in memory for the log window, and the
// highest level written so far, by which the shell tells whether loading went
// cleanly.
//
//   level  mark     used for
//   0      "....."  script trace
//   1      "  "     details
//   2      "> "     quoted input line
//   3      "* "     start of a step
//   4      "? "     warning
//   5      "! "     error
//   6      "!!"     the area control file could not be written
//   7      "!@#$%"  (unused)

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace arbolet {

// Told of every kept line; the interactive mode's log window attaches here.
class LogListener {
 public:
  virtual ~LogListener() = default;
  virtual void LineKept(const std::string& line) = 0;
};

// Where the log takes the local date and time of its opening block and
// closing line from; the system clock unless a test fixes it.
using LogClock = std::function<platform::LocalTime()>;

class Log {
 public:
  // Opens (appending; creating when missing) and writes the opening block.
  // With `close_each_line` the file is reopened for every line and closed
  // after it, so every line is on disk as soon as it is written. Raises
  // IoError when the file cannot be opened.
  Log(std::string path, bool close_each_line);
  Log(std::string path, bool close_each_line, LogClock clock);
  // Closes the log (closing line included) unless Close already did.
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  // Writes mark and text as one line (cut to 255 characters with the mark).
  // Raises IoError when the file cannot be reopened or written.
  void Write(std::string_view text, int level);
  // "<file> (<line_number>) <message>" at `level`, then `line` at level 2.
  void WriteWithSource(std::string_view message, std::string_view line, int line_number,
                       std::string_view file, int level);
  // Writes the closing line and closes the file; discards the kept lines.
  // Writes after Close go nowhere.
  void Close();

  int MaxLevel() const;
  bool HasWarnings() const;  // MaxLevel above 3
  bool HasErrors() const;    // MaxLevel above 4
  // Closing the log window resets the highest level to 0.
  void ResetMaxLevel();

  // The lines of level 2 and above, as written (mark and text).
  const std::vector<std::string>& KeptLines() const;
  // The listener (not owned; null to detach) is told of each kept line.
  void SetListener(LogListener* listener);
  const std::string& Path() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The process-wide log: null outside its lifetime (a Log that is destroyed
// while it is the current one clears it). Writes through LogLine while no log
// is open go nowhere.
Log* CurrentLog();
void SetCurrentLog(Log* log);
void LogLine(std::string_view text, int level);

// LogLine for the paths that report a failure: a log that cannot take the
// line must not raise a second error there. False when the line was lost.
bool TryLogLine(std::string_view text, int level) noexcept;

}  // namespace arbolet
