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

#include <string>
#include <string_view>
#include <vector>

namespace arbolet {

// Told of every kept line; the interactive mode's log window attaches here.
class LogListener {
 public:
  virtual ~LogListener() = default;
  virtual void LineKept(const std::string& line) = 0;
};

class Log {
 public:
  // Opens (appending; creating when missing) and writes the opening block.
  // Raises IoError when the file cannot be opened.
  Log(std::string path, bool close_each_line);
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
  void Close();

  int MaxLevel() const;
  bool HasWarnings() const;  // MaxLevel above 3
  bool HasErrors() const;    // MaxLevel above 4
  // Closing the log window resets the highest level to 0.
  void ResetMaxLevel();

  const std::vector<std::string>& KeptLines() const;
  void SetListener(LogListener* listener);
  const std::string& Path() const;

 private:
  struct State;
  State* state_;
};

// The process-wide log: null outside its lifetime. Writes through LogLine
// while no log is open go nowhere.
Log* CurrentLog();
void SetCurrentLog(Log* log);
void LogLine(std::string_view text, int level);

}  // namespace arbolet
