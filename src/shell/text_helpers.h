#pragma once
// Text operations shared by the loaders, the scripts and the robots: words of
// a line, the configuration line helpers, the few value conversions whose
// texts show in files and logs, and filling texts to a width. Texts are CP866
// bytes; positions are 0-based indexes into them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace arbolet {

// Words: a word is a maximal run of characters that are not in `delimiters`.
// Word numbers count from 1.
std::size_t WordCount(std::string_view text, std::string_view delimiters);
// Index of the first character of word `number`, or nothing when the text
// has fewer words.
std::optional<std::size_t> WordPosition(std::string_view text, std::size_t number,
                                        std::string_view delimiters);
// Word `number` itself; empty when the text has fewer words.
std::string ExtractWord(std::string_view text, std::size_t number, std::string_view delimiters);

struct KeywordLine {
  std::string Keyword;  // first blank-delimited word, upper-cased
  std::string Value;    // rest of the line from the second word on, unchanged
};
// Splits a configuration line into its keyword and value. The value is empty
// when the line has fewer than two words.
KeywordLine SplitKeyword(std::string_view line);

// Where the comment of a configuration line starts: at a ";" that begins the
// line or follows a blank or tab, outside a quoted value. A quoted value
// opens at a "'" that begins the line or follows a blank, tab or comma, and
// runs to the next "'" that is not doubled, so 'pa;ss' keeps its ";" and an
// apostrophe inside a word (Sysop's) opens nothing. A ";" right after other
// text (the masks *.txt;*.doc) is no comment either. npos when there is none.
std::size_t CommentStart(std::string_view line);

// Prepares a configuration line: drops a leading ";#", cuts the line at its
// comment, and trims characters with codes 0 to 32 on both sides.
std::string StripComment(std::string_view line);

// The text without its leading and trailing characters with codes 0 to 32.
std::string_view TrimControls(std::string_view text);
// The text without its leading and trailing blanks (code 32 only).
std::string_view TrimBlanks(std::string_view text);

// A decimal whole number with an optional sign, the whole text; anything
// else raises ConvertError "'<text>' is not a valid integer value".
std::int32_t ParseInteger(std::string_view text);
// The same for a number of 64 bits, such as the size of a file.
std::int64_t ParseLongInteger(std::string_view text);

// Yes/Y/True/T/1 and No/N/False/F/0 in any letter case. Anything else raises
// ConvertError with catalogue text 550 formatted with the text.
bool ParseBool(std::string_view text);
std::string_view BoolText(bool value);  // "Yes" or "No"

// "+2", "-3", "0".
std::string SignedText(std::int64_t number);
// `value` in hexadecimal with leading zeros to at least `digits` digits:
// the CRCs of TIC files ("0012ABCD"), binkd's outbound names ("0014").
enum class HexLetters { kUpper, kLower };
std::string HexText(std::uint64_t value, std::size_t digits, HexLetters letters);
// Two decimal digits with a leading zero. Outside 0..99 it raises Error
// ("TwoDigits: argument > 99"): callers pass hours, minutes, seconds, days.
std::string TwoDigits(int number);

// The text between the first quote character (' or ", whichever comes first)
// and the next occurrence of that same character; empty without such a pair.
std::string QuotedPart(std::string_view text);
// The text in double quotes when it contains a blank, else unchanged.
std::string QuoteIfBlank(std::string_view text);

// Reads a quoted text that starts at `position` (a ' or " that a matching
// quote follows) and moves `position` past the closing quote. Otherwise
// raises Error with catalogue text 555 formatted with the whole text, leaving
// `position` unchanged.
std::string ReadQuoted(std::string_view text, std::size_t& position);

// When the character at `position` has a code from 65 to 122 (the letters and
// the six signs between "Z" and "a"), the run of such characters and decimal
// digits that starts there, with `position` moved past it; otherwise empty,
// with `position` unchanged.
std::string ReadIdentifier(std::string_view text, std::size_t& position);

// Filling to a width; a longer text is cut to its first `width` characters.
std::string PadRight(std::string_view text, std::size_t width, char fill = ' ');
std::string PadLeft(std::string_view text, std::size_t width, char fill = ' ');
// Fills on both sides, the odd extra character on the right; a text as long
// as the width or longer comes back unchanged.
std::string CenterText(std::string_view text, std::size_t width, char fill = ' ');
std::string CharString(char c, std::size_t count);

}  // namespace arbolet
