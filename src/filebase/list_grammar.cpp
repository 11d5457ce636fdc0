/*
 * Reads and writes the small pieces of a description-list line: counters, quoted names and comment
 * lines. The quoting and unquoting functions are inverses, and the comment test relies on the
 * unquoting one, so a change to the quote rule must be made in both. Malformed input gives nothing
 * and raises no error.
 */
#include "filebase/list_grammar.h"

#include <charconv>

#include "shell/text_helpers.h"

namespace arbolet {

namespace {

constexpr char kQuote = '"';

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<ListCounter> ReadListCounter(std::string_view text) {
  // A bracket with at most one character after it holds no counter.
  if (text.size() < 3 || text[0] != '[') return std::nullopt;
  std::size_t close = 1;
  while (close < text.size() && (text[close] == ' ' || IsDigit(text[close]))) ++close;
  if (close >= text.size() || text[close] != ']') return std::nullopt;
  // Blanks around the digits are allowed, but not between them: "[1 2]" stops the conversion at
  // the blank, short of the end, and is no counter.
  const std::string_view digits = TrimBlanks(text.substr(1, close - 1));
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
    return std::nullopt;
  // For "[012] text" the bracket closes at 4, giving value 12 and width 6. The character after the
  // bracket is counted even when there is none: "[1]" gives width 4.
  return ListCounter{value, close + 2};
}

std::optional<QuotedListName> ReadQuotedListName(std::string_view line) {
  QuotedListName quoted;
  // Starts behind the opening quote, which the caller must have checked.
  for (std::size_t at = 1; at < line.size(); ++at) {
    if (line[at] != kQuote) {
      quoted.Name.push_back(line[at]);
    } else if (at + 1 < line.size() && line[at + 1] == kQuote) {
      quoted.Name.push_back(kQuote);
      ++at;
    } else {
      quoted.End = at + 1;
      return quoted;
    }
  }
  return std::nullopt;
}

std::string QuoteListName(std::string_view name) {
  std::string quoted(1, kQuote);
  for (const char c : name) {
    quoted.push_back(c);
    if (c == kQuote) quoted.push_back(kQuote);
  }
  quoted.push_back(kQuote);
  return quoted;
}

bool IsCommentLine(std::string_view line) {
  if (!line.empty() && line[0] == kQuote) {
    // An opening quote that is never closed makes no comment line.
    const std::optional<QuotedListName> quoted = ReadQuotedListName(line);
    return quoted && quoted->Name.empty();
  }
  const std::size_t text = line.find_first_not_of(' ');
  return text != std::string_view::npos && text >= 1 && text < kListNameField;
}

}  // namespace arbolet
