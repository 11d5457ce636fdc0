/*
 * Writes and reads quoted fields, in which a quote of the enclosing kind is doubled, and splits a
 * line at its commas. UnquoteField and SplitFields both find the closing quote with SkipQuotedRun,
 * so they agree on where a quoted run ends.
 */
#include "config/quoted_field.h"

#include "shell/text_helpers.h"

namespace arbolet {

namespace {

bool IsQuote(char c) { return c == '\'' || c == '"'; }
// The cast keeps bytes above 127 from turning negative and passing as blanks where char is signed.
bool IsOuterBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// Position after the closing quote of the run opening at `open`, or npos.
std::size_t SkipQuotedRun(std::string_view text, std::size_t open) {
  const char quote = text[open];
  for (std::size_t i = open + 1; i < text.size(); ++i) {
    if (text[i] != quote) continue;
    // A doubled quote stands for one in the text and does not close the run: 'it''s' is skipped as
    // a whole and gives 7.
    if (i + 1 < text.size() && text[i + 1] == quote) {
      ++i;
      continue;
    }
    return i + 1;
  }
  return std::string_view::npos;
}

}  // namespace

std::string SingleQuoted(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    out.push_back(c);
    if (c == '\'') out.push_back('\'');
  }
  out.push_back('\'');
  return out;
}

std::string UnquoteField(std::string_view field) {
  std::size_t open = 0;
  while (open < field.size() && !IsQuote(field[open])) ++open;
  if (open >= field.size()) return {};
  const std::size_t end = SkipQuotedRun(field, open);
  if (end == std::string_view::npos) return {};
  const char quote = field[open];
  std::string text;
  // The closing quote is at end - 1, so the loop stops before it. For 'it''s' it takes i, t, one
  // quote and s.
  for (std::size_t i = open + 1; i + 1 < end; ++i) {
    text.push_back(field[i]);
    if (field[i] == quote) ++i;  // the second of a doubled pair
  }
  return text;
}

std::vector<std::string> SplitFields(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    std::size_t scan = start;
    while (scan < line.size() && IsOuterBlank(line[scan])) ++scan;
    if (scan < line.size() && IsQuote(line[scan])) {
      // Without a closing quote scan stays where it is, and the field ends at the next comma like
      // an unquoted one.
      const std::size_t end = SkipQuotedRun(line, scan);
      if (end != std::string_view::npos) scan = end;
    }
    // Searching from scan passes over commas inside the quotes: 'a,b',c gives two fields.
    const std::size_t comma = line.find(',', scan);
    const std::size_t stop = comma == std::string_view::npos ? line.size() : comma;
    fields.emplace_back(TrimControls(line.substr(start, stop - start)));
    // Tested after the field is added, so an empty line gives one empty field and a comma at the
    // end one more.
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return fields;
}

}  // namespace arbolet
