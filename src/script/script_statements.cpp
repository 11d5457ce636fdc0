// The statements of a running script other than blocks: output lines,
// declarations, Include, NewArea, Copy and Reformat.

#include <memory>
#include <string>

#include "filebase/area_lists.h"
#include "filebase/file_entry_operations.h"
#include "platform/file_system.h"
#include "script/group_statistics.h"
#include "script/script.h"
#include "script/script_lines.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/path_helpers.h"
#include "shell/text_helpers.h"
#include "text/case_table.h"
#include "text/error.h"

namespace arbolet {

namespace {

// An included file may include others, but a file that includes itself
// would grow the script without end; this many inclusions are plenty for
// any real script.
constexpr std::size_t kMaxIncludes = 256;

std::size_t SkipBlanks(std::string_view line, std::size_t at) {
  while (at < line.size() && line[at] == ' ') ++at;
  return at;
}

std::string_view WithoutTrailingBlanks(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

// Cuts a line into pieces of at most `width` characters, each ending at the
// last blank at or before the width; the blanks at a cut are dropped, and a
// word longer than the width is cut at the width.
std::vector<std::string_view> WrapText(std::string_view text, std::size_t width) {
  std::vector<std::string_view> pieces;
  while (text.size() > width) {
    const std::size_t blank = text.rfind(' ', width);
    std::string_view piece;
    if (blank == std::string_view::npos || blank == 0) {
      piece = text.substr(0, width);
      text.remove_prefix(width);
    } else {
      piece = text.substr(0, blank);
      text.remove_prefix(blank + 1);
    }
    piece = WithoutTrailingBlanks(piece);
    if (!piece.empty()) pieces.push_back(piece);
    text.remove_prefix(std::min(text.size(), SkipBlanks(text, 0)));
  }
  if (!text.empty()) pieces.push_back(text);
  return pieces;
}

}  // namespace

void Script::WriteOutput(std::size_t index) {
  const std::string_view line = lines_[index];
  if (line.empty()) {
    output_.WriteLine({});
    return;
  }
  const Value& value = EvaluateLine(index);
  switch (value.Type()) {
    case ValueType::Integer:
    case ValueType::Float:
    case ValueType::Bool: output_.WriteLine(ValueText(value).View()); return;
    case ValueType::String: output_.WriteLine(value.String()); return;
  }
  throw Error(GetText(1035));
}

void Script::Declare(ValueType type, std::string_view names) {
  std::size_t declared = 0;
  while (!names.empty()) {
    const std::size_t comma = names.find(',');
    const std::string_view piece = TrimControls(names.substr(0, comma));
    names.remove_prefix(comma == std::string_view::npos ? names.size() : comma + 1);
    if (piece.empty()) continue;
    CreateVar(type, piece);
    ++declared;
  }
  if (declared == 0) throw Error(GetText(1023));
}

// The Include line gives way to the file's lines, which run next.
void Script::Include(std::size_t index, std::string_view argument) {
  const std::string name = QuotedPart(argument);
  if (name.empty()) throw Error(FormatText(554, {name}));
  const std::string path = ResolveProgramFile(name);
  LogLine(FormatText(1029, {name}), 1);
  if (++includes_ > kMaxIncludes) throw Error(GetText(1037));
  std::vector<std::string> included = IncludedLines(platform::ReadWholeFile(path));
  std::vector<Statement> statements;
  std::vector<ExpressionCode> codes;
  statements.reserve(included.size());
  codes.reserve(included.size());
  for (const std::string& line : included) {
    statements.push_back(ClassifyLine(line));
    codes.emplace_back(ExpressionOf(line, statements.back()));
  }
  const auto offset = static_cast<std::ptrdiff_t>(index);
  lines_.insert(lines_.erase(lines_.begin() + offset), std::make_move_iterator(included.begin()),
                std::make_move_iterator(included.end()));
  statements_.insert(statements_.erase(statements_.begin() + offset), statements.begin(),
                     statements.end());
  codes_.insert(codes_.erase(codes_.begin() + offset), std::make_move_iterator(codes.begin()),
                std::make_move_iterator(codes.end()));
  next_ = index;
}

void Script::NewArea(std::size_t index) {
  const std::string_view line = lines_[index];
  std::size_t at = statements_[index].ArgumentAt;
  const std::string name = ReadQuoted(line, at);
  if (name.empty()) throw Error(GetText(1028));
  if (base_.FindArea(name)) throw Error(FormatText(1027, {name}));
  std::string group;
  bool sorted = false;
  for (at = SkipBlanks(line, at); at < line.size(); at = SkipBlanks(line, at)) {
    const std::size_t word_end = line.find_first_of(" '\"", at);
    const std::string_view word = line.substr(at, word_end - at);
    at = word_end == std::string_view::npos ? line.size() : word_end;
    if (SameText(word, "Group")) {
      at = SkipBlanks(line, at);
      group = ReadQuoted(line, at);
    } else if (SameText(word, "Sorted")) {
      sorted = true;
    } else {
      throw Error(GetText(1028));
    }
  }
  auto area = std::make_unique<FileArea>(name);
  area->Virtual = true;
  area->Group = group;
  area->AloneCmt = TriState::kNo;
  area->Sorted = sorted ? TriState::kYes : TriState::kNo;
  // Appended as it stands: a virtual area lives in memory only and does not
  // make the base one that needs writing back.
  base_.Areas().push_back(std::move(area));
  GroupOf(statistics_, group);
}

void Script::Copy(std::string_view argument) {
  if (!entry_) throw Error(GetText(1030));
  const std::string name = QuotedPart(argument);
  FileArea* target = base_.FindArea(name);
  if (!target) throw Error(FormatText(1031, {name}));
  if (target == area_) throw Error(GetText(1032));
  if (!target->Virtual) throw Error(GetText(1033));
  if (FindEntry(*target, entry_->FileName)) throw Error(FormatText(1034, {entry_->FileName}));
  const bool counts = !entry_->IsComment();
  const std::uint64_t bytes = entry_->IsMissing() ? 0 : entry_->Size;
  InsertEntry(*target, CloneEntry(*entry_));
  if (!counts) return;
  ++target->FileCount;
  target->ByteTotal += bytes;
  GroupStatistics& group = GroupOf(statistics_, target->Group);
  ++group.Files;
  group.Bytes += bytes;
}

// A width below 1 leaves the entry as it is: no piece could hold a
// character.
void Script::Reformat(std::string_view argument) {
  if (!entry_) throw Error(GetText(1016));
  const std::int32_t width = ParseInteger(TrimControls(argument));
  if (width < 1 || entry_->Lines.size() != 1) return;
  const std::string_view line = entry_->Lines.front();
  if (line.size() <= static_cast<std::size_t>(width)) return;
  std::unique_ptr<FileEntry> copy = CloneEntry(*entry_);
  copy->Lines.clear();
  for (std::string_view piece : WrapText(line, static_cast<std::size_t>(width))) AddLine(*copy, piece);
  copy->ResetCursor();
  variables_.FillDescriptionShape(*copy);
  copy_ = std::move(copy);
  entry_ = copy_.get();
}

}  // namespace arbolet
