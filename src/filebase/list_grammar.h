#pragma once
// The pieces of the description-list grammar that the reader and the writer
// must agree on, so that what one writes the other reads back:
//
//   quoted name   "..." at the start of a file line; a quote inside the
//                 name is doubled ("say ""hi"".zip" is say "hi".zip). The
//                 name ends at the first single quote.
//   counter       "[" digits and blanks "]" at the start of a description,
//                 taking the character after the "]" with it: "[012] ".
//   comment line  1 to 12 blanks and then text, or a line that opens with
//                 an empty quoted name ("" and whatever follows), which
//                 names no file.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace arbolet {

inline constexpr std::size_t kListNameField = 13;  // the columns of the fixed name field

struct ListCounter {
  std::int32_t Value = 0;
  std::size_t Width = 0;  // the brackets, what they hold and one character after them
};

// The counter at the start of `text`, or nothing when `text` does not open
// with one (no closing bracket, no digits, or a number beyond 32 bits).
std::optional<ListCounter> ReadListCounter(std::string_view text);

struct QuotedListName {
  std::string Name;
  std::size_t End = 0;  // the index just after the closing quote
};

// The quoted name that opens `line` (whose first character is the quote),
// or nothing when it is never closed.
std::optional<QuotedListName> ReadQuotedListName(std::string_view line);

// The name in quotes, each quote in it doubled.
std::string QuoteListName(std::string_view name);

// Whether the reader takes `line` for a comment line.
bool IsCommentLine(std::string_view line);

}  // namespace arbolet
