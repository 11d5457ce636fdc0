/*
 * Reads TIC files into a TicFile and writes one out as text for a destination. ReadTic maps the
 * file, ParseTic splits it into lines, ReadLine separates keyword from value, and Apply stores the
 * value. Repeated Path, Seenby and LDesc lines add up, while for other keywords the last line
 * counts. Unknown keywords and bad Seenby addresses go to the warning callback as a catalogue text
 * number and an argument, and reading goes on. TicText writes the lines in a fixed order and ends
 * either in hatch form or with path, seen-by and the link's password.
 */
#include "tic/tic_file.h"

#include <string>

#include "config/config.h"
#include "platform/file_system.h"
#include "platform/mapped_file.h"
#include "shell/catalogue.h"
#include "shell/date_text.h"
#include "shell/log.h"
#include "shell/text_helpers.h"
#include "shell/time_helpers.h"
#include "text/case_table.h"
#include "text/error.h"
#include "text/split_lines.h"

namespace arbolet {
namespace {

// Counted in bytes without the line end, which SplitLines has already taken off.
constexpr std::size_t kMaxLine = 255;
constexpr int kWarningLevel = 4;

enum class Key {
  kArea, kAreaDesc, kOrigin, kFrom, kTo, kDestination, kReplaces, kMagic, kFile, kFullName,
  kCreated, kPw, kCrc, kSize, kDate, kRelease, kAuthor, kSource, kApp, kPath, kSeenby, kDesc,
  kLDesc,
};

struct Keyword {
  std::string_view Word;
  Key Meaning;
};

constexpr Keyword kKeywords[] = {
    {"Area", Key::kArea},         {"AreaDesc", Key::kAreaDesc}, {"Origin", Key::kOrigin},
    {"From", Key::kFrom},         {"To", Key::kTo},             {"Destination", Key::kDestination},
    {"Replaces", Key::kReplaces}, {"Magic", Key::kMagic},       {"File", Key::kFile},
    {"FullName", Key::kFullName}, {"Created", Key::kCreated},   {"Pw", Key::kPw},
    {"CRC", Key::kCrc},           {"Size", Key::kSize},         {"Date", Key::kDate},
    {"Release", Key::kRelease},   {"Author", Key::kAuthor},     {"Source", Key::kSource},
    {"App", Key::kApp},           {"Path", Key::kPath},         {"Seenby", Key::kSeenby},
    {"Desc", Key::kDesc},         {"LDesc", Key::kLDesc},
};

// Returns null for an unknown word; the pointer otherwise leads into the constant table and stays
// valid.
const Keyword* FindKeyword(std::string_view word) {
  for (const Keyword& keyword : kKeywords)
    if (SameText(keyword.Word, word)) return &keyword;
  return nullptr;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A keyword with an empty value leaves its field unset.
void SetText(std::optional<std::string>& field, std::string_view value) {
  if (value.empty())
    field.reset();
  else
    field = std::string(value);
}

// What follows the last "/", "\" or ":" of a name from another system.
void SetNamePart(std::optional<std::string>& field, std::string_view value) {
  if (value.empty()) {
    field.reset();
    return;
  }
  // "C:\in\a.zip" becomes "a.zip". A value that ends in a separator sets the field to an empty
  // text rather than leaving it unset.
  const std::size_t last = value.find_last_of("/\\:");
  field = std::string(last == std::string_view::npos ? value : value.substr(last + 1));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads up to eight hexadecimal digits and stops at the first other character: "1Fx2" gives 0x1F,
// and an empty value gives 0.
std::uint32_t ReadCrc(std::string_view value) {
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < value.size() && i < 8; ++i) {
    const int digit = HexDigit(value[i]);
    if (digit < 0) break;
    crc = crc << 4 | static_cast<std::uint32_t>(digit);
  }
  return crc;
}

// Gives an empty word when the value is empty or starts with a blank, so callers skip leading
// blanks first.
std::string_view FirstWord(std::string_view value) {
  std::size_t end = 0;
  while (end < value.size() && !IsBlank(value[end])) ++end;
  return value.substr(0, end);
}

// Seenby lines of other programs may list several addresses.
void AddSeenBy(TicFile& tic, std::string_view value, const TicWarning& warn) {
  std::size_t at = 0;
  bool any = false;
  while (at < value.size()) {
    while (at < value.size() && IsBlank(value[at])) ++at;
    const std::string_view word = FirstWord(value.substr(at));
    // Reached when only blanks were left after the last address.
    if (word.empty()) break;
    at += word.size();
    any = true;
    FtnAddress address;
    if (FtnAddress::TryParse(word, address))
      tic.SeenBy.insert(address);
    else
      warn(1050, word);
  }
  // A line without a single word is reported once, with its empty value.
  if (!any) warn(1050, value);
}

void Apply(TicFile& tic, Key key, std::string_view value, const TicWarning& warn) {
  switch (key) {
    case Key::kArea: SetText(tic.Area, value); break;
    case Key::kAreaDesc: SetText(tic.AreaDesc, value); break;
    case Key::kOrigin: tic.Origin = FtnAddress::Parse(value); break;
    case Key::kFrom: tic.From = FtnAddress::Parse(value); break;
    case Key::kTo: tic.To = FtnAddress::Parse(value); break;
    // Shares the field with To, so the later of the two lines wins. Only the first word is the
    // address; what follows it is ignored.
    case Key::kDestination: tic.To = FtnAddress::Parse(FirstWord(value)); break;
    case Key::kReplaces: SetNamePart(tic.Replaces, value); break;
    case Key::kMagic: SetNamePart(tic.Magic, value); break;
    case Key::kFile: SetNamePart(tic.File, value); break;
    case Key::kFullName: SetNamePart(tic.FullName, value); break;
    case Key::kCreated: SetText(tic.Created, value); break;
    // Unlike the optional texts, an empty password is stored as an empty string.
    case Key::kPw: tic.Pw = std::string(value); break;
    case Key::kCrc: tic.Crc = ReadCrc(value); break;
    case Key::kSize: tic.Size = ParseLongInteger(value); break;
    case Key::kDate: SetText(tic.Date, value); break;
    case Key::kRelease: SetText(tic.Release, value); break;
    case Key::kAuthor: SetText(tic.Author, value); break;
    case Key::kSource: SetText(tic.Source, value); break;
    case Key::kApp: SetText(tic.App, value); break;
    // Kept as raw text in the order read, so that TicText can pass the lines on without parsing
    // them.
    case Key::kPath: tic.PathLines.emplace_back(value); break;
    case Key::kSeenby: AddSeenBy(tic, value, warn); break;
    case Key::kDesc: tic.Desc = std::string(value); break;
    // Empty lines are stored too, as they are part of the description's layout.
    case Key::kLDesc: tic.LDesc.emplace_back(value); break;
  }
}

void ReadLine(TicFile& tic, std::string_view line, const TicWarning& warn) {
  // Cut before trimming, so leading blanks count towards the limit. From "  Desc   my  file " the
  // steps below get the word "Desc" and the value "my  file", with the inner blanks kept.
  if (line.size() > kMaxLine) line = line.substr(0, kMaxLine);
  while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
  std::size_t start = 0;
  while (start < line.size() && IsBlank(line[start])) ++start;
  // Blank lines are skipped without a warning.
  if (start == line.size()) return;
  const std::string_view rest = line.substr(start);
  const std::string_view word = FirstWord(rest);
  std::size_t value_start = word.size();
  while (value_start < rest.size() && IsBlank(rest[value_start])) ++value_start;
  const Keyword* keyword = FindKeyword(word);
  if (!keyword) {
    warn(1051, line);
    return;
  }
  Apply(tic, keyword->Meaning, rest.substr(value_start), warn);
}

// Starts with Sunday, to match the index that OwnPathLine computes.
const char* const kWeekdays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// A value that holds a control character (a CR in the middle of a line, a
// zero byte) must not become a line break for the program that reads the
// TIC next.
void AppendLine(std::string& out, std::string_view keyword, std::string_view value) {
  out += keyword;
  out += ' ';
  // The cast matters where char is signed: bytes from 0x80 up, such as Cyrillic letters in CP866,
  // would be negative there and turn into blanks. Tabs pass unchanged.
  for (char c : value) out += static_cast<unsigned char>(c) < 0x20 && c != '\t' ? ' ' : c;
  out += "\r\n";
}

// A field that is set but empty still gets its line; only an unset one is left out.
void AppendIfSet(std::string& out, std::string_view keyword, const std::optional<std::string>& value) {
  if (value) AppendLine(out, keyword, *value);
}

// Only the node's own TIC for the node itself: the hatch password must never
// go to a link, not even to a link that a TIC names as its sender.
bool IsHatchFor(const TicFile& tic, const Config& config, const FtnAddress& dest) {
  // All three must hold: the destination is this node, the TIC came from that same address, and it
  // carries the hatch password.
  return Compare(dest, config.PrimaryAddr) == 0 && Compare(dest, tic.From) == 0 && SameText(tic.Pw, config.HatchPw);
}

}  // namespace

// Has the parameters of the warning callback, so it can be passed to ParseTic or ReadTic as it is.
void LogTicWarning(int text, std::string_view argument) { LogLine(FormatText(text, {argument}), kWarningLevel); }

TicFile ParseTic(std::string_view bytes, const FtnAddress& primary, const TicWarning& warn) {
  TicFile tic;
  for (std::string_view line : SplitLines(bytes)) ReadLine(tic, line, warn);
  // Zone 0 marks an address that was not given, so a TIC without To or Destination counts as sent
  // to this node.
  if (tic.To.Zone == 0) tic.To = primary;
  return tic;
}

TicFile ReadTic(std::string_view path, const FtnAddress& primary, const TicWarning& warn) {
  // Mapped, not copied: a TIC is small, but nothing stops a stray big file
  // from being called *.tic.
  TicFile tic;
  const auto info = platform::GetFileInfo(path);
  // An empty file is parsed as no lines at all, since a mapping of length zero is refused on POSIX
  // systems. A missing path or a directory goes on to Open and ends in the IoError.
  if (info && !info->IsDirectory() && info->Size == 0) {
    tic = ParseTic({}, primary, warn);
  } else {
    platform::MappedFile file;
    if (file.Open(path) != platform::MappedFile::Failure::kNone)
      throw IoError(std::string(path) + ": " + platform::LastErrorText());
    // The view is valid only while `file` is open; the parser copies the values it keeps into
    // strings of their own.
    tic = ParseTic(file.View(), primary, warn);
  }
  // Set after parsing, because the assignments above replace the whole TicFile.
  tic.FileName = std::string(path);
  return tic;
}

// `stamp` counts seconds in local time and `utc_offset` is in whole hours. With stamp 10800 and
// offset 3 the line gives 0 as the UTC seconds, but 03:00:00 as the clock time, followed by
// "UTC+3".
std::string OwnPathLine(const FtnAddress& primary, std::int64_t stamp, int utc_offset) {
  const platform::LocalTime local = CalendarTime(stamp);
  // Rounds down for times before 1970 as well: stamp -1 belongs to day -1, where plain division
  // would give day 0. The weekday is then (-1 + 4) % 7 = 3, a Wednesday; adding 7 before the
  // second remainder keeps the index from going negative for earlier days.
  const std::int64_t days = (stamp >= 0 ? stamp : stamp - (kSecondsPerDay - 1)) / kSecondsPerDay;
  // 1 January 1970 was a Thursday.
  const int weekday = static_cast<int>(((days + 4) % 7 + 7) % 7);
  std::string line = primary.ToText();
  line += ' ';
  line += std::to_string(stamp - static_cast<std::int64_t>(utc_offset) * 3600);
  line += ' ';
  line += kWeekdays[weekday];
  line += ' ';
  line += MonthAbbreviation(local.Month);
  line += ' ' + TwoDigits(local.Day) + ' ' + TwoDigits(local.Hour) + ':' + TwoDigits(local.Minute) + ':' +
          TwoDigits(local.Second) + ' ' + std::to_string(local.Year) + " UTC";
  // Only a positive offset needs its sign added: 3 gives "+3", -5 brings its own minus, and 0 is
  // written bare.
  line += utc_offset > 0 ? "+" + std::to_string(utc_offset) : std::to_string(utc_offset);
  return line;
}

std::string TicText(const TicFile& tic, const Config& config, const FtnAddress& dest) {
  std::string out;
  // Area, File, CRC and Desc are written even when empty; optional fields appear only when set.
  AppendLine(out, "Area", tic.Area.value_or(""));
  AppendIfSet(out, "AreaDesc", tic.AreaDesc);
  AppendLine(out, "File", tic.File.value_or(""));
  AppendIfSet(out, "FullName", tic.FullName);
  AppendLine(out, "CRC", HexText(tic.Crc, 8, HexLetters::kUpper));
  AppendIfSet(out, "Magic", tic.Magic);
  AppendIfSet(out, "Replaces", tic.Replaces);
  AppendLine(out, "Desc", tic.Desc);
  for (const std::string& line : tic.LDesc) AppendLine(out, "LDesc", line);
  // A size of 0 counts as not given.
  if (tic.Size != 0) AppendLine(out, "Size", std::to_string(tic.Size));
  AppendIfSet(out, "Date", tic.Date);
  AppendIfSet(out, "Release", tic.Release);
  AppendIfSet(out, "Author", tic.Author);
  AppendIfSet(out, "Source", tic.Source);
  AppendIfSet(out, "App", tic.App);
  AppendLine(out, "Origin", tic.Origin.ToText());
  // The sender is this node, whatever From the TIC arrived with; Origin above is passed on
  // unchanged.
  AppendLine(out, "From", config.PrimaryAddr.ToText());
  AppendLine(out, "To", dest.ToText());
  AppendIfSet(out, "Created", tic.Created);
  // The hatch form stops here, without Path and SeenBy lines.
  if (IsHatchFor(tic, config, dest)) {
    AppendLine(out, "Pw", config.HatchPw);
    return out;
  }
  for (const std::string& line : tic.PathLines) AppendLine(out, "Path", line);
  // Goes after the lines received, so the Path lines stay in the order in which the nodes handled
  // the file.
  AppendLine(out, "Path", OwnPathLine(config.PrimaryAddr, tic.Stamp, config.UTC));
  for (const FtnAddress& address : tic.SeenBy) AppendLine(out, "SeenBy", address.ToText());
  const Link* link = config.FindLink(dest);
  // A destination that is no configured link gets an empty password.
  AppendLine(out, "Pw", link ? link->Password : std::string());
  return out;
}

}  // namespace arbolet
