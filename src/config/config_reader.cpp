// Reading the main configuration: line by line, each line prepared, matched
// against its section and keyword in the key table, and set through
// SetKeyValue, which converts and checks the value as the key's type says;
// an error of a line is logged with the line and the field keeps its
// earlier value.

#include "config/config.h"
#include "config/config_keys.h"
#include "config/config_lines.h"
#include "config/program_path.h"
#include "config/quoted_field.h"
#include "config/text_lines.h"
#include "ftn/message.h"
#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/text_helpers.h"
#include "shell/user_interface.h"
#include "text/error.h"

namespace arbolet {

namespace {

constexpr int kWarning = 4;

Error LineError(int number, std::initializer_list<FormatArg> args = {}) {
  return Error(FormatText(number, args));
}

std::uint8_t ParseChoice(std::string_view text) {
  const int value = ParseInteger(text);
  if (value < 0 || value > 2) throw LineError(517, {text});
  return static_cast<std::uint8_t>(value);
}

// The node's address is the base of the addresses read after it, so it is
// read on its own: what it leaves out is 0, not what an earlier address of
// this process had.
FtnAddress ParseBaseAddress(std::string_view text) {
  const FtnAddress before = BaseAddress();
  SetBaseAddress({});
  FtnAddress address;
  const bool parsed = FtnAddress::TryParse(text, address);
  SetBaseAddress(parsed ? address : before);
  if (!parsed) FtnAddress::Parse(text);  // raises the address error
  return address;
}

// The path a name stands for, checked as its type says; errors name it as
// it was written.
std::string PathOf(KeyType type, std::string_view name) {
  std::string path = ProgramPath(name);
  if (name.empty()) return path;
  if (type == KeyType::kDirectory && !platform::DirectoryExists(path)) throw LineError(553, {name});
  if (type == KeyType::kProgramFile && !platform::FileExists(path)) throw LineError(554, {name});
  return path;
}

void SetPath(Config& config, const ConfigKey& key, std::string_view name) {
  CheckWritable(key.Name, name);
  std::string path = PathOf(key.Type, name);
  KeepNameAsGiven(config, key.Name, name, path);
  FieldOf<std::string>(config, key) = std::move(path);
}

PostRequest NewRequest(const Config& config) {
  PostRequest request;
  request.Orig = config.RobotAddr;
  request.Dest = config.PrimaryAddr;
  return request;
}

// The link is stored before its words are read, so it stays with the words
// before a wrong one applied.
void AddLink(std::vector<Link>& links, std::string_view keyword, std::string_view line) {
  const std::vector<std::string> fields = SplitFields(line);
  const Link link = ReadLinkHead(fields);
  CheckLinkWritable(keyword, link);
  Link* stored = InsertLink(links, link);
  if (!stored) throw LineError(756, {link.Address.ToText()});
  ApplyLinkWords(*stored, fields);
}

void AddAvail(std::vector<AvailEntry>& avail, std::string_view keyword, std::string_view line) {
  const std::vector<std::string> fields = SplitFields(line);
  AvailEntry entry = ReadAvailHead(fields);
  CheckAvailWritable(keyword, entry);
  avail.push_back(std::move(entry));
  ApplyAvailWords(avail.back(), fields);
}

// A header selects its section; a header naming none leaves the section as
// it was, so the lines after it are read as part of it. Lines before the
// first header belong to no section and are errors.
void ReadLine(Config& config, const ConfigTable& table, const ConfigSection*& section, const std::string& line) {
  if (IsSectionHeader(line)) {
    const ConfigSection* named = FindSection(table, std::string_view(line).substr(1, line.size() - 2));
    if (!named) throw LineError(751);
    section = named;
  } else if (section && section->Body == SectionBody::kItems) {
    SetKeyValue(config, *FindKey(table, section->Name, ""), line);
  } else {
    const auto [keyword, value] = SplitKeyword(line);
    const ConfigKey* key = section ? FindKey(table, section->Name, keyword) : nullptr;
    if (!key) throw LineError(752);
    SetKeyValue(config, *key, value);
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

void SetKeyValue(Config& config, const ConfigKey& key, std::string_view text) {
  if (std::holds_alternative<std::monostate>(key.Field)) return;
  const std::string_view keyword = key.Name;
  switch (key.Type) {
    case KeyType::kBool:
      if (std::holds_alternative<std::uint8_t Config::*>(key.Field))
        FieldOf<std::uint8_t>(config, key) = ParseBool(text) ? 1 : 0;
      else
        FieldOf<bool>(config, key) = ParseBool(text);
      break;
    case KeyType::kInteger: FieldOf<int>(config, key) = ParseInteger(text); break;
    case KeyType::kChoice: FieldOf<std::uint8_t>(config, key) = ParseChoice(text); break;
    case KeyType::kText:
      CheckWritable(keyword, text);
      FieldOf<std::string>(config, key) = text;
      break;
    case KeyType::kDirectory:
    case KeyType::kProgramFile:
    case KeyType::kFileName: SetPath(config, key, text); break;
    case KeyType::kAddress: FieldOf<FtnAddress>(config, key) = FtnAddress::Parse(text); break;
    case KeyType::kBaseAddress: FieldOf<FtnAddress>(config, key) = ParseBaseAddress(text); break;
    case KeyType::kPatternList:
    case KeyType::kCommandList:
      CheckWritable(keyword, text);
      FieldOf<std::vector<std::string>>(config, key).emplace_back(text);
      break;
    case KeyType::kSortedTextSet:
      CheckWritable(keyword, text);
      FieldOf<SortedTextSet>(config, key).emplace(text);
      break;
    case KeyType::kPoster: {
      const PostRequest request = ReadPoster(text, NewRequest(config));
      CheckPosterWritable(keyword, request);
      FieldOf<std::vector<PostRequest>>(config, key).push_back(request);
      break;
    }
    case KeyType::kFinderArea: {
      const PostRequest request = ReadFinderArea(text, NewRequest(config));
      CheckFinderAreaWritable(keyword, request);
      FieldOf<std::vector<PostRequest>>(config, key).push_back(request);
      break;
    }
    case KeyType::kLink: AddLink(FieldOf<std::vector<Link>>(config, key), keyword, text); break;
    case KeyType::kAvail: AddAvail(FieldOf<std::vector<AvailEntry>>(config, key), keyword, text); break;
  }
}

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
