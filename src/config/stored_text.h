#pragma once
// Whether a text that the sysop typed into an editor can be kept in the
// configuration files and read back as it was typed. The loaders take
// everything from a ";" on for a comment, read a quoted value up to its
// next quote, split the lines of records (links, avail entries) at ",",
// drop the blanks at a value's ends and stop at control characters; the
// programs that read the classic layout of these files do the same without
// this program's care for quotes. An editor asks here before it stores a
// text and tells the sysop the reason when it refuses, so that nothing it
// accepts is cut or lost on the next load.

#include <optional>
#include <string>
#include <string_view>

namespace arbolet {

struct StoredTextRules {
  bool Required = false;      // an empty text is refused (names, tags)
  bool InRecordLine = false;  // a field of a line that the reader splits at ","
  bool NoParentStep = false;  // a name or tag that may become part of a path: no ".."
  bool OneWord = false;       // an echo tag, which requests and TICs carry as one word
  // An item of the pattern and command lists ("*.txt;*.doc unzip -o"): a
  // ";" right after other text separates masks and reads back as written;
  // one at the start or after a blank still starts a comment.
  bool MaskList = false;
};

// The rules of area names and echo tags that come from elsewhere (another
// program's files, a directory tree); a tag adds OneWord.
inline constexpr StoredTextRules kImportedNameRules{.Required = true, .NoParentStep = true};

// The reason, as the sysop reads it, why `text` cannot be stored; nothing
// when it can. Refused: an empty text when one is required (catalogue text
// 1240), more than 255 characters (515), blanks at either end (1245),
// control characters (1241), ";" (1242; in a mask list only where it
// starts a comment), quotes of either kind (1243), and "," in a record line
// (1244), ".." where a parent step is refused (1283), and a blank in a
// one-word text (1296).
std::optional<std::string> StoredTextProblem(std::string_view text, StoredTextRules rules = {});

// The same for a directory that the loaders require to exist (a download
// directory, the directory of a description list): StoredTextProblem with
// the text required, else catalogue text 1247 with the directory when it is
// not an existing directory.
std::optional<std::string> ExistingDirectoryProblem(std::string_view directory);

}  // namespace arbolet
