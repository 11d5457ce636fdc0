/*
 * Cuts, converts and fills short texts, keeping no state between calls. The word functions share
 * one way of scanning, which notices where a word begins, and the keyword splitter builds on them;
 * the comment stripper relies on a quote-aware search of its own. The parsers take the whole text
 * or throw. The two Read functions instead work through a longer text: the caller keeps the
 * position, and it moves only when something was read.
 */
#include "shell/text_helpers.h"

#include <charconv>

#include "shell/catalogue.h"
#include "text/case_table.h"
#include "text/error.h"

namespace arbolet {

namespace {

bool IsDelimiter(char c, std::string_view delimiters) {
  return delimiters.find(c) != std::string_view::npos;
}

bool IsQuote(char c) { return c == '\'' || c == '"'; }

bool IsIdentifierStart(char c) {
  const unsigned char code = static_cast<unsigned char>(c);
  return code >= 65 && code <= 122;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The cast matters where char is signed: CP866 letters from code 128 up would be negative there
// and would be trimmed as if they were controls.
bool IsControlOrBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

template <typename Integer>
Integer ParseWhole(std::string_view text) {
  Integer value = 0;
  std::string_view digits = text;
  // One sign at the most: after a '+' the digits must follow.
  if (!digits.empty() && digits.front() == '+') {
    digits.remove_prefix(1);
    if (!digits.empty() && digits.front() == '-') digits = {};
  }
  // from_chars takes a "-" but no "+" and no leading blank, stops at the first foreign character
  // and reports overflow through ec. Comparing its end with the end of the digits refuses "12k",
  // where it stops after two characters.
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
    throw ConvertError("'" + std::string(text) + "' is not a valid integer value");
  return value;
}

}  // namespace

std::size_t WordCount(std::string_view text, std::string_view delimiters) {
  std::size_t count = 0;
  bool in_word = false;
  for (char c : text) {
    const bool delimiter = IsDelimiter(c, delimiters);
    if (!delimiter && !in_word) ++count;
    in_word = !delimiter;
  }
  return count;
}

std::optional<std::size_t> WordPosition(std::string_view text, std::size_t number,
                                        std::string_view delimiters) {
  std::size_t count = 0;
  bool in_word = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool delimiter = IsDelimiter(text[i], delimiters);
    // The counter moves only at the start of a word and before the comparison, so number 0 never
    // matches. For "a,,b" with "," and number 2 it reaches 2 at index 3.
    if (!delimiter && !in_word && ++count == number) return i;
    in_word = !delimiter;
  }
  return std::nullopt;
}

std::string ExtractWord(std::string_view text, std::size_t number, std::string_view delimiters) {
  const std::optional<std::size_t> start = WordPosition(text, number, delimiters);
  if (!start) return {};
  std::size_t end = *start;
  while (end < text.size() && !IsDelimiter(text[end], delimiters)) ++end;
  return std::string(text.substr(*start, end - *start));
}

KeywordLine SplitKeyword(std::string_view line) {
  KeywordLine result;
  result.Keyword = ToUpper(ExtractWord(line, 1, " "));
  if (const std::optional<std::size_t> value = WordPosition(line, 2, " "))
    result.Value = std::string(line.substr(*value));
  return result;
}

std::size_t CommentStart(std::string_view line) {
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // The test for i == 0 comes first so that line[i - 1] is not read before the line; the comma
    // test below is guarded the same way.
    const bool after_gap = i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t';
    if (quoted) {
      if (c != '\'') continue;
      // Skipping the second quote of a pair keeps it from being seen as a closing one. A quote
      // that never closes leaves the rest of the line quoted, so no comment is found in it.
      if (i + 1 < line.size() && line[i + 1] == '\'') {
        ++i;  // a doubled quote stays inside the value
      } else {
        quoted = false;
      }
    } else if (c == ';' && after_gap) {
      return i;
    } else if (c == '\'' && (after_gap || line[i - 1] == ',')) {
      quoted = true;
    }
  }
  return std::string_view::npos;
}

std::string StripComment(std::string_view line) {
  if (line.starts_with(";#")) line.remove_prefix(2);
  // Without a comment, npos goes in as the length and substr keeps the whole line. Trimming comes
  // last so that the gap before the ";" goes too.
  return std::string(TrimControls(line.substr(0, CommentStart(line))));
}

std::string_view TrimControls(std::string_view text) {
  while (!text.empty() && IsControlOrBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsControlOrBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  // A text of blanks alone has no first index, and substr(npos) would throw.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::int32_t ParseInteger(std::string_view text) { return ParseWhole<std::int32_t>(text); }

std::int64_t ParseLongInteger(std::string_view text) { return ParseWhole<std::int64_t>(text); }

bool ParseBool(std::string_view text) {
  for (std::string_view word : {"Yes", "Y", "True", "T", "1"})
    if (SameText(text, word)) return true;
  for (std::string_view word : {"No", "N", "False", "F", "0"})
    if (SameText(text, word)) return false;
  throw ConvertError(FormatText(550, {text}));
}

std::string_view BoolText(bool value) { return value ? "Yes" : "No"; }

std::string HexText(std::uint64_t value, std::size_t digits, HexLetters letters) {
  const std::string_view symbols = letters == HexLetters::kUpper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string text;
  // Digits come out lowest first and go in at the front; the loop runs at least once so that 0
  // still yields "0". 0x14 gives "4", then "14", and with 4 digits asked for "0014".
  do {
    text.insert(text.begin(), symbols[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  if (text.size() < digits) text.insert(0, digits - text.size(), '0');
  return text;
}

std::string SignedText(std::int64_t number) {
  if (number == 0) return "0";
  // The magnitude is taken unsigned so that the most negative number keeps
  // a single minus sign.
  const std::uint64_t magnitude =
      number < 0 ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
  return (number < 0 ? "-" : "+") + std::to_string(magnitude);
}

std::string TwoDigits(int number) {
  if (number > 99) throw Error("TwoDigits: argument > 99");
  if (number < 0) throw Error("TwoDigits: argument < 0");
  return {static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10)};
}

std::string QuotedPart(std::string_view text) {
  const std::size_t open = text.find_first_of("'\"");
  if (open == std::string_view::npos) return {};
  const std::size_t close = text.find(text[open], open + 1);
  if (close == std::string_view::npos) return {};
  return std::string(text.substr(open + 1, close - open - 1));
}

std::string QuoteIfBlank(std::string_view text) {
  if (text.find(' ') == std::string_view::npos) return std::string(text);
  return "\"" + std::string(text) + "\"";
}

std::string ReadQuoted(std::string_view text, std::size_t& position) {
  if (position < text.size() && IsQuote(text[position])) {
    const std::size_t close = text.find(text[position], position + 1);
    if (close != std::string_view::npos) {
      std::string quoted(text.substr(position + 1, close - position - 1));
      // Assigned after a closing quote is found, so both failures leave the position untouched. A
      // doubled quote is not special here, unlike in CommentStart: 'it''s' read from 0 gives "it"
      // and position 4.
      position = close + 1;
      return quoted;
    }
  }
  throw Error(FormatText(555, {text}));
}

std::string ReadIdentifier(std::string_view text, std::size_t& position) {
  // An empty result does not advance the position, so a loop over identifiers has to step past the
  // character itself.
  if (position >= text.size() || !IsIdentifierStart(text[position])) return {};
  std::size_t end = position;
  while (end < text.size() && (IsIdentifierStart(text[end]) || IsDigit(text[end]))) ++end;
  std::string identifier(text.substr(position, end - position));
  position = end;
  return identifier;
}

std::string PadRight(std::string_view text, std::size_t width, char fill) {
  if (text.size() >= width) return std::string(text.substr(0, width));
  return std::string(text) + std::string(width - text.size(), fill);
}

std::string PadLeft(std::string_view text, std::size_t width, char fill) {
  if (text.size() >= width) return std::string(text.substr(0, width));
  return std::string(width - text.size(), fill) + std::string(text);
}

std::string CenterText(std::string_view text, std::size_t width, char fill) {
  if (text.size() >= width) return std::string(text);
  // The return above keeps width - text.size() from wrapping round. A gap of 3 splits into 1 on
  // the left and 2 on the right.
  const std::size_t left = (width - text.size()) / 2;
  const std::size_t right = width - text.size() - left;
  return std::string(left, fill) + std::string(text) + std::string(right, fill);
}

std::string CharString(char c, std::size_t count) { return std::string(count, c); }

}  // namespace arbolet
