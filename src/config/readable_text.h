#pragma once
// Whether a text that the sysop types for the main configuration file comes
// back as itself after the file is written and read again, and if not, why,
// in words the sysop can act on. Editors check every typed text here before
// they store it, so that nothing they accept is cut or changed by the next
// load: the reason names what the reader would do to the text.
//
// The rules follow the reader (config_lines.h): outer blanks and control
// characters of a line go, a ";" after a blank starts a comment, a line of
// "[" to "]" is a header, the fields of a record line are split at "," (and
// one that opens with a quote is read as a quoted one), and
// a text holds at most 255 characters. Texts in quotes (passwords, file
// names, scripts) keep blanks, commas and semicolons, quotes included.
// Control characters are refused everywhere: what reads back would be
// invisible in the file and in the dialogs.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace arbolet {

// Where a text stands in a line of the file.
enum class TextPlace : std::uint8_t {
  kValue,   // the value of a keyword line ("Inbound          /srv/in")
  kItem,    // an item line of an item section, alone on its line
  kField,   // an unquoted field of a record line (a Poster's From, Subject)
  kQuoted,  // a quoted field of a record line (a password, a file, a script)
};

struct TextRule {
  TextPlace Place = TextPlace::kValue;
  bool Required = false;          // an empty text does not do (never for an item)
  std::size_t MaxLength = 255;    // what the reader (or the program the text goes on to) takes
  // For a keyword value or an item: the keyword of its line ("" for an
  // item), with which the line is also read back as a whole once the rules
  // found nothing.
  std::string_view Keyword;
};

// Why the text would not come back as itself, a catalogue text; none when it
// would.
std::optional<std::string> UnreadableReason(std::string_view text, const TextRule& rule);

// Raises Error with catalogue text 1310, `name` and the reason, when there
// is one.
void CheckReadable(std::string_view name, std::string_view text, const TextRule& rule);

}  // namespace arbolet
