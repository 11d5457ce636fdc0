// Reading the main configuration: line by line, each line prepared, matched
// against its section and keyword in the key table, converted as the key's
// type says and stored in its field; an error of a line is logged with the
// line and the field keeps its earlier value.

#include "config/config.h"
#include "config/config_keys.h"
#include "config/quoted_field.h"
#include "config/text_lines.h"
#include "ftn/message.h"
#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/path_helpers.h"
#include "shell/text_helpers.h"
#include "shell/user_interface.h"
#include "text/case_table.h"
#include "text/error.h"

namespace arbolet {

namespace {

constexpr int kWarning = 4;

Error LineError(int number, std::initializer_list<FormatArg> args = {}) {
  return Error(FormatText(number, args));
}

std::uint8_t ParseChoice(std::string_view text) {
  const int value = ParseInteger(text);
  if (value < 0 || value > 2) throw Error("Range check error");
  return static_cast<std::uint8_t>(value);
}

std::string ParseDirectory(std::string_view value) {
  CheckDirectory(value, DirectoryCheck::kRequire);
  return std::string(value);
}

PostRequest NewRequest(const Config& config) {
  PostRequest request;
  request.Orig = config.RobotAddr;
  request.Dest = config.PrimaryAddr;
  return request;
}

void ReadPoster(const Config& config, std::vector<PostRequest>& posters, std::string_view line) {
  std::vector<std::string> fields = SplitFields(line);
  if (fields.size() == 6) fields.push_back("'NewRep.Scr'");
  if (fields.size() != 7) throw LineError(753);
  PostRequest request = NewRequest(config);
  request.Area = fields[0];
  request.From = fields[1];
  request.Orig = FtnAddress::Parse(fields[2]);
  request.To = fields[3];
  request.Dest = FtnAddress::Parse(fields[4]);
  request.Subject = fields[5];
  request.Script = UnquoteField(fields[6]);
  posters.push_back(std::move(request));
}

void ReadFinderArea(const Config& config, std::vector<PostRequest>& areas, std::string_view value) {
  std::vector<std::string> fields = SplitFields(value);
  if (fields.size() == 3) fields.push_back("'Finder.Scr'");
  if (fields.size() != 4) throw LineError(754);
  PostRequest request = NewRequest(config);
  request.Area = fields[0];
  request.From = fields[1];
  request.Orig = FtnAddress::Parse(fields[2]);
  request.Script = UnquoteField(fields[3]);
  areas.push_back(std::move(request));
}

// The words after address and password; a field may hold several words.
std::vector<std::string> TrailingWords(const std::vector<std::string>& fields) {
  std::vector<std::string> words;
  for (std::size_t i = 2; i < fields.size(); ++i)
    for (std::size_t w = 1; w <= WordCount(fields[i], " \t"); ++w)
      words.push_back(ExtractWord(fields[i], w, " \t"));
  return words;
}

void ApplyLinkWord(Link& link, std::string_view word) {
  static constexpr std::pair<std::string_view, std::uint8_t> kFlavours[] = {
      {"Direct", kDirect}, {"Hold", kHold}, {"Crash", kCrash}, {"Imm", kImm}, {"Normal", kNormal}};
  static constexpr std::pair<std::string_view, LinkFlag> kFlags[] = {
      {"AutoCreate", kAutoCreate}, {"AutoLink", kAutoLink}, {"Notify", kNotify}, {"Pause", kPause}};
  for (const auto& [name, flavour] : kFlavours)
    if (SameText(name, word)) {
      link.Flavour = flavour;
      return;
    }
  for (const auto& [name, flag] : kFlags)
    if (SameText(name, word)) {
      link.Flags |= flag;
      return;
    }
  throw LineError(757, {word});
}

// The link stays with the words before a wrong one applied.
void ReadLink(std::vector<Link>& links, std::string_view line) {
  const std::vector<std::string> fields = SplitFields(line);
  if (fields.size() < 2) throw LineError(755);
  Link link;
  link.Address = FtnAddress::Parse(fields[0]);
  link.Password = UnquoteField(fields[1]);
  Link* stored = InsertLink(links, link);
  if (!stored) throw LineError(756, {link.Address.ToText()});
  for (const std::string& word : TrailingWords(fields)) ApplyLinkWord(*stored, word);
}

void ReadAvail(std::vector<AvailEntry>& avail, std::string_view line) {
  const std::vector<std::string> fields = SplitFields(line);
  if (fields.size() < 2) throw LineError(761);
  AvailEntry entry;
  entry.Address = FtnAddress::Parse(fields[0]);
  entry.FileName = UnquoteField(fields[1]);
  avail.push_back(std::move(entry));
  for (const std::string& word : TrailingWords(fields)) {
    if (!SameText(word, "Inactive")) throw LineError(762, {word});
    avail.back().Inactive = true;
  }
}

// Converts the value as the key's type says and stores it in its field.
void ReadValue(Config& config, const ConfigKey& key, const std::string& value) {
  if (std::holds_alternative<std::monostate>(key.Field)) return;
  switch (key.Type) {
    case KeyType::kBool:
      if (std::holds_alternative<std::uint8_t Config::*>(key.Field))
        FieldOf<std::uint8_t>(config, key) = ParseBool(value) ? 1 : 0;
      else
        FieldOf<bool>(config, key) = ParseBool(value);
      break;
    case KeyType::kInteger: FieldOf<int>(config, key) = ParseInteger(value); break;
    case KeyType::kChoice: FieldOf<std::uint8_t>(config, key) = ParseChoice(value); break;
    case KeyType::kText: FieldOf<std::string>(config, key) = value; break;
    case KeyType::kDirectory: FieldOf<std::string>(config, key) = ParseDirectory(value); break;
    case KeyType::kProgramFile: FieldOf<std::string>(config, key) = ResolveProgramFile(value); break;
    case KeyType::kAddress: FieldOf<FtnAddress>(config, key) = FtnAddress::Parse(value); break;
    case KeyType::kBaseAddress:
      FieldOf<FtnAddress>(config, key) = FtnAddress::Parse(value);
      SetBaseAddress(FieldOf<FtnAddress>(config, key));
      break;
    case KeyType::kPatternList:
    case KeyType::kCommandList: FieldOf<std::vector<std::string>>(config, key).push_back(value); break;
    case KeyType::kSortedTextSet: FieldOf<SortedTextSet>(config, key).insert(value); break;
    case KeyType::kPoster: ReadPoster(config, FieldOf<std::vector<PostRequest>>(config, key), value); break;
    case KeyType::kFinderArea: ReadFinderArea(config, FieldOf<std::vector<PostRequest>>(config, key), value); break;
    case KeyType::kLink: ReadLink(FieldOf<std::vector<Link>>(config, key), value); break;
    case KeyType::kAvail: ReadAvail(FieldOf<std::vector<AvailEntry>>(config, key), value); break;
  }
}

// A header selects its section; a header naming none leaves the section as
// it was, so the lines after it are read as part of it. Lines before the
// first header belong to no section and are errors.
void ReadLine(Config& config, const ConfigTable& table, const ConfigSection*& section, const std::string& line) {
  if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
    const ConfigSection* named = FindSection(table, std::string_view(line).substr(1, line.size() - 2));
    if (!named) throw LineError(751);
    section = named;
  } else if (section && section->Body == SectionBody::kItems) {
    ReadValue(config, *FindKey(table, section->Name, ""), line);
  } else {
    const auto [keyword, value] = SplitKeyword(line);
    const ConfigKey* key = section ? FindKey(table, section->Name, keyword) : nullptr;
    if (!key) throw LineError(752);
    ReadValue(config, *key, value);
  }
}

// Warnings for the header texts of the requests that a line added (those
// from index `posters` and `finder_areas` on) which are longer than a message
// header carries. The message writers cut them, as tossers refuse a packet
// with longer ones; the sysop hears of it here, once per reading.
std::vector<std::string> LongHeaderTexts(const Config& config, std::size_t posters, std::size_t finder_areas) {
  std::vector<std::string> warnings;
  const auto check = [&](const PostRequest& request) {
    const struct {
      const char* field;
      const std::string& text;
      std::size_t limit;
    } fields[] = {{"From", request.From, Message::kMaxName},
                  {"To", request.To, Message::kMaxName},
                  {"Subject", request.Subject, Message::kMaxSubject}};
    for (const auto& f : fields)
      if (f.text.size() > f.limit) warnings.push_back(FormatText(763, {f.field, f.limit, f.text}));
  };
  for (std::size_t i = posters; i < config.Posters.size(); ++i) check(config.Posters[i]);
  for (std::size_t i = finder_areas; i < config.FinderAreas.size(); ++i) check(config.FinderAreas[i]);
  return warnings;
}

}  // namespace

void Config::Load(std::string_view path, const ConfigTable& table) {
  LogLine(FormatText(758, {path}), 3);
  ScopedStatus status(GetText(759));
  std::string contents;
  try {
    contents = platform::ReadWholeFile(path);
  } catch (const IoError&) {
  }
  StartProgress(static_cast<std::int64_t>(contents.size()));
  const ConfigSection* section = nullptr;
  int number = 0;
  for (const TextLine& raw : SplitTextLines(contents)) {
    ++number;
    Progress(static_cast<std::int64_t>(raw.End));
    const std::string line = StripComment(raw.Text);
    if (line.empty()) continue;
    try {
      const std::size_t posters = Posters.size(), finder_areas = FinderAreas.size();
      ReadLine(*this, table, section, line);
      if (Log* log = CurrentLog())
        for (const std::string& warning : LongHeaderTexts(*this, posters, finder_areas))
          log->WriteWithSource(warning, raw.Text, number, path, kWarning);
    } catch (const Abort&) {
      throw;
    } catch (const Error& e) {
      if (Log* log = CurrentLog()) log->WriteWithSource(e.Text(), raw.Text, number, path, 5);
    }
  }
}

}  // namespace arbolet
