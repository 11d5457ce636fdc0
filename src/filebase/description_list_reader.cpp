#include "filebase/description_list_reader.h"

#include <charconv>
#include <optional>

#include "config/config.h"
#include "filebase/file_entry_operations.h"
#include "filebase/list_lines.h"
#include "shell/text_helpers.h"

namespace arbolet {

namespace {

// Positions below count from 1, as columns of the file do; `Column(line,
// p)` is the character at position p.
constexpr std::size_t kNameColumn = 13;          // the last column of a fixed name field
constexpr std::size_t kContinuationColumn = 14;  // where indented lines begin

char Column(std::string_view line, std::size_t position) { return line[position - 1]; }

std::string_view WithoutTrailingBlanks(std::string_view line) {
  const std::size_t end = line.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : line.substr(0, end + 1);
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

enum class LineKind { kFile, kComment, kContinuation };

LineKind Classify(std::string_view line) {
  if (line.empty() || line[0] == '>') return LineKind::kContinuation;
  if (line[0] != ' ') return LineKind::kFile;
  // Trailing blanks are gone, so text follows the leading blanks.
  return line.find_first_not_of(' ') <= 12 ? LineKind::kComment : LineKind::kContinuation;
}

class ListParser {
 public:
  ListParser(DescriptionList& list, const Config& config) : list_(list), config_(config) {}

  void Take(std::string_view line) {
    ++line_number_;
    switch (Classify(line)) {
      case LineKind::kFile:
        FileLine(line);
        break;
      case LineKind::kComment:
        CommentLine(line);
        break;
      case LineKind::kContinuation:
        ContinuationLine(line);
        break;
    }
  }

 private:
  void FileLine(std::string_view line) {
    std::string quoted;
    std::string_view name;
    std::size_t p;  // the position of the blank that ends the name
    if (line[0] == '"') {
      std::size_t after = 0;
      try {
        quoted = ReadQuoted(line, after);
        name = quoted;
      } catch (const Error& error) {
        throw ListQuoteError(error.Text(), ListReadFault{line_number_, std::string(line)});
      }
      p = after + 1;
    } else {
      const std::size_t blank = line.find(' ');
      name = line.substr(0, blank);
      p = blank == std::string_view::npos ? line.size() : blank + 1;
    }
    p = DescriptionColumn(line, p);

    FileEntry& entry = list_.Append(NewEntry(name));
    last_ = &entry;
    std::size_t d = p + 1;
    counter_width_ = 0;
    if (const auto width = ReadCounter(line, d, entry)) {
      d += *width;
      if (config_.AlignDLC) counter_width_ = *width;
    }
    if (d <= line.size()) AddLine(entry, line.substr(d - 1));
  }

  // The position after which the description begins.
  std::size_t DescriptionColumn(std::string_view line, std::size_t p) const {
    if (config_.Formatting <= 1) {
      // A name longer than the fixed field is written with one blank after
      // it; its description starts there, not inside the name.
      return p > kNameColumn ? p : kNameColumn;
    }
    if (p < kNameColumn) {
      const std::size_t text = line.find_first_not_of(' ', p);
      if (text != std::string_view::npos && text + 1 == kContinuationColumn) return kNameColumn;
    }
    return p;
  }

  // "[", digits and blanks, "]" at position d: the counter is stored and its
  // width (brackets, digits and the character after them) returned.
  std::optional<std::size_t> ReadCounter(std::string_view line, std::size_t d,
                                         FileEntry& entry) const {
    if (d + 2 > line.size() || Column(line, d) != '[') return std::nullopt;
    std::size_t j = d + 1;
    while (j <= line.size() && (Column(line, j) == ' ' || IsDigit(Column(line, j)))) ++j;
    if (j > line.size() || Column(line, j) != ']') return std::nullopt;
    const std::string_view digits = Trimmed(line.substr(d, j - d - 1));
    std::int32_t counter = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), counter);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
      return std::nullopt;
    entry.DLC = counter;
    return j - d + 2;
  }

  void CommentLine(std::string_view line) {
    if (!last_ || !last_->IsComment()) last_ = &list_.Append(std::make_unique<FileEntry>());
    AddLine(*last_, line);
  }

  void ContinuationLine(std::string_view line) {
    if (!last_) return;
    if (!line.empty() && line[0] == '>') {
      AddLine(*last_, line.substr(1));
      return;
    }
    const std::size_t start = kContinuationColumn - 1 + counter_width_;
    AddLine(*last_, start < line.size() ? line.substr(start) : std::string_view());
  }

  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  DescriptionList& list_;
  const Config& config_;
  FileEntry* last_ = nullptr;
  std::size_t counter_width_ = 0;
  std::size_t line_number_ = 0;
};

}  // namespace

void ReadDescriptionList(std::string_view contents, DescriptionList& list) {
  ListParser parser(list, EntryConfig());
  ForEachListLine(contents,
                  [&](std::string_view line) { parser.Take(WithoutTrailingBlanks(line)); });
}

}  // namespace arbolet
