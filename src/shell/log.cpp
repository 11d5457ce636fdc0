/*
 * Writes the log file and keeps the state by which the shell judges a run. The constructor writes
 * the opening block, Write adds marked lines and Close adds the closing line; all three go through
 * State::Append, which opens the file when needed and turns failures into IoError. LogLine and
 * TryLogLine reach whichever Log was last made current, through a pointer that does not own it.
 */
#include "shell/log.h"
#include "shell/version.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/code_page.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "shell/text_helpers.h"
#include "text/error.h"

namespace arbolet {

namespace {

constexpr std::string_view kMarks[8] = {".....", "  ", "> ", "* ", "? ", "! ", "!!", "!@#$%"};
// Counts the mark but not the line end, so a full line takes 257 bytes in the file.
constexpr std::size_t kMaxLineLength = 255;
constexpr std::size_t kDateLineLength = 70;
constexpr char kBlock = '\xB0';  // the light shade block of CP866
constexpr std::string_view kLineEnd = "\r\n";

Log* current_log = nullptr;

// Keeps the level a valid index into kMarks: -1 becomes 0 and 9 becomes 7.
int ClampLevel(int level) { return std::clamp(level, 0, 7); }

std::string DateLine(const platform::LocalTime& now) {
  std::string line = CharString(kBlock, 10) + " Date: " + platform::ShortDateText(now) +
                     "; Time: " + platform::LongTimeText(now) + " ";
  return PadRight(line, kDateLineLength, kBlock);
}

}  // namespace

struct Log::State {
  std::string path;
  bool close_each_line = false;
  LogClock clock;
  // Negative while no descriptor is held; Append then opens the file first.
  int file = -1;
  bool closed = false;
  int max_level = 0;
  std::vector<std::string> kept_lines;
  LogListener* listener = nullptr;

  void OpenFile() {
    file = platform::OpenForAppending(path);
    if (file < 0) throw IoError(FormatText(513, {path, platform::LastErrorText()}));
  }

  void CloseFile() {
    // The member is cleared before closing, so a failed close cannot lead to a second close of the
    // same descriptor.
    const int open_file = std::exchange(file, -1);
    if (open_file >= 0 && !platform::CloseDescriptor(open_file))
      throw IoError(FormatText(514, {path, platform::LastErrorText()}));
  }

  // Writes `bytes` to the log file, opening it around the write when each
  // line is closed. A file that refused a write is closed, so that the next
  // line tries afresh.
  void Append(std::string_view bytes) {
    if (file < 0) OpenFile();
    const bool written = platform::AppendBytes(file, bytes);
    // Fetched before the descriptor is closed, since that call could replace the system's last
    // error.
    const std::string reason = written ? std::string() : platform::LastErrorText();
    if (!written) {
      platform::CloseDescriptor(std::exchange(file, -1));
    } else if (close_each_line) {
      CloseFile();
    }
    if (!written) throw IoError(FormatText(514, {path, reason}));
  }
};

Log::Log(std::string path, bool close_each_line) : Log(std::move(path), close_each_line, platform::Now) {}

// The first Append also opens the file, so a path that cannot be opened throws here and no Log
// comes into being. The leading line end sets the block apart from an earlier run's text.
Log::Log(std::string path, bool close_each_line, LogClock clock) : state_(std::make_unique<State>()) {
  state_->path = std::move(path);
  state_->close_each_line = close_each_line;
  state_->clock = std::move(clock);
  const std::string block = std::string(kLineEnd) + DateLine(state_->clock()) + std::string(kLineEnd) +
                            std::string(kLineEnd) + "\x04 Arbolet " + std::string(kVersion) + " " +
                            std::string(platform::kPlatformTag) + " started" + std::string(kLineEnd);
  state_->Append(block);
}

Log::~Log() {
  // Cleared first, so that LogLine cannot reach a log that is going away.
  if (current_log == this) current_log = nullptr;
  try {
    Close();
  } catch (...) {
    // A log that cannot take its closing line at shutdown has nobody left
    // to tell.
  }
}

void Log::Write(std::string_view text, int level) {
  if (state_->closed) return;
  level = ClampLevel(level);
  // Raised before the file is touched: an error line that the disk refuses still counts in
  // HasErrors, though it is neither kept nor shown to the listener.
  state_->max_level = std::max(state_->max_level, level);
  std::string line = std::string(kMarks[level]) + std::string(text);
  if (line.size() > kMaxLineLength) line.resize(kMaxLineLength);
  state_->Append(line + std::string(kLineEnd));
  if (level >= 2) {
    state_->kept_lines.push_back(line);
    // The listener gets a reference into kept_lines, which a later Write or Close can invalidate;
    // it must copy what it wants to keep.
    if (state_->listener != nullptr) state_->listener->LineKept(state_->kept_lines.back());
  }
}

void Log::WriteWithSource(std::string_view message, std::string_view line, int line_number,
                          std::string_view file, int level) {
  Write(std::string(file) + " (" + std::to_string(line_number) + ") " + std::string(message), level);
  Write(line, 2);
}

void Log::Close() {
  if (state_->closed) return;
  // Set before writing, so a Close that throws is not tried again by the destructor. Append gives
  // up the descriptor itself when its write fails, so skipping CloseFile then leaks nothing.
  state_->closed = true;
  state_->kept_lines.clear();
  const std::string closing =
      " Arbolet finished at " + platform::LongTimeText(state_->clock()) + std::string(kLineEnd);
  state_->Append(closing);
  state_->CloseFile();
}

int Log::MaxLevel() const { return state_->max_level; }
bool Log::HasWarnings() const { return state_->max_level > 3; }
bool Log::HasErrors() const { return state_->max_level > 4; }
// The kept lines stay; only Close discards them.
void Log::ResetMaxLevel() { state_->max_level = 0; }

const std::vector<std::string>& Log::KeptLines() const { return state_->kept_lines; }
void Log::SetListener(LogListener* listener) { state_->listener = listener; }
const std::string& Log::Path() const { return state_->path; }

Log* CurrentLog() { return current_log; }
void SetCurrentLog(Log* log) { current_log = log; }

void LogLine(std::string_view text, int level) {
  if (current_log != nullptr) current_log->Write(text, level);
}

// Also true when no log is current, because LogLine then does nothing and nothing fails.
bool TryLogLine(std::string_view text, int level) noexcept {
  try {
    LogLine(text, level);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace arbolet
