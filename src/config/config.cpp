/*
 * Gives a configuration its new-file values and answers lookups on its links, uplinks and pattern
 * lists. SetDefaults walks a key table and lets DefaultStore write each default through the row's
 * field, creating files and directories on the way. Links stay sorted by address because lookup
 * and insertion both go through LinkPosition. FindUplink goes from a tag through the avail
 * entries, whose area lists are read once and cached, to FindLink. The forms of SetDefaults, Load
 * and Save without a table pass on the main one.
 */
#include "config/config.h"

#include <algorithm>

#include "config/config_keys.h"
#include "config/program_path.h"
#include "config/text_lines.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/replacement_file.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/path_helpers.h"
#include "shell/text_helpers.h"
#include "shell/user_interface.h"
#include "shell/wildcard.h"
#include "text/case_table.h"

namespace arbolet {

namespace {

// Not owned: SetCurrentConfig stores just the pointer, so its caller keeps the object alive while
// it is set here.
Config* g_config = nullptr;

std::string TempPathFromEnvironment() {
  // TEMP wins over TMPDIR, and a variable that is set but empty counts as unset.
  for (const char* name : {"TEMP", "TMPDIR"})
    if (auto value = platform::GetEnvironment(name); value && !value->empty()) return *value;
  return "/tmp";
}

// The masks of a pattern-command line: its first blank-delimited word.
std::string_view MasksOf(std::string_view line) {
  const std::size_t blank = line.find(' ');
  return blank == std::string_view::npos ? line : line.substr(0, blank);
}

std::string CommandOf(std::string_view line) {
  const std::size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return {};
  // Skips a run of blanks: "*.ha  ha ey" has its first blank at 4 and its command at 6, giving "ha
  // ey". A line of masks alone gives an empty command.
  const std::size_t start = line.find_first_not_of(' ', blank);
  return start == std::string_view::npos ? std::string() : std::string(line.substr(start));
}

// Reads an uplink's area list: the first word of each line, in upper case.
SortedTextSet ReadAvailAreas(const AvailEntry& entry) {
  SortedTextSet areas;
  const std::string text = FormatText(826, {entry.Address.ToText(), entry.FileName});
  LogLine(text, 3);
  ScopedStatus status(text);
  std::string contents;
  try {
    contents = platform::ReadWholeFile(ProgramPath(entry.FileName));
  } catch (const IoError&) {
    // AvailAreas keeps this empty set as it would a full one, so an unreadable file is not tried
    // again for that entry.
    return areas;
  }
  StartProgress(static_cast<std::int64_t>(contents.size()));
  for (const TextLine& line : SplitTextLines(contents)) {
    const std::string word = ExtractWord(line.Text, 1, " ");
    // Upper case here must match the ToUpper in FindUplink, as the set compares bytes. Blank lines
    // give no word and are left out.
    if (!word.empty()) areas.insert(ToUpper(word));
    Progress(static_cast<std::int64_t>(line.End));
  }
  return areas;
}

// A place under the program directory, named in full and made as its row
// says so that the file loads again without errors.
std::string MakePlace(InProgramDirectory place) {
  const std::string path = ProgramPath(place.Relative);
  if (place.Made == PlaceMade::kDirectory) {
    platform::CreateDirectories(path);
    return path;
  }
  // The parent has to exist before an empty file can be written into it. For kItsDirectory the
  // work ends with the parent: "fido/freq.dir" makes "fido" but no file.
  const std::size_t slash = path.find_last_of(platform::kSeparators);
  if (slash != std::string::npos) platform::CreateDirectories(path.substr(0, slash));
  if (place.Made == PlaceMade::kEmptyFile && !platform::FileExists(path)) platform::ReplaceFileContents(path, "");
  return path;
}

// Stores a key's value of a new file in its field.
class DefaultStore {
 public:
  DefaultStore(Config& config, const ConfigKey& key) : config_(config), key_(key) {}

  void operator()(std::monostate) const {}
  void operator()(bool value) const {
    // A yes/no key may lie on a byte field, as FieldFits allows, so the field's type and not the
    // key's decides how the value is stored.
    if (Holds<std::uint8_t>()) Field<std::uint8_t>() = value ? 1 : 0;
    else Field<bool>() = value;
  }
  void operator()(int value) const {
    if (Holds<std::uint8_t>()) Field<std::uint8_t>() = static_cast<std::uint8_t>(value);
    else Field<int>() = value;
  }
  // A name of a file is given as the sysop would write it, and its field
  // holds the path it stands for.
  void operator()(std::string_view text) const {
    if (!IsPathType(key_.Type)) {
      Field<std::string>() = std::string(text);
      return;
    }
    Field<std::string>() = ProgramPath(text);
    // Runs after the field is set, since the name is compared with the path now stored there.
    KeepNameAsGiven(config_, key_.Name, text, Field<std::string>());
  }
  void operator()(const FtnAddress& address) const { Field<FtnAddress>() = address; }
  void operator()(InProgramDirectory place) const {
    Field<std::string>() = MakePlace(place);
    // A place is stored as a full path, so a relative name left from earlier would no longer
    // belong to it.
    config_.NamesAsGiven.erase(std::string(key_.Name));
  }
  // Records have no defaults of their own (a sound table gives them none).
  void operator()(std::span<const std::string_view> items) const {
    switch (key_.Type) {
      // The set sorts the items and drops duplicates, while the pattern and command lists of the
      // default case keep table order.
      case KeyType::kSortedTextSet: Field<SortedTextSet>() = SortedTextSet(items.begin(), items.end()); break;
      case KeyType::kPoster: case KeyType::kFinderArea: Field<std::vector<PostRequest>>().clear(); break;
      case KeyType::kLink: Field<std::vector<Link>>().clear(); break;
      case KeyType::kAvail: Field<std::vector<AvailEntry>>().clear(); break;
      default: Field<std::vector<std::string>>().assign(items.begin(), items.end()); break;
    }
  }

 private:
  template <typename T>
  bool Holds() const {
    return std::holds_alternative<T Config::*>(key_.Field);
  }
  template <typename T>
  T& Field() const {
    return FieldOf<T>(config_, key_);
  }

  Config& config_;
  const ConfigKey& key_;
};

// The first link whose address is not below `address`.
std::vector<Link>::iterator LinkPosition(std::vector<Link>& links, const FtnAddress& address) {
  // A binary search, right only while the list is sorted by Compare. The result may be end() or a
  // link with a higher address, so callers test for equality themselves.
  return std::lower_bound(links.begin(), links.end(), address,
                          [](const Link& l, const FtnAddress& a) { return Compare(l.Address, a) < 0; });
}

}  // namespace

Config::Config() : TempPath(TempPathFromEnvironment()) {}

void Config::SetDefaults() { SetDefaults(MainConfigTable()); }

void Config::SetDefaults(const ConfigTable& table) {
  // Rows without a default reach the monostate overload and change nothing, so AllfixMode leaves
  // the value that the Formatting row stored.
  for (const ConfigKey& key : table.Keys) std::visit(DefaultStore(*this, key), key.Default);
}
void Config::Load(std::string_view path) { Load(path, MainConfigTable()); }
void Config::Save(std::string_view path) { Save(path, MainConfigTable()); }

Link* Config::FindLink(const FtnAddress& address) {
  const auto it = LinkPosition(Links, address);
  return it != Links.end() && it->Address == address ? &*it : nullptr;
}

const Link* Config::FindLink(const FtnAddress& address) const {
  // The cast is sound because the other overload only reads, and the result is const again.
  return const_cast<Config*>(this)->FindLink(address);
}

bool Config::AddLink(const Link& link) { return InsertLink(Links, link) != nullptr; }

const Link* Config::FindUplink(std::string_view tag) const {
  const std::string wanted = ToUpper(tag);
  for (const AvailEntry& entry : Avail) {
    if (entry.Inactive) continue;
    // The first active entry offering the tag decides. If its address is not among the links the
    // answer is null, and later entries are not asked.
    if (AvailAreas(entry).count(wanted)) return FindLink(entry.Address);
  }
  return nullptr;
}

const SortedTextSet& AvailAreas(const AvailEntry& entry) {
  // Areas is mutable, so the list can be filled in through a const entry. The returned reference
  // lives as long as the entry keeps its list.
  if (!entry.Areas) entry.Areas = ReadAvailAreas(entry);
  return *entry.Areas;
}

Link* InsertLink(std::vector<Link>& links, const Link& link) {
  const auto it = LinkPosition(links, link.Address);
  if (it != links.end() && it->Address == link.Address) return nullptr;
  // The pointer is good until the vector next grows or shifts its elements.
  return &*links.insert(it, link);
}

bool MatchesAny(const PatternList& list, std::string_view name) {
  return std::any_of(list.begin(), list.end(),
                     [&](const std::string& pattern) { return MatchWildcard(pattern, name); });
}

std::optional<std::string> FindCommand(const PatternCommandList& list, std::string_view name) {
  for (const std::string& line : list) {
    const std::string_view masks = MasksOf(line);
    std::size_t start = 0;
    // With "*.zip,*.rar unzip -o" the masks are 11 characters long: the first pass tests 0 to 5,
    // the second 6 to 11, and start becomes 12, which ends the loop. Empty masks, as between two
    // commas, are passed over.
    while (start <= masks.size()) {
      std::size_t end = masks.find_first_of(",;", start);
      if (end == std::string_view::npos) end = masks.size();
      const std::string_view mask = masks.substr(start, end - start);
      // A matching line without a command returns an empty string, which differs from nullopt, the
      // answer when no mask matched.
      if (!mask.empty() && MatchWildcard(mask, name)) return CommandOf(line);
      start = end + 1;
    }
  }
  return std::nullopt;
}

void KeepNameAsGiven(Config& config, std::string_view keyword, std::string_view name, std::string_view path) {
  if (name == path)
    config.NamesAsGiven.erase(std::string(keyword));
  else
    config.NamesAsGiven[std::string(keyword)] = std::string(name);
}

Config* CurrentConfig() { return g_config; }
void SetCurrentConfig(Config* config) { g_config = config; }

}  // namespace arbolet
