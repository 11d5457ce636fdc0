#pragma once
// The keys of the main configuration file, in one table that the reader,
// the writer, the values of a new file and the list of keys all follow:
// for each key its section, the kind of value, the field of Config that
// holds it, its value in a new file and how it is written. Adding a key is
// adding a row (and the field that holds it).
//
// The sections are a table of their own, in the order they are written.
// A keyword section holds "keyword value" lines; an item section takes
// every line as an item of one list and has one row, whose name is empty.
// Within a section, keys are written in the order of their rows.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "config/config.h"
#include "ftn/ftn_address.h"

namespace arbolet {

enum class SectionBody : std::uint8_t { kKeywords, kItems };
enum class SectionWritten : std::uint8_t { kAlways, kWhenNotEmpty };

struct ConfigSection {
  std::string_view Name;
  SectionBody Body;
  SectionWritten Written;
};

// How a value is read and stored.
enum class KeyType : std::uint8_t {
  kBool,                // Yes/Y/True/T/1 or No/N/False/F/0; into a byte field as 1 or 0
  kInteger,             // a decimal whole number
  kChoice,              // 0, 1 or 2, into a byte field
  kText,                // stored unchanged
  // Names of files and directories: a relative name is one of the program
  // directory (program_path.h); the field holds the path, and the name is
  // written back as it was given (Config::NamesAsGiven).
  kDirectory,           // empty or an existing directory
  kProgramFile,         // empty or an existing file
  kFileName,            // a file that need not exist yet (the lists the runs write)
  kAddress,             // a FidoNet address, in full form when written
  kBaseAddress,         // an address that also becomes the base of the addresses read after it
  kPatternList,         // one wildcard pattern per line, in file order
  kCommandList,         // masks and a command per line, in file order
  kSortedTextSet,       // one text per line, kept sorted without duplicates
  kPoster,              // Area, From, Orig, To, Dest, Subject[, 'Script']
  kFinderArea,          // Area, From, Orig[, 'Script']
  kLink,                // address, 'password', flavour and flag words
  kAvail,               // address, 'file'[, Inactive]
};

// How a key's lines are written.
enum class KeyWritten : std::uint8_t {
  kAlways,       // one line, whatever the value
  kUnlessEmpty,  // one line, left out when the text is empty
  kEachItem,     // one line per item of the list
  kNever,        // read only
};

// Where a key's value is stored; none for a key that is read and ignored.
using KeyField = std::variant<std::monostate, bool Config::*, std::uint8_t Config::*, int Config::*,
                              std::string Config::*, FtnAddress Config::*, std::vector<std::string> Config::*,
                              SortedTextSet Config::*, std::vector<PostRequest> Config::*,
                              std::vector<Link> Config::*, std::vector<AvailEntry> Config::*>;

// What a new file makes of a place under the program directory, so that
// it loads again without errors and the first runs find what they read.
enum class PlaceMade : std::uint8_t {
  kDirectory,     // the directory itself
  kEmptyFile,     // an empty file when there is none, and its directory
  kItsDirectory,  // only the directory that is to hold the file
};

// A file or directory under the program directory, which a new file names
// in full.
struct InProgramDirectory {
  std::string_view Relative;
  PlaceMade Made;
};

// A key's value in a new file: a bool, a number, a text, an address, a
// place under the program directory, or the items of a list. None for a key
// that is never written, whose field a new file leaves as constructed.
using KeyDefault = std::variant<std::monostate, bool, int, std::string_view, FtnAddress, InProgramDirectory,
                                std::span<const std::string_view>>;

struct ConfigKey {
  std::string_view Name;     // the keyword; empty for the items of an item section
  std::string_view Section;  // a name of the section table, as spelt there
  KeyType Type;
  KeyField Field;
  KeyDefault Default;
  KeyWritten Written;
};

struct ConfigTable {
  std::span<const ConfigSection> Sections;  // in written order
  std::span<const ConfigKey> Keys;
};

// The field of the key in `config`; the key's field must be a T.
template <typename T>
T& FieldOf(Config& config, const ConfigKey& key) {
  return config.*std::get<T Config::*>(key.Field);
}
template <typename T>
const T& FieldOf(const Config& config, const ConfigKey& key) {
  return config.*std::get<T Config::*>(key.Field);
}

// The keys of the program's own configuration file.
const ConfigTable& MainConfigTable();

// The section of that name in any letter case, or null.
const ConfigSection* FindSection(const ConfigTable& table, std::string_view name);
// The key of that section (exact spelling) and keyword (any letter case),
// or null. The keyword "" finds the items of an item section.
const ConfigKey* FindKey(const ConfigTable& table, std::string_view section, std::string_view keyword);

// What would keep the reader or the writer from following the table: a
// field that does not fit the key's type, a default or a way of writing
// that does not fit it, a section that is not in the section table, a
// keyword twice in a section, an item section without exactly one row.
// Names the section and the key; none for a sound table. The program's own
// table is checked when it is compiled.
std::optional<std::string> TableProblem(const ConfigTable& table);

// One key as the manual lists it.
struct KeyListing {
  std::string_view Section;
  std::string_view Name;  // empty: the items of an item section
  std::string_view Type;  // the kind of value, in words ("bool", "directory", ...)
  // The value of a new file as written, one text per line (a place under
  // the program directory starts with "<program directory>/"); none for a
  // key that is never written.
  std::vector<std::string> Default;
  KeyWritten Written;
};

// Every key of the table in table order.
std::vector<KeyListing> ListConfigKeys(const ConfigTable& table);

// True for the kinds of value that name a file or a directory.
constexpr bool IsPathType(KeyType type) {
  return type == KeyType::kDirectory || type == KeyType::kProgramFile || type == KeyType::kFileName;
}

// Sets the key's value from its text, as a line of the file gives it: the
// text is converted and checked as the key's type says, and for a list key
// it adds an item. Refused, with Error carrying the text the sysop reads,
// are texts that are no value of the type, and values that the file could
// not carry back: a text longer than 255 characters (catalogue text 515),
// and a value whose line would read back as another one (516: blanks at
// its ends, a comment, a line feed, an item that reads as a header or
// not at all). The field then keeps its value. The reader sets every value
// through here, and an editor that sets a key from a text should too: what
// it accepts is then written back as it is.
void SetKeyValue(Config& config, const ConfigKey& key, std::string_view text);

}  // namespace arbolet
