#include "filebase/description_list_reader.h"

#include <optional>

#include "config/config.h"
#include "filebase/file_entry_operations.h"
#include "filebase/list_grammar.h"
#include "filebase/list_lines.h"
#include "shell/catalogue.h"
#include "shell/text_helpers.h"

namespace arbolet {

namespace {

// Positions below count from 1, as columns of the file do.
constexpr std::size_t kNameColumn = kListNameField;  // the last column of a fixed name field
constexpr std::size_t kContinuationColumn = kNameColumn + 1;  // where indented lines begin

std::string_view WithoutTrailingBlanks(std::string_view line) {
  const std::size_t end = line.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : line.substr(0, end + 1);
}

enum class LineKind { kFile, kComment, kContinuation };

LineKind Classify(std::string_view line) {
  if (line.empty() || line[0] == '>') return LineKind::kContinuation;
  if (IsCommentLine(line)) return LineKind::kComment;
  // Trailing blanks are gone, so a line that starts with a blank and is no
  // comment has 13 blanks or more.
  return line[0] == ' ' ? LineKind::kContinuation : LineKind::kFile;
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
    std::string name;
    std::size_t p;  // the position of the blank that ends the name
    if (line[0] == '"') {
      std::optional<QuotedListName> quoted = ReadQuotedListName(line);
      if (!quoted)
        throw ListQuoteError(FormatText(555, {line}),
                             ListReadFault{line_number_, std::string(line)});
      name = std::move(quoted->Name);
      p = quoted->End + 1;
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
    if (d <= line.size()) {
      if (const std::optional<ListCounter> counter = ReadListCounter(line.substr(d - 1))) {
        entry.DLC = counter->Value;
        d += counter->Width;
        if (config_.AlignDLC) counter_width_ = counter->Width;
      }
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
