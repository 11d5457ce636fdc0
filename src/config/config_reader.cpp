// Reading the main configuration: line by line, each line prepared, matched
// against its section and keyword, converted and stored; an error of a line
// is logged with the line and the field keeps its earlier value.

#include <functional>

#include "config/config.h"
#include "config/quoted_field.h"
#include "config/text_lines.h"
#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/path_helpers.h"
#include "shell/text_helpers.h"
#include "shell/user_interface.h"
#include "text/case_table.h"
#include "text/cp866_literal.h"
#include "text/error.h"

namespace arbolet {

namespace {

enum class Section {
  kNone = -1,
  kFilesBbs,
  kFileList,
  kDiz,
  kArchive,
  kDefComment,
  kFetch,
  kExclude,
  kForget,
  kBadStrings,
  kPoster,
  kFtn,
  kFinder,
  kViewer,
  kFileEcho,
  kLinks,
  kAvail,
  kSystem,
};

constexpr std::string_view kSectionNames[] = {
    "Files.Bbs", "FileList", "DIZ",    "Archive", "DefComment", "Fetch",  "Exclude", "Forget", "BadStrings",
    "Poster",    "FTN",      "Finder", "Viewer",  "FileEcho",   "Links",  "Avail",   "System",
};

constexpr std::string_view kKeywords[] = {
    "AllfixMode",   "Formatting",     "WrapSingle",   "UseAloneCmt",  "Sorted",        "UseDLC",
    "AlignDLC",     "ReadOnly",       "BAK_Level",    "DropMissing",  "TouchNew",      "KeepOldCmt",
    "NewFilesAge",  "BestCount",      "CD_Timeout",   "ScanNewFiles", "BuildAllList",  "BuildNewList",
    "BuildNewRep",  "BuildBestArea",  "FileAreaCtl",  "AllFilesList", "NewFilesList",  "FreqDirList",
    "MagicFiles",   "AllFilesScript", "NewFilesScript", "NewRepScript", "FinderScript", "PrimaryAddr",
    "RobotAddr",    "UTC",            "Inbound",      "Outbound",     "Netmail",       "PktPassword",
    "TempPath",     "OutTicPath",     "BadTicPath",   "AutoCreate",   "Passthrough",   "HatchPw",
    "AreaFixHelp",  "Robot",          "Area",         "FileNameApi",
};

int IndexOf(std::string_view keyword) {
  for (int i = 0; i < static_cast<int>(std::size(kKeywords)); ++i)
    if (SameText(kKeywords[i], keyword)) return i;
  return -1;
}

// Whether a keyword (by its index in kKeywords) is accepted in a section.
bool Accepts(Section section, int keyword) {
  const auto in = [&](std::string_view first, std::string_view last) {
    return keyword >= IndexOf(first) && keyword <= IndexOf(last);
  };
  switch (section) {
    case Section::kFilesBbs: return in("AllfixMode", "CD_Timeout");
    case Section::kFileList: return in("ScanNewFiles", "FinderScript");
    case Section::kFtn: return in("PrimaryAddr", "PktPassword") && keyword != IndexOf("TempPath");
    case Section::kFileEcho: return in("OutTicPath", "Robot");
    case Section::kFinder: return keyword == IndexOf("Robot") || keyword == IndexOf("Area");
    case Section::kSystem: return keyword == IndexOf("FileNameApi");
    default: return false;
  }
}

bool IsListSection(Section s) {
  switch (s) {
    case Section::kDiz: case Section::kArchive: case Section::kDefComment: case Section::kFetch:
    case Section::kExclude: case Section::kForget: case Section::kBadStrings: case Section::kPoster:
    case Section::kViewer: case Section::kLinks: case Section::kAvail:
      return true;
    default:
      return false;
  }
}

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

void ReadPoster(Config& config, std::string_view line) {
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
  config.Posters.push_back(std::move(request));
}

void ReadFinderArea(Config& config, std::string_view value) {
  std::vector<std::string> fields = SplitFields(value);
  if (fields.size() == 3) fields.push_back("'Finder.Scr'");
  if (fields.size() != 4) throw LineError(754);
  PostRequest request = NewRequest(config);
  request.Area = fields[0];
  request.From = fields[1];
  request.Orig = FtnAddress::Parse(fields[2]);
  request.Script = UnquoteField(fields[3]);
  config.FinderAreas.push_back(std::move(request));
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

void ReadLink(Config& config, std::string_view line) {
  const std::vector<std::string> fields = SplitFields(line);
  if (fields.size() < 2) throw LineError(755);
  Link link;
  link.Address = FtnAddress::Parse(fields[0]);
  link.Password = UnquoteField(fields[1]);
  if (!config.AddLink(link)) throw LineError(756, {link.Address.ToText()});
  Link& stored = *config.FindLink(link.Address);
  for (const std::string& word : TrailingWords(fields)) ApplyLinkWord(stored, word);
}

void ReadAvail(Config& config, std::string_view line) {
  const std::vector<std::string> fields = SplitFields(line);
  if (fields.size() < 2) throw LineError(761);
  AvailEntry entry;
  entry.Address = FtnAddress::Parse(fields[0]);
  entry.FileName = UnquoteField(fields[1]);
  config.Avail.push_back(std::move(entry));
  for (const std::string& word : TrailingWords(fields)) {
    if (!SameText(word, "Inactive")) throw LineError(762, {word});
    config.Avail.back().Inactive = true;
  }
}

void ReadListItem(Config& config, Section section, const std::string& line) {
  switch (section) {
    case Section::kDiz: config.DIZ.push_back(line); break;
    case Section::kArchive: config.Archive.push_back(line); break;
    case Section::kDefComment: config.DefComment.push_back(line); break;
    case Section::kFetch: config.Fetch.push_back(line); break;
    case Section::kExclude: config.Exclude.push_back(line); break;
    case Section::kForget: config.Forget.push_back(line); break;
    case Section::kBadStrings: config.BadStrings.insert(line); break;
    case Section::kViewer: config.Viewer.push_back(line); break;
    case Section::kPoster: ReadPoster(config, line); break;
    case Section::kLinks: ReadLink(config, line); break;
    case Section::kAvail: ReadAvail(config, line); break;
    default: break;
  }
}

void StoreKeyword(Config& c, std::string_view keyword, const std::string& value) {
  using Store = std::function<void(Config&, const std::string&)>;
  const auto boolean = [](bool Config::*field) -> Store {
    return [field](Config& c, const std::string& v) { c.*field = ParseBool(v); };
  };
  const auto integer = [](int Config::*field) -> Store {
    return [field](Config& c, const std::string& v) { c.*field = ParseInteger(v); };
  };
  const auto text = [](std::string Config::*field) -> Store {
    return [field](Config& c, const std::string& v) { c.*field = v; };
  };
  const auto directory = [](std::string Config::*field) -> Store {
    return [field](Config& c, const std::string& v) { c.*field = ParseDirectory(v); };
  };
  const auto path = [](std::string Config::*field) -> Store {
    return [field](Config& c, const std::string& v) { c.*field = ResolveProgramFile(v); };
  };
  const auto ignore = [](Config&, const std::string&) {};
  static const std::pair<std::string_view, Store> kStores[] = {
      {"AllfixMode", [](Config& c, const std::string& v) { c.Formatting = ParseBool(v) ? 1 : 0; }},
      {"Formatting", [](Config& c, const std::string& v) { c.Formatting = ParseChoice(v); }},
      {"WrapSingle", boolean(&Config::WrapSingle)},
      {"UseAloneCmt", boolean(&Config::UseAloneCmt)},
      {"Sorted", boolean(&Config::Sorted)},
      {"UseDLC", boolean(&Config::UseDLC)},
      {"AlignDLC", boolean(&Config::AlignDLC)},
      {"ReadOnly", boolean(&Config::ReadOnly)},
      {"BAK_Level", integer(&Config::BAK_Level)},
      {"DropMissing", boolean(&Config::DropMissing)},
      {"TouchNew", boolean(&Config::TouchNew)},
      {"KeepOldCmt", boolean(&Config::KeepOldCmt)},
      {"NewFilesAge", integer(&Config::NewFilesAge)},
      {"BestCount", integer(&Config::BestCount)},
      {"CD_Timeout", integer(&Config::CD_Timeout)},
      {"ScanNewFiles", boolean(&Config::ScanNewFiles)},
      {"BuildAllList", boolean(&Config::BuildAllList)},
      {"BuildNewList", boolean(&Config::BuildNewList)},
      {"BuildNewRep", boolean(&Config::BuildNewRep)},
      {"BuildBestArea", boolean(&Config::BuildBestArea)},
      {"FileAreaCtl", path(&Config::FileAreaCtl)},
      {"AllFilesList", text(&Config::AllFilesList)},
      {"NewFilesList", text(&Config::NewFilesList)},
      {"FreqDirList", text(&Config::FreqDirList)},
      {"MagicFiles", text(&Config::MagicFiles)},
      {"AllFilesScript", path(&Config::AllFilesScript)},
      {"NewFilesScript", path(&Config::NewFilesScript)},
      {"NewRepScript", ignore},
      {"FinderScript", ignore},
      {"PrimaryAddr",
       [](Config& c, const std::string& v) {
         c.PrimaryAddr = FtnAddress::Parse(v);
         SetBaseAddress(c.PrimaryAddr);
       }},
      {"RobotAddr", [](Config& c, const std::string& v) { c.RobotAddr = FtnAddress::Parse(v); }},
      {"UTC", integer(&Config::UTC)},
      {"Inbound", directory(&Config::Inbound)},
      {"Outbound", directory(&Config::Outbound)},
      {"Netmail", directory(&Config::Netmail)},
      {"PktPassword", text(&Config::PktPassword)},
      {"OutTicPath", directory(&Config::OutTicPath)},
      {"BadTicPath", directory(&Config::BadTicPath)},
      {"AutoCreate", directory(&Config::AutoCreate)},
      {"Passthrough", directory(&Config::Passthrough)},
      {"HatchPw", text(&Config::HatchPw)},
      {"AreaFixHelp", text(&Config::AreaFixHelp)},
      {"FileNameApi", [](Config& c, const std::string& v) { c.FileNameApi = ParseChoice(v); }},
  };
  for (const auto& [name, store] : kStores)
    if (SameText(name, keyword)) return store(c, value);
}

void ReadKeywordLine(Config& config, Section section, const std::string& line) {
  const auto [keyword, value] = SplitKeyword(line);
  const int index = IndexOf(keyword);
  if (index < 0 || !Accepts(section, index)) throw LineError(752);
  if (SameText(keyword, "Robot")) {
    (section == Section::kFinder ? config.FinderRobots : config.Robots).push_back(value);
  } else if (SameText(keyword, "Area")) {
    ReadFinderArea(config, value);
  } else {
    StoreKeyword(config, keyword, value);
  }
}

std::optional<Section> SectionNamed(std::string_view name) {
  for (int i = 0; i < static_cast<int>(std::size(kSectionNames)); ++i)
    if (SameText(kSectionNames[i], name)) return static_cast<Section>(i);
  return std::nullopt;
}

void ReadLine(Config& config, Section& section, const std::string& line) {
  if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
    const auto named = SectionNamed(std::string_view(line).substr(1, line.size() - 2));
    if (!named) throw LineError(751);
    section = *named;
  } else if (IsListSection(section)) {
    ReadListItem(config, section, line);
  } else {
    ReadKeywordLine(config, section, line);
  }
}

}  // namespace

void Config::Load(std::string_view path) {
  LogLine(FormatText(758, {path}), 3);
  ScopedStatus status(GetText(759));
  std::string contents;
  try {
    contents = platform::ReadWholeFile(path);
  } catch (const IoError&) {
  }
  StartProgress(static_cast<std::int64_t>(contents.size()));
  Section section = Section::kNone;
  int number = 0;
  for (const TextLine& raw : SplitTextLines(contents)) {
    ++number;
    Progress(static_cast<std::int64_t>(raw.End));
    const std::string line = StripComment(raw.Text);
    if (line.empty()) continue;
    try {
      ReadLine(*this, section, line);
    } catch (const Abort&) {
      throw;
    } catch (const Error& e) {
      if (Log* log = CurrentLog()) log->WriteWithSource(e.Text(), raw.Text, number, path, 5);
    }
  }
}

}  // namespace arbolet
