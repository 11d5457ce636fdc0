/*
 * Sorts a genre text by its opening characters and turns it into a table name, a fixed word or the
 * cleaned text itself.
 */
#include "melodex/id3v2_genre.h"

#include "melodex/clean_field.h"
#include "melodex/genre_table.h"

namespace arbolet::melodex {

namespace {

bool AllDigits(std::string_view text) {
  // Without this, "()" would count as the number 0 and become "Blues".
  if (text.empty()) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The table's name for a number of digits; nothing past the table (a
// number of more than three digits is past it, and never overflows).
std::optional<std::string> NumberedGenre(std::string_view digits) {
  if (digits.size() > 3) return std::nullopt;
  unsigned number = 0;
  for (const char c : digits) number = number * 10 + static_cast<unsigned>(c - '0');
  // The cast wraps, so 256 would look up entry 0; the test of the uncast number turns such values
  // away.
  if (const std::optional<std::string_view> name = GenreName(static_cast<unsigned char>(number));
      name && number < kGenreCount)
    return std::string(*name);
  return std::nullopt;
}

std::optional<std::string> NonEmpty(std::string_view text) {
  std::string cleaned = CleanField(text);
  if (cleaned.empty()) return std::nullopt;
  return cleaned;
}

}  // namespace

std::optional<std::string> Id3v2Genre(std::string_view text) {
  // This must come before the test for a single parenthesis. Dropping one of the two leaves "(Not)
  // a number" from "((Not) a number".
  if (text.starts_with("((")) return NonEmpty(text.substr(1));
  if (AllDigits(text)) return NumberedGenre(text);
  if (!text.starts_with('(')) return NonEmpty(text);
  const std::size_t close = text.find(')');
  if (close == std::string_view::npos) return NonEmpty(text);
  const std::string_view code = text.substr(1, close - 1);
  const std::string_view refinement = text.substr(close + 1);
  if (code == "RX") return std::string("Remix");
  if (code == "CR") return std::string("Cover");
  // A known number wins over its refinement; one past the table falls through, so "(148)Chiptune"
  // still gives "Chiptune".
  if (AllDigits(code))
    if (std::optional<std::string> name = NumberedGenre(code)) return name;
  return NonEmpty(refinement);
}

}  // namespace arbolet::melodex
