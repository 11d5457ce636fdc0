/*
 * Holds the table that ties each keyword of the configuration file to its section, type, Config
 * field, new-file value and way of writing. The checks below it are constexpr, so FirstFault runs
 * on the main table during compilation and a row that does not fit stops the build. TableProblem
 * runs the same checks on a table given at run time and words the result. FindSection and FindKey
 * look rows up by name, and ListConfigKeys turns them into a readable listing. A new key needs a
 * row here and a field in Config of a type that FieldFits accepts.
 */
#include "config/config_keys.h"

#include "config/config_defaults.h"
#include "shell/text_helpers.h"
#include "text/case_table.h"

namespace arbolet {

namespace {

using enum KeyType;
using enum KeyWritten;
using namespace std::string_view_literals;
namespace d = config_defaults;

// --- values of a new file, as rows spell them ---

constexpr KeyDefault kNone;
// Naming the alternative leaves no conversion to choose one. The alternative matters, because
// DefaultFits checks it and std::visit picks the code that stores it.
constexpr KeyDefault kYes(std::in_place_type<bool>, true);
constexpr KeyDefault kNo(std::in_place_type<bool>, false);
// The address is value-initialised, and a new file holds it until a real one is entered.
constexpr KeyDefault kZeroAddress(std::in_place_type<FtnAddress>);
// An empty span, the one value DefaultFits takes for record lists. For the other lists it means
// that a new file starts without items.
constexpr KeyDefault kNoItems(std::in_place_type<std::span<const std::string_view>>);

// Serves both kInteger and kChoice rows; for a choice DefaultFits also demands 0, 1 or 2.
constexpr KeyDefault Number(int value) { return KeyDefault(std::in_place_type<int>, value); }
// Places under the program directory: a directory, made; a file, made
// empty when there is none; the name of a file that runs write, whose
// directory is made.
constexpr KeyDefault Directory(std::string_view relative) {
  // Only describes the place. Nothing touches the disk until SetDefaults stores the value.
  return InProgramDirectory{relative, PlaceMade::kDirectory};
}
constexpr KeyDefault EmptyFile(std::string_view relative) {
  return InProgramDirectory{relative, PlaceMade::kEmptyFile};
}
// Nothing creates the file itself, so a row using this must name one that may be absent.
constexpr KeyDefault FileName(std::string_view relative) {
  return InProgramDirectory{relative, PlaceMade::kItsDirectory};
}
// The span does not own its items, so they must outlive the table, as the namespace-scope arrays
// of config_defaults do.
constexpr KeyDefault Items(std::span<const std::string_view> items) { return items; }

// For keywords that are recognised but have nowhere to go. KeyFault lets such a row pass only when
// it is never written.
constexpr KeyField kIgnored;

// clang-format off
constexpr ConfigSection kSections[] = {
    {"System",     SectionBody::kKeywords, SectionWritten::kAlways},
    {"Files.Bbs",  SectionBody::kKeywords, SectionWritten::kAlways},
    {"FileList",   SectionBody::kKeywords, SectionWritten::kAlways},
    {"DIZ",        SectionBody::kItems,    SectionWritten::kWhenNotEmpty},
    {"Viewer",     SectionBody::kItems,    SectionWritten::kWhenNotEmpty},
    {"Archive",    SectionBody::kItems,    SectionWritten::kWhenNotEmpty},
    {"Fetch",      SectionBody::kItems,    SectionWritten::kWhenNotEmpty},
    {"DefComment", SectionBody::kItems,    SectionWritten::kWhenNotEmpty},
    {"Exclude",    SectionBody::kItems,    SectionWritten::kWhenNotEmpty},
    {"Forget",     SectionBody::kItems,    SectionWritten::kWhenNotEmpty},
    {"BadStrings", SectionBody::kItems,    SectionWritten::kWhenNotEmpty},
    {"FTN",        SectionBody::kKeywords, SectionWritten::kAlways},
    {"Poster",     SectionBody::kItems,    SectionWritten::kWhenNotEmpty},
    {"Finder",     SectionBody::kKeywords, SectionWritten::kWhenNotEmpty},
    {"FileEcho",   SectionBody::kKeywords, SectionWritten::kAlways},
    {"Links",      SectionBody::kItems,    SectionWritten::kWhenNotEmpty},
    {"Avail",      SectionBody::kItems,    SectionWritten::kWhenNotEmpty},
};

// TempPath is no key: it always comes from the environment.
constexpr ConfigKey kKeys[] = {
    // keyword         section       type            field                    new file                     written
    {"FileNameApi",    "System",     kChoice,        &Config::FileNameApi,    Number(0),                   kAlways},

    {"Formatting",     "Files.Bbs",  kChoice,        &Config::Formatting,     Number(0),                   kAlways},
    // Yes reads as Formatting 1, No as 0.
    {"AllfixMode",     "Files.Bbs",  kBool,          &Config::Formatting,     kNone,                       kNever},
    {"WrapSingle",     "Files.Bbs",  kBool,          &Config::WrapSingle,     kYes,                        kAlways},
    {"UseAloneCmt",    "Files.Bbs",  kBool,          &Config::UseAloneCmt,    kNo,                         kAlways},
    {"Sorted",         "Files.Bbs",  kBool,          &Config::Sorted,         kYes,                        kAlways},
    {"UseDLC",         "Files.Bbs",  kBool,          &Config::UseDLC,         kNo,                         kAlways},
    {"AlignDLC",       "Files.Bbs",  kBool,          &Config::AlignDLC,       kYes,                        kAlways},
    {"ReadOnly",       "Files.Bbs",  kBool,          &Config::ReadOnly,       kNo,                         kAlways},
    {"BAK_Level",      "Files.Bbs",  kInteger,       &Config::BAK_Level,      Number(0),                   kAlways},
    {"DropMissing",    "Files.Bbs",  kBool,          &Config::DropMissing,    kYes,                        kAlways},
    {"TouchNew",       "Files.Bbs",  kBool,          &Config::TouchNew,       kYes,                        kAlways},
    {"KeepOldCmt",     "Files.Bbs",  kBool,          &Config::KeepOldCmt,     kNo,                         kAlways},
    {"NewFilesAge",    "Files.Bbs",  kInteger,       &Config::NewFilesAge,    Number(10),                  kAlways},
    {"BestCount",      "Files.Bbs",  kInteger,       &Config::BestCount,      Number(20),                  kAlways},
    {"CD_Timeout",     "Files.Bbs",  kInteger,       &Config::CD_Timeout,     Number(30),                  kAlways},

    {"ScanNewFiles",   "FileList",   kBool,          &Config::ScanNewFiles,   kYes,                        kAlways},
    {"BuildAllList",   "FileList",   kBool,          &Config::BuildAllList,   kYes,                        kAlways},
    {"BuildNewList",   "FileList",   kBool,          &Config::BuildNewList,   kYes,                        kAlways},
    {"BuildNewRep",    "FileList",   kBool,          &Config::BuildNewRep,    kYes,                        kAlways},
    {"BuildBestArea",  "FileList",   kBool,          &Config::BuildBestArea,  kNo,                         kAlways},
    {"FileAreaCtl",    "FileList",   kProgramFile,   &Config::FileAreaCtl,    EmptyFile("FileArea.Ctl"),   kUnlessEmpty},
    {"AllFilesList",   "FileList",   kFileName,      &Config::AllFilesList,   "AllFiles.Txt"sv,            kUnlessEmpty},
    {"NewFilesList",   "FileList",   kFileName,      &Config::NewFilesList,   "NewFiles.Txt"sv,            kUnlessEmpty},
    {"FreqDirList",    "FileList",   kFileName,      &Config::FreqDirList,    FileName(d::kFreqDirList),   kUnlessEmpty},
    {"MagicFiles",     "FileList",   kFileName,      &Config::MagicFiles,     EmptyFile(d::kMagicFiles),   kUnlessEmpty},
    {"AllFilesScript", "FileList",   kProgramFile,   &Config::AllFilesScript, "AllFiles.Scr"sv,            kUnlessEmpty},
    {"NewFilesScript", "FileList",   kProgramFile,   &Config::NewFilesScript, "NewFiles.Scr"sv,            kUnlessEmpty},
    // The web page: off in a new file; one line naming the page turns it on.
    {"WebFilesList",   "FileList",   kFileName,      &Config::WebFilesList,   ""sv,                        kUnlessEmpty},
    {"WebFilesScript", "FileList",   kProgramFile,   &Config::WebFilesScript, ""sv,                        kUnlessEmpty},
    // The scripts of these lists are named in the Poster and Finder lines.
    {"NewRepScript",   "FileList",   kText,          kIgnored,                kNone,                       kNever},
    {"FinderScript",   "FileList",   kText,          kIgnored,                kNone,                       kNever},

    {"",               "DIZ",        kPatternList,   &Config::DIZ,            Items(d::kDIZ),              kEachItem},
    {"",               "Viewer",     kCommandList,   &Config::Viewer,         Items(d::kViewer),           kEachItem},
    {"",               "Archive",    kCommandList,   &Config::Archive,        Items(d::kArchive),          kEachItem},
    {"",               "Fetch",      kCommandList,   &Config::Fetch,          Items(d::kFetch),            kEachItem},
    {"",               "DefComment", kCommandList,   &Config::DefComment,     kNoItems,                    kEachItem},
    {"",               "Exclude",    kPatternList,   &Config::Exclude,        Items(d::kExclude),          kEachItem},
    {"",               "Forget",     kPatternList,   &Config::Forget,         kNoItems,                    kEachItem},
    {"",               "BadStrings", kSortedTextSet, &Config::BadStrings,     kNoItems,                    kEachItem},

    {"PrimaryAddr",    "FTN",        kBaseAddress,   &Config::PrimaryAddr,    kZeroAddress,                kAlways},
    {"RobotAddr",      "FTN",        kAddress,       &Config::RobotAddr,      kZeroAddress,                kAlways},
    {"UTC",            "FTN",        kInteger,       &Config::UTC,            Number(2),                   kAlways},
    {"Inbound",        "FTN",        kDirectory,     &Config::Inbound,        Directory(d::kInbound),      kUnlessEmpty},
    {"Outbound",       "FTN",        kDirectory,     &Config::Outbound,       Directory(d::kOutbound),     kUnlessEmpty},
    {"Netmail",        "FTN",        kDirectory,     &Config::Netmail,        Directory(d::kNetmail),      kUnlessEmpty},
    {"PktPassword",    "FTN",        kText,          &Config::PktPassword,    ""sv,                        kUnlessEmpty},

    {"",               "Poster",     kPoster,        &Config::Posters,        kNoItems,                    kEachItem},

    {"Robot",          "Finder",     kPatternList,   &Config::FinderRobots,   kNoItems,                    kEachItem},
    {"Area",           "Finder",     kFinderArea,    &Config::FinderAreas,    kNoItems,                    kEachItem},

    {"OutTicPath",     "FileEcho",   kDirectory,     &Config::OutTicPath,     Directory(d::kOutTicPath),   kUnlessEmpty},
    {"BadTicPath",     "FileEcho",   kDirectory,     &Config::BadTicPath,     Directory(d::kBadTicPath),   kUnlessEmpty},
    {"AutoCreate",     "FileEcho",   kDirectory,     &Config::AutoCreate,     Directory(d::kAutoCreate),   kUnlessEmpty},
    {"Passthrough",    "FileEcho",   kDirectory,     &Config::Passthrough,    Directory(d::kPassthrough),  kUnlessEmpty},
    {"HatchPw",        "FileEcho",   kText,          &Config::HatchPw,        "Replace_me_at_setup!!!!"sv, kUnlessEmpty},
    {"AreaFixHelp",    "FileEcho",   kFileName,      &Config::AreaFixHelp,    "AreaMgr.Hlp"sv,             kUnlessEmpty},
    {"Robot",          "FileEcho",   kPatternList,   &Config::Robots,         Items(d::kRobots),           kEachItem},

    {"",               "Links",      kLink,          &Config::Links,          kNoItems,                    kEachItem},
    {"",               "Avail",      kAvail,         &Config::Avail,          kNoItems,                    kEachItem},
};
// clang-format on

constexpr ConfigTable kMainTable{kSections, kKeys};

// --- soundness of a table ---

struct TableFault {
  std::string_view What;  // empty: no fault
  // Section and Key are views of the table's own text, so a fault must not outlive the table it
  // describes.
  std::string_view Section;
  std::string_view Key;
  int KeyRow = -1;      // index of the key at fault
  int SectionRow = -1;  // index of the section at fault
};

// Keywords and section names are ASCII; the comparison the reader makes
// with the CP866 case table agrees with this one on them.
constexpr bool SameAsciiText(std::string_view a, std::string_view b) {
  // Only a to z change, by plain arithmetic that works during compilation: 'b' is 98, and 98 - 97
  // + 65 gives 66, 'B'.
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  // Equal lengths are needed before the loop, which uses one index for both texts.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

template <typename T>
constexpr bool Holds(const KeyField& field) {
  // Asks which type of member the row points to; no Config object is needed.
  return std::holds_alternative<T Config::*>(field);
}

constexpr bool IsTextType(KeyType type) { return type == kText || IsPathType(type); }
// Relies on the order of KeyType: the list types stand from kPatternList on, with the record types
// last, from kPoster on. A type added in the wrong range would be judged by the wrong rules in
// WrittenFits and DefaultFits.
constexpr bool IsListType(KeyType type) { return type >= kPatternList; }
constexpr bool IsRecordType(KeyType type) { return type >= kPoster; }

constexpr bool FieldFits(KeyType type, const KeyField& field) {
  switch (type) {
    // The byte is allowed for AllfixMode, a yes/no keyword that shares the field of Formatting.
    case kBool: return Holds<bool>(field) || Holds<std::uint8_t>(field);
    case kInteger: return Holds<int>(field);
    case kChoice: return Holds<std::uint8_t>(field);
    case kText: case kDirectory: case kProgramFile: case kFileName: return Holds<std::string>(field);
    case kAddress: case kBaseAddress: return Holds<FtnAddress>(field);
    // Both are vectors of strings and look alike here, so the check cannot tell a pattern list
    // from a command list; the row's type has to be right.
    case kPatternList: case kCommandList: return Holds<std::vector<std::string>>(field);
    case kSortedTextSet: return Holds<SortedTextSet>(field);
    case kPoster: case kFinderArea: return Holds<std::vector<PostRequest>>(field);
    case kLink: return Holds<std::vector<Link>>(field);
    case kAvail: return Holds<std::vector<AvailEntry>>(field);
  }
  // Reached just for a value that is none of the enumerators, which then fits no field.
  return false;
}

// Records have no text form in the table, so a new file starts them empty.
constexpr bool DefaultFits(KeyType type, const KeyDefault& value) {
  using Span = std::span<const std::string_view>;
  if (type == kBool) return std::holds_alternative<bool>(value);
  if (type == kInteger) return std::holds_alternative<int>(value);
  // The range is checked here because DefaultStore casts the number to a byte without a test of
  // its own.
  if (type == kChoice)
    return std::holds_alternative<int>(value) && std::get<int>(value) >= 0 && std::get<int>(value) <= 2;
  if (IsTextType(type)) {
    // Plain text suits path types too: DefaultStore then turns the name into a path and creates
    // nothing.
    if (std::holds_alternative<std::string_view>(value)) return true;
    if (!std::holds_alternative<InProgramDirectory>(value)) return false;
    // Both sides must agree: a directory key needs a place made as a directory, and a file key
    // needs one of the other two kinds. A kFileName row with Directory(...) compares true with
    // false and is refused.
    return (std::get<InProgramDirectory>(value).Made == PlaceMade::kDirectory) == (type == kDirectory);
  }
  if (type == kAddress || type == kBaseAddress) return std::holds_alternative<FtnAddress>(value);
  // DefaultStore just clears a record list, so items given here would be lost without notice.
  if (IsRecordType(type)) return std::holds_alternative<Span>(value) && std::get<Span>(value).empty();
  return std::holds_alternative<Span>(value);
}

// Ties the way of writing to the shape of the value: lists go out item by item, single values as
// one line, and leaving out an empty value is open to text types alone. A key that is never
// written may have any type.
constexpr bool WrittenFits(KeyType type, KeyWritten written) {
  switch (written) {
    case kAlways: return !IsListType(type);
    case kUnlessEmpty: return IsTextType(type);
    case kEachItem: return IsListType(type);
    case kNever: return true;
  }
  return false;
}

// Compares byte for byte, unlike the duplicate checks: a row has to spell its section exactly as
// the section table does, since FindKey also compares that column exactly.
constexpr int SectionIndex(const ConfigTable& table, std::string_view name) {
  for (std::size_t i = 0; i < table.Sections.size(); ++i)
    if (table.Sections[i].Name == name) return static_cast<int>(i);
  return -1;
}

// Returns the first fault of one row. The section is looked up first because its body decides
// whether the row must have a keyword, and the later tests take the earlier ones as passed.
constexpr TableFault KeyFault(const ConfigTable& table, std::size_t row) {
  const ConfigKey& key = table.Keys[row];
  const auto fault = [&](std::string_view what) {
    return TableFault{what, key.Section, key.Name, static_cast<int>(row)};
  };
  const int section = SectionIndex(table, key.Section);
  if (section < 0) return fault("no such section");
  const bool items = table.Sections[static_cast<std::size_t>(section)].Body == SectionBody::kItems;
  if (items && !key.Name.empty()) return fault("the row of an item section has a keyword");
  if (!items && key.Name.empty()) return fault("a row of a keyword section has no keyword");
  // Looks at earlier rows alone, so the later of two equal keywords is the one reported. Rows of
  // an item section all have the empty keyword, so the same test finds a second row there. "Robot"
  // may stand in both Finder and FileEcho, as the sections differ.
  for (std::size_t earlier = 0; earlier < row; ++earlier)
    if (table.Keys[earlier].Section == key.Section && SameAsciiText(table.Keys[earlier].Name, key.Name))
      return fault(items ? "an item section has more than one row" : "the keyword is twice in its section");
  // Without a field there is nothing to read a value from, so the row has to be kNever; FieldFits
  // is not asked.
  if (std::holds_alternative<std::monostate>(key.Field)) {
    if (key.Written != kNever) return fault("a key without a field is written");
  } else if (!FieldFits(key.Type, key.Field)) {
    return fault("the field does not fit the type");
  }
  if (!WrittenFits(key.Type, key.Written)) return fault("the way of writing does not fit the type");
  // A default on such a row would be stored by SetDefaults all the same. For AllfixMode that would
  // overwrite what the Formatting row had just put in the shared byte.
  if (key.Written == kNever) {
    if (!std::holds_alternative<std::monostate>(key.Default)) return fault("a key never written has a new-file value");
  } else if (!DefaultFits(key.Type, key.Default)) {
    return fault("the new-file value does not fit the type");
  }
  // An empty What means that the row is sound.
  return {};
}

// The row of an item section carries the type and field of its lines, so without one the section
// could not be read into anything. Keyword sections are not held to this.
constexpr bool HasRow(const ConfigTable& table, std::string_view section) {
  for (const ConfigKey& key : table.Keys)
    if (key.Section == section) return true;
  return false;
}

// Checks the sections before the keys and stops at the first fault, so at most one of KeyRow and
// SectionRow is set. A table may have several faults, which then show up one at a time as they are
// corrected.
constexpr TableFault FirstFault(const ConfigTable& table) {
  for (std::size_t i = 0; i < table.Sections.size(); ++i) {
    const ConfigSection& section = table.Sections[i];
    // FindSection returns the first match, so a second section of the same name, even in other
    // letter case, could never be reached.
    for (std::size_t earlier = 0; earlier < i; ++earlier)
      if (SameAsciiText(table.Sections[earlier].Name, section.Name))
        return {"the section is named twice", section.Name, "", -1, static_cast<int>(i)};
    if (section.Body == SectionBody::kItems && !HasRow(table, section.Name))
      return {"an item section has no row", section.Name, "", -1, static_cast<int>(i)};
  }
  // The fault is declared inside the condition, so each row is checked once and its result is
  // returned as it stands.
  for (std::size_t row = 0; row < table.Keys.size(); ++row)
    if (const TableFault fault = KeyFault(table, row); !fault.What.empty()) return fault;
  return {};
}

// The compiler's note on a failing comparison gives the row at fault,
// counted from 0; TableProblem says what is wrong with it.
constexpr TableFault kMainTableFault = FirstFault(kMainTable);
static_assert(kMainTableFault.KeyRow == -1, "a row of the key table does not fit");
// A section fault leaves KeyRow at -1 and would pass the assertion above, hence this second one.
static_assert(kMainTableFault.SectionRow == -1, "a row of the section table does not fit");

// --- the list of keys ---

std::string_view TypeName(KeyType type) {
  // For lists the text describes one line of the section, not the whole list, which is why
  // kSortedTextSet reads the same as kText.
  switch (type) {
    case kBool: return "bool";
    case kInteger: return "whole number";
    case kChoice: return "0, 1 or 2";
    case kText: return "text";
    case kDirectory: return "directory";
    case kProgramFile: return "file";
    case kFileName: return "file name";
    case kAddress: case kBaseAddress: return "address";
    case kPatternList: return "pattern";
    case kCommandList: return "masks and command";
    case kSortedTextSet: return "text";
    case kPoster: return "Area, From, Orig, To, Dest, Subject[, 'Script']";
    case kFinderArea: return "Area, From, Orig[, 'Script']";
    case kLink: return "address, 'password'[, flavour and flags]";
    case kAvail: return "address, 'file'[, Inactive]";
  }
  return "";
}

// The lines a new file holds for the key's value.
struct DefaultLines {
  // Each alternative of KeyDefault needs an overload here, as std::visit does not compile
  // otherwise. A row without a default gives no lines at all.
  std::vector<std::string> operator()(std::monostate) const { return {}; }
  std::vector<std::string> operator()(bool value) const { return {std::string(BoolText(value))}; }
  std::vector<std::string> operator()(int value) const { return {std::to_string(value)}; }
  // An empty text still gives one line, an empty one: WebFilesList lists {""}, while AllfixMode
  // lists nothing.
  std::vector<std::string> operator()(std::string_view text) const { return {std::string(text)}; }
  std::vector<std::string> operator()(const FtnAddress& address) const { return {address.ToText()}; }
  std::vector<std::string> operator()(InProgramDirectory place) const {
    // A placeholder stands in for the real directory, and unlike MakePlace this creates nothing,
    // so listing the keys leaves the disk alone.
    return {"<program directory>/" + std::string(place.Relative)};
  }
  std::vector<std::string> operator()(std::span<const std::string_view> items) const {
    return std::vector<std::string>(items.begin(), items.end());
  }
};

}  // namespace

// The table is a constant of static storage, so pointers found in it stay valid for the whole run.
const ConfigTable& MainConfigTable() { return kMainTable; }

// Letter case does not matter in the name. The pointer leads into the table's own rows, and null
// means that there is no such section.
const ConfigSection* FindSection(const ConfigTable& table, std::string_view name) {
  for (const ConfigSection& section : table.Sections)
    if (SameText(section.Name, name)) return &section;
  return nullptr;
}

// Only the keyword is compared without regard to case, so pass the Name of the section that
// FindSection returned: "FTN" with "utc" finds UTC, but "ftn" finds nothing. For an item section
// an empty keyword finds its single row.
const ConfigKey* FindKey(const ConfigTable& table, std::string_view section, std::string_view keyword) {
  for (const ConfigKey& key : table.Keys)
    if (key.Section == section && SameText(key.Name, keyword)) return &key;
  return nullptr;
}

// Gives nullopt for a sound table. A key at fault reads like "[FTN] UTC: the keyword is twice in
// its section"; a fault of a section has no key, as in "[DIZ]: an item section has no row".
std::optional<std::string> TableProblem(const ConfigTable& table) {
  const TableFault fault = FirstFault(table);
  if (fault.What.empty()) return std::nullopt;
  std::string text = "[" + std::string(fault.Section) + "]";
  if (!fault.Key.empty()) text += " " + std::string(fault.Key);
  return text + ": " + std::string(fault.What);
}

// Lists the rows in table order, including those that are never written, so a caller that wants
// only written keys has to look at the last member.
std::vector<KeyListing> ListConfigKeys(const ConfigTable& table) {
  std::vector<KeyListing> keys;
  keys.reserve(table.Keys.size());
  for (const ConfigKey& key : table.Keys)
    keys.push_back({key.Section, key.Name, TypeName(key.Type), std::visit(DefaultLines{}, key.Default), key.Written});
  return keys;
}

}  // namespace arbolet
