#pragma once
// Setting keys of the main configuration from the texts a setup dialog
// holds, all of them or none: every text is checked as the file would carry
// it back (config/stored_text.h) and then set on a copy of the
// configuration, exactly as the file's reader sets it (SetKeyValue: the
// conversion, the path of a name and its check, the name kept as given).
// A directory that does not exist is offered to be created (catalogue text
// 551). Only when every key took its text is the copy handed back, for the
// caller to put in place of the configuration.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/config.h"
#include "config/stored_text.h"

namespace arbolet::ui {

// How a typed text is checked: the shared rules of the stored texts, the
// most that the program the text goes on to takes (a message header's
// names, a packet's password), and, for a keyword value or an item line,
// the keyword its line is read back under ("" for an item).
struct TextCheck {
  StoredTextRules Rules;
  std::size_t MaxLength = 255;
  std::optional<std::string_view> Keyword;
};

// Raises Error with catalogue text 1246, `name` and the reason, when the
// text cannot be stored as it was typed: a reason of the shared rules, more
// than MaxLength characters (1316), or a line that would read back as
// another text (516).
void CheckStoredText(std::string_view name, std::string_view text, const TextCheck& check);

struct KeyText {
  std::string_view Section;
  std::string_view Keyword;
  std::string Text;
  // Beyond what the file carries: the most the text may hold for the program
  // it goes on to (a packet password has 8 characters), and whether an empty
  // text does.
  std::size_t MaxLength = 255;
  bool Required = false;
};

// The configuration with every key set from its text. Raises Error with
// catalogue text 1246 (the keyword and the reason) for the first text that
// does not do; `config` and the base address are then as they were. An
// address of the node's own (PrimaryAddr) becomes the base address of the
// addresses after it, as in the file.
Config WithKeyTexts(const Config& config, const std::vector<KeyText>& texts);

// The number of a text: empty is 0 when `empty_is_zero`, else the decimal
// number of the text (outer blanks dropped). Raises Error with the number
// parser's text, named by the keyword.
int NumberOf(std::string_view keyword, std::string_view text, bool empty_is_zero = false);

// The text a dialog shows for a name of a file or directory: the name as the
// sysop gave it while the field still holds its path, else the path.
std::string NameAsGiven(const Config& config, std::string_view keyword, const std::string& path);

}  // namespace arbolet::ui
