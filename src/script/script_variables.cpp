/*
 * Shows the program, a message and the current area and entry to a script as variables. For areas
 * and entries, Create makes a table's variables and keeps a pointer to each symbol, the Fill
 * methods write through those pointers without looking up names, and Remove drops the variables
 * and clears the pointers. A fill therefore needs a completed Create before it, as Put does not
 * check for null. Program and message variables are set once by name, so no pointers are kept for
 * them.
 */
#include "script/script_variables.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "config/magic_list.h"
#include "platform/environment.h"
#include "script/group_statistics.h"
#include "shell/catalogue.h"
#include "shell/date_text.h"
#include "shell/log.h"
#include "shell/path_helpers.h"
#include "shell/text_helpers.h"
#include "shell/version.h"
#include "text/case_table.h"
#include "text/error.h"

namespace arbolet {

namespace {

struct VariableDefinition {
  std::string_view Name;
  ValueType Type;
};

// Indexes both kAreaVariables and area_, so the order here must be that of the table: kGroupTag is
// 6, and row 6 is "GroupTag". Nothing checks this, and a mismatch would put a value into the wrong
// variable. kAreaVariableCount has to grow along with both; a table with too few rows compiles and
// ends in an empty name.
enum AreaVariable : std::size_t {
  kAreaNo,
  kAreaName,
  kRemovable,
  kAreaFiles,
  kAreaBytes,
  kAreaCount,
  kGroupTag,
  kVirtual,
  kGroupFiles,
  kGroupBytes,
  kHomeDir,
};

constexpr VariableDefinition kAreaVariables[ScriptVariables::kAreaVariableCount] = {
    {"AreaNo", ValueType::Integer},    {"AreaName", ValueType::String},
    {"Removable", ValueType::Bool},    {"AreaFiles", ValueType::Integer},
    {"AreaBytes", ValueType::Float},   {"AreaCount", ValueType::Integer},
    {"GroupTag", ValueType::String},   {"Virtual", ValueType::Bool},
    {"GroupFiles", ValueType::Integer}, {"GroupBytes", ValueType::Float},
    {"HomeDir", ValueType::String},
};

// Paired in the same way with kFileVariables and file_: kTextWidth is 11, as is the row
// "TextWidth".
enum FileVariable : std::size_t {
  kFileName,
  kLongName,
  kHasLongName,
  kFileSize,
  kFileDLC,
  kFileDate,
  kMissing,
  kMagic,
  kFD_Lines,
  kAloneCmt,
  kEntryNo,
  kTextWidth,
  kFileBytes,
};

constexpr VariableDefinition kFileVariables[ScriptVariables::kFileVariableCount] = {
    {"FileName", ValueType::String}, {"LongName", ValueType::String},
    {"HasLongName", ValueType::Bool}, {"FileSize", ValueType::Integer},
    {"FileDLC", ValueType::Integer}, {"FileDate", ValueType::String},
    {"Missing", ValueType::Bool},    {"Magic", ValueType::String},
    {"FD_Lines", ValueType::Integer}, {"AloneCmt", ValueType::Bool},
    {"EntryNo", ValueType::Integer}, {"TextWidth", ValueType::Integer},
    // FileSize stops at the largest Integer, 2 GiB less a byte.
    {"FileBytes", ValueType::Float},
};

constexpr std::string_view kVirtualHome = "<virtual>";

// A pointer is stored only once its variable exists. If a script already owns "Removable",
// CreateVar raises its error at index 2: AreaNo and AreaName have pointers and the rest stay null.
// The table must keep a symbol in place while others come and go, because these pointers are used
// until Remove.
template <std::size_t N>
void Create(SymbolTable& symbols, const VariableDefinition (&definitions)[N], Symbol* (&symbols_out)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    symbols.CreateVar(definitions[i].Type, definitions[i].Name);
    symbols_out[i] = symbols.Find(definitions[i].Name);
  }
}

template <std::size_t N>
void Remove(SymbolTable& symbols, const VariableDefinition (&definitions)[N], Symbol* (&symbols_out)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    // A null pointer means that the variable was not created here, so a script's own variable of
    // that name is left alone. Clearing the pointers also makes a second Remove do nothing.
    if (symbols_out[i]) symbols.DropVar(definitions[i].Name);
    symbols_out[i] = nullptr;
  }
}

// The variables' values are set where they stand: a fill runs for every
// entry of every list.
void Put(Symbol* symbol, std::int32_t number) { symbol->Stored.SetInteger(number); }
void Put(Symbol* symbol, double number) { symbol->Stored.SetFloat(number); }
// A plain char pointer would choose this overload over the string_view one, so such texts have to
// be passed as a string_view.
void Put(Symbol* symbol, bool truth) { symbol->Stored.SetBool(truth); }
void Put(Symbol* symbol, std::string_view text) { symbol->Stored.SetString(text); }

// For "Area Fix " the last non-blank is at 7 and the blank before it at 4, which gives "Fix". A
// single word is returned whole, so FirstName and LastName are then equal; a text of blanks gives
// an empty view.
std::string_view LastWord(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  if (end == std::string_view::npos) return {};
  const std::size_t blank = text.find_last_of(' ', end);
  const std::size_t start = blank == std::string_view::npos ? 0 : blank + 1;
  return text.substr(start, end + 1 - start);
}

std::string_view FirstWord(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  const std::size_t end = text.find(' ', start);
  return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// Counts bytes, and gives 0 for an entry without lines.
std::size_t LongestLine(const FileEntry& entry) {
  std::size_t longest = 0;
  for (const std::string& line : entry.Lines) longest = std::max(longest, line.size());
  return longest;
}

}  // namespace

// 3,000,000,000 becomes 2,147,483,647; a bare cast would turn it negative.
std::int32_t ScriptInteger(std::uint64_t number) {
  constexpr std::uint64_t kLargest = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(number > kLargest ? kLargest : number);
}

void ScriptVariables::Trace(int text) const {
  if (trace_) LogLine(GetText(text), 0);
}

// The file total is an Integer and stops at the 32-bit limit, while the byte total is a Float so
// that it can go beyond it.
void ScriptVariables::CreateProgramVariables(const Config& config, const BaseStatistics& statistics,
                                             std::uint32_t today) {
  symbols_.CreateVar(ValueType::String, "SoftName");
  symbols_.SetVar("SoftName", kProgramName);
  symbols_.CreateVar(ValueType::String, "SoftVer");
  symbols_.SetVar("SoftVer", kVersion);
  symbols_.CreateVar(ValueType::String, "Platform");
  symbols_.SetVar("Platform", platform::kPlatformTag);
  symbols_.CreateVar(ValueType::String, "PrimaryAddr");
  symbols_.SetVar("PrimaryAddr", config.PrimaryAddr.ToText());
  symbols_.CreateVar(ValueType::String, "Today");
  symbols_.SetVar("Today", DateText(today));
  symbols_.CreateVar(ValueType::Integer, "Age");
  symbols_.SetVar("Age", static_cast<std::int32_t>(config.NewFilesAge));
  symbols_.CreateVar(ValueType::Integer, "TotalFiles");
  symbols_.SetVar("TotalFiles", ScriptInteger(statistics.Files));
  symbols_.CreateVar(ValueType::Float, "TotalBytes");
  symbols_.SetVar("TotalBytes", static_cast<double>(statistics.Bytes));
}

void ScriptVariables::CreateMessageVariables(const PostRequest& request) {
  symbols_.CreateVar(ValueType::String, "FirstName");
  symbols_.SetVar("FirstName", FirstWord(request.To));
  symbols_.CreateVar(ValueType::String, "LastName");
  symbols_.SetVar("LastName", LastWord(request.To));
  symbols_.CreateVar(ValueType::String, "Subj");
  symbols_.SetVar("Subj", request.Subject);
  symbols_.CreateVar(ValueType::String, "OrigAddr");
  symbols_.SetVar("OrigAddr", request.Orig.ToText());
}

void ScriptVariables::CreateAreaVariables() {
  Trace(1010);
  // When a name is taken this throws, and the log then has the opening text without the closing
  // one.
  Create(symbols_, kAreaVariables, area_);
  Trace(1011);
}

void ScriptVariables::FillAreaVariables(const FileArea& area, std::size_t index,
                                        const BaseStatistics& statistics) {
  if (trace_) LogLine(FormatText(1012, {area.Name}), 0);
  Put(area_[kAreaNo], ScriptInteger(index + 1));
  Put(area_[kAreaName], std::string_view(area.Name));
  Put(area_[kRemovable], area.VolumeLabel.has_value());
  Put(area_[kAreaFiles], ScriptInteger(area.FileCount));
  Put(area_[kAreaBytes], static_cast<double>(area.ByteTotal));
  // Counts all entries, comment blocks included, unlike AreaFiles.
  Put(area_[kAreaCount], ScriptInteger(area.Entries.Size()));
  Put(area_[kGroupTag], std::string_view(area.Group));
  Put(area_[kVirtual], area.Virtual);
  // Null when no group has this tag; the script then sees zeros.
  const GroupStatistics* group = FindGroup(statistics, area.Group);
  Put(area_[kGroupFiles], group ? ScriptInteger(group->Files) : 0);
  Put(area_[kGroupBytes], group ? static_cast<double>(group->Bytes) : 0.0);
  if (area.Virtual) {
    Put(area_[kHomeDir], std::string_view(kVirtualHome));
  } else {
    // Thrown after the other area variables were set, so those already describe this area while
    // HomeDir still has its former value.
    if (area.DLPath.empty()) throw Error(FormatText(805, {area.Name}));
    Put(area_[kHomeDir], std::string_view(AddSeparator(*area.DLPath.begin())));
  }
  Trace(1013);
}

void ScriptVariables::RemoveAreaVariables() {
  Trace(1014);
  Remove(symbols_, kAreaVariables, area_);
  Trace(1015);
}

void ScriptVariables::CreateFileVariables() {
  Trace(1003);
  Create(symbols_, kFileVariables, file_);
  Trace(1004);
}

void ScriptVariables::FillFileVariables(const FileEntry& entry, std::size_t index) {
  if (trace_) LogLine(FormatText(entry.IsComment() ? 1006 : 1005, {entry.DisplayName()}), 0);
  const bool comment = entry.IsComment();
  const bool missing = entry.IsMissing();
  // The long name is shown only for a file that is present.
  const std::string_view long_name =
      comment || missing || !entry.LongName ? std::string_view() : std::string_view(*entry.LongName);
  Put(file_[kFileName], std::string_view(entry.FileName));
  Put(file_[kLongName], std::string_view(long_name));
  // A long name that SameText finds equal to FileName does not count here, though LongName still
  // shows it.
  Put(file_[kHasLongName], !long_name.empty() && !SameText(long_name, entry.FileName));
  // A file of 3 GiB shows 2147483647 here and 3221225472 in FileBytes.
  Put(file_[kFileSize], comment ? 0 : ScriptInteger(entry.Size));
  Put(file_[kFileBytes], comment ? 0.0 : static_cast<double>(entry.Size));
  Put(file_[kFileDLC], comment ? 0 : entry.DLC);
  // A missing file has no date but keeps its size and download count.
  Put(file_[kFileDate], comment || missing ? std::string() : DateText(entry.Time));
  Put(file_[kMissing], missing);
  // A comment block has no magic name of its own: the variable keeps what
  // the last file entry gave it.
  if (!comment)
    Put(file_[kMagic], entry.Magic ? std::string_view(entry.Magic->Name) : std::string_view());
  Put(file_[kAloneCmt], comment);
  Put(file_[kEntryNo], ScriptInteger(index + 1));
  FillDescriptionShape(entry);
  Trace(1007);
}

// Kept apart from the full fill so that a rewrap touches nothing else, such as a value the script
// assigned to FileName. A line of 100 characters wrapped at 40 can go from 1 and 100 to 3 and 40.
void ScriptVariables::FillDescriptionShape(const FileEntry& entry) {
  Put(file_[kFD_Lines], ScriptInteger(entry.Lines.size()));
  Put(file_[kTextWidth], ScriptInteger(LongestLine(entry)));
}

void ScriptVariables::RemoveFileVariables() {
  Trace(1008);
  Remove(symbols_, kFileVariables, file_);
  Trace(1009);
}

}  // namespace arbolet
