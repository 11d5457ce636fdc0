/*
 * Builds file entries and maintains their description lines. Raw description bytes are split into
 * lines without control codes, AddLine drops lines that hold a configured bad string and trims the
 * rest, and Tidy strips empty edges and puts in a default text where nothing else is left. Names,
 * bad strings and defaults depend on the current configuration, so one must be set before entries
 * are made or filled.
 */
#include "filebase/file_entry_operations.h"

#include <cerrno>

#include "config/config.h"
#include "filebase/list_lines.h"
#include "platform/file_system.h"
#include "text/case_table.h"
#include "text/error.h"

namespace arbolet {

namespace {

std::string_view WithoutTrailingBlanks(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

bool HoldsBadString(const Config& config, std::string_view text) {
  for (const std::string& bad : config.BadStrings)
    if (text.find(bad) != std::string_view::npos) return true;
  return false;
}

constexpr char kEscape = '\x1b';
constexpr char kEndOfText = '\x1a';

// The end of the ANSI control sequence that starts with ESC [ at `at`: its
// parameter and intermediate bytes and its final letter.
std::size_t AfterControlSequence(std::string_view text, std::size_t at) {
  // Steps over ESC and [ first. For ESC [1;31m at 0 the loop runs from 2 to 6, the m, and 7 is
  // returned; a sequence cut off by the end of the text gives the text's size.
  at += 2;
  while (at < text.size() && static_cast<unsigned char>(text[at]) >= 0x20 &&
         static_cast<unsigned char>(text[at]) <= 0x3F)
    ++at;
  return at < text.size() ? at + 1 : at;
}

// Calls `take(line)` for each line of a description text, the control
// characters dealt with and each line cut to 255 characters.
template <typename Take>
void ForEachDescriptionLine(std::string_view text, Take&& take) {
  text = text.substr(0, kDescriptionByteLimit);
  text = text.substr(0, text.find(kEndOfText));
  std::string line;
  bool open = false;  // a line has begun that no line end closed yet
  for (std::size_t at = 0; at < text.size();) {
    const char c = text[at];
    if (c == '\n' || c == '\r') {
      take(std::string_view(line).substr(0, kMaxListLine));
      line.clear();
      open = false;
      // CR LF is one line end, while a lone CR or LF ends a line by itself; taken singly, the pair
      // would add an empty line after each line.
      at += c == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
      continue;
    }
    open = true;
    if (c == kEscape && at + 1 < text.size() && text[at + 1] == '[') {
      at = AfterControlSequence(text, at);
      continue;
    }
    // Without the cast, bytes from 0x80 up would be negative where char is signed and be lost as
    // control characters.
    if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') line += c;
    ++at;
  }
  // For "a\nb" this hands over b; after "a\nb\n" nothing is open, so a closing line end makes no
  // extra empty line.
  if (open) take(std::string_view(line).substr(0, kMaxListLine));
}

}  // namespace

const Config& EntryConfig() {
  const Config* config = CurrentConfig();
  if (!config) throw Error("File entries: no configuration");
  return *config;
}

std::unique_ptr<FileEntry> NewEntry(std::string_view name) {
  auto entry = std::make_unique<FileEntry>();
  entry->FileName = EntryConfig().FileNameApi == 0 ? ToUpper(name) : std::string(name);
  return entry;
}

std::unique_ptr<FileEntry> CloneEntry(const FileEntry& source) {
  std::unique_ptr<FileEntry> copy = NewEntry(source.FileName);
  copy->LongName = source.LongName;
  copy->Size = source.Size;
  copy->Time = source.Time;
  copy->DLC = source.DLC;
  copy->Magic = source.Magic;
  // Going through AddLine applies the current bad strings again, so the copy can have fewer lines
  // than the source.
  for (const std::string& line : source.Lines) AddLine(*copy, line);
  return copy;
}

void AddLine(FileEntry& entry, std::string_view text) {
  if (HoldsBadString(EntryConfig(), text)) return;
  entry.Lines.emplace_back(WithoutTrailingBlanks(text));
}

// An entry without lines counts as undescribed too. The default texts are looked for anywhere in a
// line, so a line with other words around a default still counts as default.
bool HasNoDescription(const FileEntry& entry) {
  const std::string own_default =
      FindCommand(EntryConfig().DefComment, entry.FileName).value_or(std::string());
  for (const std::string& line : entry.Lines) {
    if (line.empty() || line.find(kDefaultDescription) != std::string::npos) continue;
    if (!own_default.empty() && line.find(own_default) != std::string::npos) continue;
    return false;
  }
  return true;
}

void SetDefaultDescription(FileEntry& entry) {
  const std::string own_default =
      FindCommand(EntryConfig().DefComment, entry.FileName).value_or(std::string());
  entry.Lines.clear();
  entry.ResetCursor();
  AddLine(entry, own_default.empty() ? kDefaultDescription : std::string_view(own_default));
}

// Trailing lines go first, so when all lines are empty none are left to count from the front and
// the erase gets an empty range. Comment entries are never given a default text.
void Tidy(FileEntry& entry) {
  std::vector<std::string>& lines = entry.Lines;
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::size_t first = 0;
  while (first < lines.size() && lines[first].empty()) ++first;
  lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(first));
  if (!entry.IsComment() && HasNoDescription(entry)) SetDefaultDescription(entry);
}

void LoadDescription(FileEntry& entry, std::string_view contents) {
  entry.Lines.clear();
  entry.ResetCursor();
  ForEachDescriptionLine(contents, [&](std::string_view line) {
    // The limit is on lines kept, so lines that AddLine drops do not use it up.
    if (entry.Lines.size() >= kDescriptionLineLimit) return;
    const bool after_empty = !entry.Lines.empty() && entry.Lines.back().empty();
    AddLine(entry, line);
    if (after_empty && entry.Lines.size() > 1 && entry.Lines.back().empty()) entry.Lines.pop_back();
  });
  Tidy(entry);
}

void LoadDescriptionFile(FileEntry& entry, std::string_view path) {
  platform::BoundedRead read = platform::ReadRegularFile(path, kDescriptionByteLimit);
  if (read.Outcome == platform::BoundedRead::kMissing) {
    // The read gives an outcome rather than an error code, so the matching errno is set for
    // LastErrorText to put into words. Throwing here leaves the entry's old description untouched.
    errno = ENOENT;
    throw IoError(std::string(path) + ": " + platform::LastErrorText());
  }
  if (read.Outcome == platform::BoundedRead::kNotRegular) {
    errno = EINVAL;
    throw IoError(std::string(path) + ": " + platform::LastErrorText());
  }
  LoadDescription(entry, read.Bytes);
}

}  // namespace arbolet
