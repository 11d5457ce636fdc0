#include "filebase/description_list_writer.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "config/config.h"
#include "filebase/file_entry_operations.h"
#include "filebase/list_grammar.h"
#include "filebase/list_lines.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/text_helpers.h"
#include "text/cp866_literal.h"
#include "text/format.h"

namespace arbolet {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
// The widest counter field: "[2147483647] ".
constexpr std::size_t kWidestCounter = 13;

struct Layout {
  std::uint8_t Formatting = 0;
  bool UseDLC = false;
  bool AlignDLC = false;
};

Layout CurrentLayout() {
  const Config& config = EntryConfig();
  return {config.Formatting, config.UseDLC, config.AlignDLC};
}

std::string_view WithoutTrailingBlanks(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

// The name as the first word of a line, quoted when the reader would not
// take it back as it stands: a blank would end it, and a leading quote or
// ">" would make the line something else.
std::string NameText(std::string_view name) {
  if (name.find(' ') == std::string_view::npos && name.front() != '"' && name.front() != '>')
    return std::string(name);
  return QuoteListName(name);
}

// What comes before the counter: the name filled to the fixed field under
// layouts 0 and 1 (a longer name and one blank), the name and one blank
// under layout 2.
std::string NameField(std::string_view name, const Layout& layout) {
  std::string field = NameText(name);
  if (layout.Formatting <= 1 && field.size() < kListNameField)
    field.resize(kListNameField, ' ');
  else
    field.push_back(' ');
  return field;
}

// At least three digits; a larger counter widens the field (filling to a
// width would cut it).
std::string CounterText(std::int32_t counter) {
  std::string digits = std::to_string(counter);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return "[" + digits + "] ";
}

// Under layout 2 the reader takes a description that begins in column 14
// after blanks for one written in the fixed field of layout 0, and drops
// those blanks.
bool BlanksReadAsPadding(std::size_t field, std::string_view first, const Layout& layout) {
  if (layout.Formatting != 2) return false;
  // The name ends in column `field`, its blank follows, the line after it.
  const std::size_t text = first.find_first_not_of(' ');
  return text != std::string_view::npos && text > 0 && field + 2 + text == kListNameField + 1;
}

// Whether the first line must stand behind a counter field to be read back
// as it is: it would be read as a counter, or lose its leading blanks.
bool NeedsCounterField(std::size_t field, std::string_view first, const Layout& layout) {
  return ReadListCounter(first).has_value() || BlanksReadAsPadding(field, first, layout);
}

// `line` cut to `room` characters, as the reader will see it.
void Cut(std::string& line, std::size_t room) {
  if (line.size() > room) line.resize(room);
  line.resize(WithoutTrailingBlanks(line).size());
}

// A line break would end the line early; the reader cannot see one inside a
// line at all.
void WithoutLineBreaks(std::string& line) { std::replace(line.begin(), line.end(), '\n', ' '); }

// The text before the first description line of a file entry: the name
// field, and the counter field when there is one.
struct FirstLinePrefix {
  std::string Field;
  std::string Counter;  // empty when no counter is written
};

// Cuts the first description line to the room the line leaves it, and
// chooses the counter field. Nothing when the name leaves no room at all.
std::optional<FirstLinePrefix> FitFirstLine(FileEntry& entry, const Layout& layout) {
  if (entry.DLC < 0) entry.DLC = 0;
  FirstLinePrefix prefix{NameField(entry.FileName, layout), CounterText(entry.DLC)};
  const std::size_t name_length = prefix.Field.size() - 1;  // without the blank that ends it
  const auto room = [&](bool with_counter) -> std::size_t {
    const std::size_t used = prefix.Field.size() + (with_counter ? prefix.Counter.size() : 0);
    return used < kMaxListLine ? kMaxListLine - used : 0;
  };
  bool counter = layout.UseDLC;
  if (room(counter) == 0) return std::nullopt;
  if (!entry.Lines.empty()) {
    std::string& first = entry.Lines.front();
    Cut(first, room(counter));
    if (!counter && NeedsCounterField(name_length, first, layout)) {
      if (room(true) == 0) return std::nullopt;
      Cut(first, room(true));
      // Cut shorter, the line may need the field no more; it then fits
      // without it all the more.
      counter = NeedsCounterField(name_length, first, layout);
    }
  }
  if (!counter) prefix.Counter.clear();
  return prefix;
}

// Brings a file entry into the form the list can hold and returns its first
// line's prefix, or nothing when the entry cannot be written at all. What is
// cut is cut in the entry too, so that it says what the file will say.
std::optional<FirstLinePrefix> FitFileEntry(FileEntry& entry, const Layout& layout) {
  if (entry.FileName.find('\n') != std::string::npos) return std::nullopt;
  std::optional<FirstLinePrefix> prefix;
  std::vector<std::string> before;
  do {
    before = entry.Lines;
    // The reader drops empty lines at either end and gives an entry without
    // a description the default one; so must the entry.
    Tidy(entry);
    for (std::string& line : entry.Lines) WithoutLineBreaks(line);
    prefix = FitFirstLine(entry, layout);
    if (!prefix) return std::nullopt;
    const std::size_t lead = layout.Formatting == 0
                                 ? kListNameField + (layout.AlignDLC ? prefix->Counter.size() : 0)
                                 : 1;
    for (std::size_t i = 1; i < entry.Lines.size(); ++i) Cut(entry.Lines[i], kMaxListLine - lead);
  } while (entry.Lines != before);
  return prefix;
}

// The same for a comment entry: false when it has no line left to write.
bool FitComment(FileEntry& entry) {
  std::vector<std::string> before;
  do {
    before = entry.Lines;
    for (std::size_t i = 0; i < entry.Lines.size(); ++i) {
      std::string& line = entry.Lines[i];
      WithoutLineBreaks(line);
      // Later lines that are no comment lines go out after ">".
      Cut(line, kMaxListLine - (i == 0 || line.empty() || IsCommentLine(line) ? 0 : 1));
    }
    Tidy(entry);
    if (entry.Lines.empty()) return false;
    // The first line opens the comment only as a comment line: blanks up to
    // the twelfth column, then text.
    std::string& first = entry.Lines.front();
    if (!IsCommentLine(first)) {
      const std::size_t text = first.find_first_not_of(' ');
      if (text >= kListNameField)
        first.erase(0, text - (kListNameField - 1));
      else
        first.insert(0, 1, ' ');
    }
  } while (entry.Lines != before);
  return true;
}

void AppendLine(std::string_view line, std::string& out) {
  out.append(WithoutTrailingBlanks(line)).append(kLineEnd);
}

void AppendComment(const FileEntry& entry, std::string& out) {
  for (std::size_t i = 0; i < entry.Lines.size(); ++i) {
    const std::string& line = entry.Lines[i];
    // A later line that would not read back as a comment line (it came from
    // a continuation line) goes out as one again; written as it is, it
    // would come back as a file entry or join the entry before.
    if (i > 0 && !line.empty() && !IsCommentLine(line))
      AppendLine(">" + line, out);
    else
      AppendLine(line, out);
  }
}

void AppendFileEntry(const FileEntry& entry, const FirstLinePrefix& prefix, const Layout& layout,
                     std::string& out) {
  AppendLine(
      prefix.Field + prefix.Counter + (entry.Lines.empty() ? std::string() : entry.Lines.front()),
      out);
  const std::size_t indent = kListNameField + (layout.AlignDLC ? prefix.Counter.size() : 0);
  for (std::size_t i = 1; i < entry.Lines.size(); ++i) {
    if (layout.Formatting == 0)
      AppendLine(std::string(indent, ' ') + entry.Lines[i], out);
    else
      AppendLine(">" + entry.Lines[i], out);
  }
}

}  // namespace

std::string ShownName(std::string_view name) {
  std::string shown(name);
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 32) c = '?';
  return shown;
}

bool ListCanHoldName(std::string_view name) {
  if (name.empty()) return false;
  if (std::any_of(name.begin(), name.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 32; }))
    return false;
  return NameField(name, CurrentLayout()).size() + kWidestCounter < kMaxListLine;
}

std::string DescriptionListText(DescriptionList& list) {
  const Layout layout = CurrentLayout();
  std::string out;
  std::vector<const FileEntry*> left_out;
  for (const auto& entry : list.All()) {
    if (entry->IsComment()) {
      if (FitComment(*entry))
        AppendComment(*entry, out);
      else
        left_out.push_back(entry.get());
      continue;
    }
    if (const std::optional<FirstLinePrefix> prefix = FitFileEntry(*entry, layout)) {
      AppendFileEntry(*entry, *prefix, layout, out);
      continue;
    }
    LogLine(FormatText(1366,
                   {ShownName(entry->FileName)}),
            4);
    left_out.push_back(entry.get());
  }
  // Entries that are not in the file are no longer in the list either.
  if (!left_out.empty())
    list.RemoveIf([&](const FileEntry& entry) {
      return std::find(left_out.begin(), left_out.end(), &entry) != left_out.end();
    });
  return out;
}

}  // namespace arbolet
