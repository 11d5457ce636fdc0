#include "config/area_control_file.h"

#include <charconv>
#include <cstdint>
#include <memory>
#include <optional>

#include "config/area_base.h"
#include "config/quoted_field.h"
#include "config/text_lines.h"
#include "ftn/ftn_date.h"
#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/path_helpers.h"
#include "shell/text_helpers.h"
#include "shell/time_helpers.h"
#include "text/case_table.h"
#include "text/error.h"

namespace arbolet {

namespace {

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// A stored date must be one that the writer can have written: a day that
// its month has and a time of the day. Another date would be read as a
// different one and written back so.
platform::LocalTime ParseStoredDate(std::string_view text) {
  const platform::LocalTime time = ParseFtnDate(text);
  if (time.Day < 1 || time.Day > DaysInMonth(time.Year, time.Month) || time.Hour > 23 || time.Minute > 59 ||
      time.Second > 59)
    throw Error("MsgAPI: bad date");
  return time;
}

// The keys in the order of their numbers 1 to 24. From VolumeLabel on they
// are written behind ";#".
enum class Key {
  kName,
  kDLPath,
  kFileList,
  kFList_Format,
  kCopy_Local,
  kULPath,
  kScan_NewFiles,
  kDL_Security,
  kUL_Security,
  kList_Security,
  kShow_Security,
  kGroup,
  kVolumeLabel,
  kScan,
  kSorted,
  kAloneCmt,
  kLastScan,
  kParanoia,
  kUplink,
  kDownlink,
  kHook,
  kArea,
  kEchoTag,
  kState,
  kUnknown,
};

using enum AreaRecord;

// Indexed by Key; a key is accepted only in a record of its kind.
constexpr AreaControlKey kKeys[] = {
    {"Name", kFileArea, false},          {"DLPath", kFileArea, false},
    {"FileList", kFileArea, false},      {"FList_Format", kFileArea, false},
    {"Copy_Local", kFileArea, false},    {"ULPath", kFileArea, false},
    {"Scan_NewFiles", kFileArea, false}, {"DL_Security", kFileArea, false},
    {"UL_Security", kFileArea, false},   {"List_Security", kFileArea, false},
    {"Show_Security", kFileArea, false}, {"Group", kFileArea, false},
    {"VolumeLabel", kFileArea, true},    {"Scan", kFileArea, true},
    {"Sorted", kFileArea, true},         {"AloneCmt", kFileArea, true},
    {"LastScan", kFileArea, true},       {"Paranoia", kFileEcho, true},
    {"Uplink", kFileEcho, true},         {"Downlink", kFileEcho, true},
    {"Hook", kFileEcho, true},           {"Area", kFileEcho, true},
    {"EchoTag", kFileEcho, true},        {"State", kFileEcho, true},
};
static_assert(std::size(kKeys) == static_cast<std::size_t>(Key::kUnknown));

constexpr std::string_view kListFormatNames[] = {"FilesBBS", "CD-List"};

constexpr std::string_view kAreaHeader = "[FileArea]";
constexpr std::string_view kEchoHeader = "[FileEcho]";
constexpr std::string_view kHiddenPrefix = ";#";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kKeyWidth = 20;
constexpr std::size_t kAddressChunk = 50;

Key KeyNamed(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kKeys); ++i)
    if (SameText(name, kKeys[i].Name)) return static_cast<Key>(i);
  return Key::kUnknown;
}

std::string_view KeyName(Key key) { return kKeys[static_cast<std::size_t>(key)].Name; }

bool IsHidden(Key key) { return kKeys[static_cast<std::size_t>(key)].Hidden; }


// ---- values ----

TriState ParseTriState(std::string_view text) {
  return ParseBool(text) ? TriState::kYes : TriState::kNo;
}

// The directory part of a path, its separator included; empty without one.
std::string_view DirectoryPart(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

void RequireDirectory(std::string_view directory) {
  if (!platform::DirectoryExists(directory)) throw Error(GetText(813));
}

// Texts hold at most 255 characters; the lines that carry them may be
// longer (a key padded to its column, quotes).
constexpr std::size_t kMaxText = 255;

const std::string& Limited(const std::string& text) {
  if (text.size() > kMaxText) throw Error(GetText(515));
  return text;
}

// A directory as the base holds it, with its separator.
std::string DirectoryValue(std::string_view value) { return Limited(AddSeparator(value)); }

// The blank-separated words of a value.
template <typename Visit>
void ForEachWord(std::string_view value, Visit visit) {
  const std::size_t count = WordCount(value, " ");
  for (std::size_t i = 1; i <= count; ++i) visit(ExtractWord(value, i, " "));
}

void LogWithSource(std::string_view message, std::string_view line, int number,
                   std::string_view file, int level) {
  if (Log* log = CurrentLog()) log->WriteWithSource(message, line, number, file, level);
}

// ---- applying key lines ----

void ApplyAreaKey(FileArea& area, Key key, const std::string& value) {
  switch (key) {
    case Key::kName: area.Name = Limited(UnquoteField(value)); break;
    case Key::kDLPath: {
      std::string directory = DirectoryValue(value);
      RequireDirectory(value);
      AddDirectory(area.DLPath, std::move(directory));
      break;
    }
    case Key::kFileList:
      Limited(value);
      if (!value.empty()) RequireDirectory(DirectoryPart(platform::FullPath(value)));
      area.FileList = value;
      break;
    case Key::kFList_Format:
      if (SameText(value, kListFormatNames[0]))
        area.FList_Format = ListFormat::kFilesBbs;
      else if (SameText(value, kListFormatNames[1]))
        area.FList_Format = ListFormat::kCdList;
      else
        throw Error(FormatText(806, {value}));
      break;
    case Key::kCopy_Local: area.Copy_Local = ParseBool(value); break;
    case Key::kULPath: area.ULPath = DirectoryValue(value); break;
    case Key::kScan_NewFiles: area.Scan_NewFiles = ParseBool(value); break;
    case Key::kDL_Security: area.DL_Security = ParseInteger(value); break;
    case Key::kUL_Security: area.UL_Security = ParseInteger(value); break;
    case Key::kList_Security: area.List_Security = ParseInteger(value); break;
    case Key::kShow_Security: area.Show_Security = ParseInteger(value); break;
    case Key::kGroup: area.Group = Limited(value); break;
    case Key::kVolumeLabel: area.VolumeLabel = Limited(UnquoteField(value)); break;
    case Key::kScan: area.Scan = ParseTriState(value); break;
    case Key::kSorted: area.Sorted = ParseTriState(value); break;
    case Key::kAloneCmt: area.AloneCmt = ParseTriState(value); break;
    case Key::kLastScan: area.LastScan = CalendarSeconds(ParseStoredDate(UnquoteField(value))); break;
    default: throw Error(GetText(752));
  }
}

void AddAddresses(AddressSet& set, std::string_view value) {
  ForEachWord(value, [&](const std::string& word) { set.insert(FtnAddress::Parse(word)); });
}

void ApplyEchoKey(FileEcho& echo, Key key, const std::string& value, std::string& pending_area) {
  switch (key) {
    case Key::kEchoTag: echo.EchoTag = Limited(UnquoteField(value)); break;
    case Key::kArea: pending_area = Limited(UnquoteField(value)); break;
    case Key::kParanoia:
      ForEachWord(value, [&](const std::string& word) {
        for (const ParanoiaWord& known : kParanoiaWords) {
          if (SameText(word, known.Word)) {
            echo.Paranoia |= known.Flag;
            return;
          }
        }
        throw Error(FormatText(807, {word}));
      });
      break;
    case Key::kUplink: AddAddresses(echo.Uplinks, value); break;
    case Key::kDownlink: AddAddresses(echo.Downlinks, value); break;
    case Key::kHook: echo.Hooks.push_back(Limited(UnquoteField(value))); break;
    case Key::kState:
      if (const std::optional<EchoState> state = EchoStateNamed(value))
        echo.State = *state;
      else
        throw Error(FormatText(827, {value}));
      break;
    default: throw Error(GetText(752));
  }
}

// ---- writing ----

// The value the reader takes from a key line, prepared as it prepares it;
// none when it would take the line for another key or a line feed would
// split it.
std::optional<std::string> ValueReadBack(std::string_view line, Key key) {
  if (line.find('\n') != std::string_view::npos) return std::nullopt;
  KeywordLine split = SplitKeyword(StripComment(line));
  if (KeyNamed(split.Keyword) != key) return std::nullopt;
  return std::move(split.Value);
}

// Writes the records, refusing a value whose line would read back as
// another one (blanks at its ends, a comment, a line feed, a directory
// without its separator) or that is longer than 255 characters: the error
// names the record and the key, and nothing is written.
class AreaControlWriter {
 public:
  void Area(const FileArea& area);
  void Echo(const FileEcho& echo);
  std::string Take() { return std::move(text_); }

 private:
  void Line(std::string_view line) {
    text_ += line;
    text_ += kLineEnd;
  }
  std::string LineOf(Key key, std::string_view value) const {
    std::string line;
    if (IsHidden(key)) line = kHiddenPrefix;
    line += KeyName(key);
    return PadRight(line, std::max(kKeyWidth, line.size())) + std::string(value);
  }
  // Writes the line of `value`, the written form of the text `stored`:
  // refused unless `stored` holds at most 255 characters and the reader,
  // given the line, takes back a value of which `read` makes `stored`.
  template <typename Read>
  void CheckedLine(Key key, std::string_view value, const std::string& stored, Read read) {
    const std::string line = LineOf(key, value);
    if (stored.size() > kMaxText) Refuse(key, 515);
    const std::optional<std::string> back = ValueReadBack(line, key);
    if (!back || read(*back) != stored) Refuse(key, 516);
    Line(line);
  }
  void KeyLine(Key key, const std::string& value) {
    CheckedLine(key, value, value, [](const std::string& back) { return back; });
  }
  void QuotedLine(Key key, const std::string& text) {
    CheckedLine(key, SingleQuoted(text), text, [](const std::string& back) { return UnquoteField(back); });
  }
  void DirectoryLine(Key key, const std::string& directory) {
    CheckedLine(key, directory, directory, [](const std::string& back) { return AddSeparator(back); });
  }
  [[noreturn]] void Refuse(Key key, int reason) const {
    throw Error(FormatText(record_text_, {record_name_, KeyName(key), GetText(reason)}));
  }
  void BoolLine(Key key, bool value) { KeyLine(key, std::string(BoolText(value))); }
  void NumberLine(Key key, std::int32_t value) { KeyLine(key, std::to_string(value)); }
  void TriStateLine(Key key, TriState value) {
    if (value != TriState::kDefault) BoolLine(key, value == TriState::kYes);
  }
  void AddressLines(Key key, const AddressSet& addresses);

  std::string text_;
  int record_text_ = 0;  // the catalogue text that names the record being written
  std::string record_name_;
};

void AreaControlWriter::Area(const FileArea& area) {
  record_text_ = 519;
  record_name_ = area.Name;
  Line(";");
  Line(kAreaHeader);
  QuotedLine(Key::kName, area.Name);
  for (const std::string& directory : area.DLPath) DirectoryLine(Key::kDLPath, directory);
  if (!area.FileList.empty()) KeyLine(Key::kFileList, area.FileList);
  KeyLine(Key::kFList_Format, std::string(kListFormatNames[static_cast<std::size_t>(area.FList_Format)]));
  BoolLine(Key::kCopy_Local, area.Copy_Local);
  if (!area.ULPath.empty()) DirectoryLine(Key::kULPath, area.ULPath);
  BoolLine(Key::kScan_NewFiles, area.Scan_NewFiles);
  NumberLine(Key::kDL_Security, area.DL_Security);
  NumberLine(Key::kUL_Security, area.UL_Security);
  NumberLine(Key::kList_Security, area.List_Security);
  NumberLine(Key::kShow_Security, area.Show_Security);
  if (!area.Group.empty()) KeyLine(Key::kGroup, area.Group);
  TriStateLine(Key::kScan, area.Scan);
  TriStateLine(Key::kSorted, area.Sorted);
  TriStateLine(Key::kAloneCmt, area.AloneCmt);
  if (area.VolumeLabel) QuotedLine(Key::kVolumeLabel, *area.VolumeLabel);
  if (area.LastScan != 0) QuotedLine(Key::kLastScan, FtnDateText(CalendarTime(area.LastScan)));
}

void AreaControlWriter::Echo(const FileEcho& echo) {
  record_text_ = 520;
  record_name_ = echo.EchoTag;
  Line(";");
  Line(std::string(kHiddenPrefix) + std::string(kEchoHeader));
  QuotedLine(Key::kEchoTag, echo.EchoTag);
  if (echo.Area) QuotedLine(Key::kArea, echo.Area->Name);
  KeyLine(Key::kState, std::string(EchoStateName(echo.State)));
  if (echo.Paranoia != 0) {
    std::string words;
    for (const ParanoiaWord& known : kParanoiaWords) {
      if (!echo.Has(known.Flag)) continue;
      if (!words.empty()) words += ' ';
      words += known.Word;
    }
    KeyLine(Key::kParanoia, words);
  }
  AddressLines(Key::kUplink, echo.Uplinks);
  AddressLines(Key::kDownlink, echo.Downlinks);
  for (const std::string& hook : echo.Hooks) QuotedLine(Key::kHook, hook);
}

// The text an address is written as. The short form leaves out what equals
// the node's address; where reading it back would not give the address (the
// node itself, whose short form is empty, or any address while the node is
// a point, whose point every shorter form inherits), the full form with an
// explicit point is written instead.
std::string AddressText(const FtnAddress& address) {
  std::string text = address.ToShortText();
  FtnAddress read;
  if (FtnAddress::TryParse(text, read) && read == address) return text;
  text = address.ToText();
  if (address.Point == 0) text += ".0";
  return text;
}

void AreaControlWriter::AddressLines(Key key, const AddressSet& addresses) {
  std::string chunk;
  for (const FtnAddress& address : addresses) {
    chunk += ' ';
    chunk += AddressText(address);
    if (chunk.size() > kAddressChunk) {
      KeyLine(key, chunk.substr(1));
      chunk.clear();
    }
  }
  if (!chunk.empty()) KeyLine(key, chunk.substr(1));
}

}  // namespace

// ---- reading ----

// Reads the records one line at a time; the record being read is held here
// until the next header or the end of the file finishes it.
class AreaControlReader {
 public:
  AreaControlReader(AreaBase& base, std::string_view file_name)
      : base_(base), file_name_(file_name) {}

  void Line(std::string_view line, int number) {
    line_number_ = number;
    const std::string prepared = StripComment(line);
    if (prepared.empty()) return;
    try {
      Apply(prepared);
    } catch (const Abort&) {
      throw;
    } catch (const Error& error) {
      LogWithSource(error.Text(), line, number, file_name_, 5);
    }
  }

  // Ends the record being read: a new area is appended unless its name is
  // taken; a new echo gets its host area and joins the echoes unless its tag
  // is taken.
  void FinishRecords() {
    if (area_) {
      if (base_.FindArea(area_->Name))
        ReportDuplicate(area_->Name);
      else
        base_.areas_.push_back(std::move(area_));
      area_.reset();
    }
    if (echo_) {
      if (base_.FindEcho(echo_->EchoTag)) {
        ReportDuplicate(echo_->EchoTag);
      } else {
        if (!pending_area_.empty()) {
          echo_->Area = base_.FindArea(pending_area_);
          if (!echo_->Area) {
            LogLine(FormatText(809, {echo_->EchoTag}), 5);
            LogLine(FormatText(810, {pending_area_}), 2);
          }
        }
        InsertEcho(std::move(echo_));
      }
      echo_.reset();
    }
  }

 private:
  void Apply(const std::string& line) {
    if (SameText(line, kAreaHeader)) {
      FinishRecords();
      area_ = std::make_unique<FileArea>();
    } else if (SameText(line, kEchoHeader)) {
      FinishRecords();
      echo_ = std::make_unique<FileEcho>();
      pending_area_.clear();
    } else {
      const KeywordLine split = SplitKeyword(line);
      const Key key = KeyNamed(split.Keyword);
      if (area_)
        ApplyAreaKey(*area_, key, split.Value);
      else if (echo_)
        ApplyEchoKey(*echo_, key, split.Value, pending_area_);
      else
        throw Error(GetText(814));
    }
  }

  void ReportDuplicate(const std::string& name) {
    LogWithSource(FormatText(808, {name}), "", line_number_, file_name_, 5);
  }

  void InsertEcho(std::unique_ptr<FileEcho> echo) {
    auto& echoes = base_.echoes_;
    const auto at =
        std::upper_bound(echoes.begin(), echoes.end(), echo->EchoTag,
                         [](const std::string& tag, const std::unique_ptr<FileEcho>& other) {
                           return CompareNoCase(tag, other->EchoTag) < 0;
                         });
    echoes.insert(at, std::move(echo));
  }

  AreaBase& base_;
  std::string_view file_name_;
  std::unique_ptr<FileArea> area_;
  std::unique_ptr<FileEcho> echo_;
  std::string pending_area_;
  int line_number_ = 0;
};

void ReadAreaControlFile(AreaBase& base, std::string_view contents, std::string_view file_name,
                         const std::function<void(std::size_t)>& progress) {
  AreaControlReader reader(base, file_name);
  int number = 0;
  for (const TextLine& line : SplitTextLines(contents)) {
    if (progress) progress(line.End);
    reader.Line(line.Text, ++number);
  }
  reader.FinishRecords();
}

std::span<const AreaControlKey> AreaControlKeys() { return kKeys; }

std::string_view AreaRecordHeader(AreaRecord record) {
  return record == AreaRecord::kFileArea ? kAreaHeader : kEchoHeader;
}

std::string AreaControlFileText(const AreaBase& base) {
  AreaControlWriter writer;
  for (const auto& area : base.Areas())
    if (!area->Virtual) writer.Area(*area);
  for (const auto& echo : base.Echoes()) writer.Echo(*echo);
  return writer.Take();
}

}  // namespace arbolet
