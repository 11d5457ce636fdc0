/*
 * Joins an entry's lines into one text for editing, and splits an edited text back into lines,
 * which for a comment entry are first given an indent that keeps them comments.
 */
#include "ui/entry_description.h"

#include <vector>

#include "filebase/file_entry_operations.h"

namespace arbolet::ui {

namespace {

constexpr std::size_t kLineLength = 255;
// More leading blanks than these make a line continue the entry before.
constexpr std::size_t kCommentIndent = 12;

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    const std::size_t stop = end == std::string_view::npos ? text.size() : end;
    lines.emplace_back(text.substr(start, std::min(stop - start, kLineLength)));
    if (end == std::string_view::npos) break;
    // CR LF counts as one break, while two LFs in a row give an empty line between them. A break
    // at the very end adds no further line.
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

// A comment line as the list reader takes it for one.
std::string CommentLine(std::string line) {
  const std::size_t text = line.find_first_not_of(' ');
  if (text == std::string::npos) return {};
  // The added blank counts towards the 255 characters, so a full line loses its last one.
  if (text == 0) return " " + line.substr(0, kLineLength - 1);
  // With 15 leading blanks the first 3 are dropped and 12 remain.
  if (text > kCommentIndent) return line.substr(text - kCommentIndent);
  return line;
}

}  // namespace

std::string DescriptionText(const FileEntry& entry) {
  std::string text;
  for (const std::string& line : entry.Lines) text += line + "\r\n";
  return text;
}

void CommitDescription(FileEntry& entry, std::string_view text) {
  entry.Lines.clear();
  for (std::string& line : SplitLines(text)) AddLine(entry, entry.IsComment() ? CommentLine(std::move(line)) : line);
  Tidy(entry);
}

}  // namespace arbolet::ui
