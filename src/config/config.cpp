#include "config/config.h"

#include <algorithm>

#include "config/config_defaults.h"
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

Config* g_config = nullptr;

std::string TempPathFromEnvironment() {
  for (const char* name : {"TEMP", "TMPDIR"})
    if (auto value = platform::GetEnvironment(name); value && !value->empty()) return *value;
  return "/tmp";
}

// A directory of a new configuration: under the program directory, created
// now so that the file loads again without errors.
std::string DefaultDirectory(std::string_view relative) {
  const std::string path = AddSeparator(platform::ProgramDirectory()) + std::string(relative);
  platform::CreateDirectories(path);
  return path;
}

std::string DefaultFile(std::string_view relative) {
  const std::string path = AddSeparator(platform::ProgramDirectory()) + std::string(relative);
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos) platform::CreateDirectories(path.substr(0, slash));
  return path;
}

template <std::size_t N>
std::vector<std::string> ListOf(const std::string_view (&items)[N]) {
  return std::vector<std::string>(std::begin(items), std::end(items));
}

// The masks of a pattern-command line: its first blank-delimited word.
std::string_view MasksOf(std::string_view line) {
  const std::size_t blank = line.find(' ');
  return blank == std::string_view::npos ? line : line.substr(0, blank);
}

std::string CommandOf(std::string_view line) {
  const std::size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return {};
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
    contents = platform::ReadWholeFile(entry.FileName);
  } catch (const IoError&) {
    return areas;
  }
  StartProgress(static_cast<std::int64_t>(contents.size()));
  for (const TextLine& line : SplitTextLines(contents)) {
    const std::string word = ExtractWord(line.Text, 1, " ");
    if (!word.empty()) areas.insert(ToUpper(word));
    Progress(static_cast<std::int64_t>(line.End));
  }
  return areas;
}

}  // namespace

Config::Config() : TempPath(TempPathFromEnvironment()) {}

void Config::SetDefaults() {
  namespace d = config_defaults;
  WrapSingle = true;
  Sorted = true;
  AlignDLC = true;
  ScanNewFiles = true;
  DropMissing = true;
  TouchNew = true;
  CD_Timeout = 30;
  BuildAllList = true;
  BuildNewList = true;
  BuildNewRep = true;
  NewFilesAge = 10;
  BestCount = 20;
  FileAreaCtl = DefaultFile(d::kFileAreaCtl);
  if (!platform::FileExists(FileAreaCtl)) platform::ReplaceFileContents(FileAreaCtl, "");
  AllFilesList = std::string(d::kAllFilesList);
  NewFilesList = std::string(d::kNewFilesList);
  FreqDirList = DefaultFile(d::kFreqDirList);
  MagicFiles = DefaultFile(d::kMagicFiles);
  // A new node has no magic names yet; the list it names must exist all the
  // same, or the first GEN would stop on it.
  if (!platform::FileExists(MagicFiles)) platform::ReplaceFileContents(MagicFiles, "");
  AllFilesScript = std::string(d::kAllFilesScript);
  NewFilesScript = std::string(d::kNewFilesScript);
  UTC = 2;
  Inbound = DefaultDirectory(d::kInbound);
  Outbound = DefaultDirectory(d::kOutbound);
  Netmail = DefaultDirectory(d::kNetmail);
  OutTicPath = DefaultDirectory(d::kOutTicPath);
  BadTicPath = DefaultDirectory(d::kBadTicPath);
  AutoCreate = DefaultDirectory(d::kAutoCreate);
  Passthrough = DefaultDirectory(d::kPassthrough);
  AreaFixHelp = std::string(d::kAreaFixHelp);
  HatchPw = std::string(d::kHatchPw);
  Archive = ListOf(d::kArchive);
  Fetch = ListOf(d::kFetch);
  Viewer = ListOf(d::kViewer);
  DIZ = ListOf(d::kDIZ);
  Exclude = ListOf(d::kExclude);
  Robots = ListOf(d::kRobots);
}

// The first link whose address is not below `address`.
std::vector<Link>::iterator Config::LinkPosition(const FtnAddress& address) {
  return std::lower_bound(Links.begin(), Links.end(), address,
                          [](const Link& l, const FtnAddress& a) { return Compare(l.Address, a) < 0; });
}

Link* Config::FindLink(const FtnAddress& address) {
  const auto it = LinkPosition(address);
  return it != Links.end() && it->Address == address ? &*it : nullptr;
}

const Link* Config::FindLink(const FtnAddress& address) const {
  return const_cast<Config*>(this)->FindLink(address);
}

bool Config::AddLink(const Link& link) {
  const auto it = LinkPosition(link.Address);
  if (it != Links.end() && it->Address == link.Address) return false;
  Links.insert(it, link);
  return true;
}

const Link* Config::FindUplink(std::string_view tag) const {
  const std::string wanted = ToUpper(tag);
  for (const AvailEntry& entry : Avail) {
    if (entry.Inactive) continue;
    if (!entry.Areas) entry.Areas = ReadAvailAreas(entry);
    if (entry.Areas->count(wanted)) return FindLink(entry.Address);
  }
  return nullptr;
}

bool MatchesAny(const PatternList& list, std::string_view name) {
  return std::any_of(list.begin(), list.end(),
                     [&](const std::string& pattern) { return MatchWildcard(pattern, name); });
}

std::optional<std::string> FindCommand(const PatternCommandList& list, std::string_view name) {
  for (const std::string& line : list) {
    const std::string_view masks = MasksOf(line);
    std::size_t start = 0;
    while (start <= masks.size()) {
      std::size_t end = masks.find_first_of(",;", start);
      if (end == std::string_view::npos) end = masks.size();
      const std::string_view mask = masks.substr(start, end - start);
      if (!mask.empty() && MatchWildcard(mask, name)) return CommandOf(line);
      start = end + 1;
    }
  }
  return std::nullopt;
}

Config* CurrentConfig() { return g_config; }
void SetCurrentConfig(Config* config) { g_config = config; }

}  // namespace arbolet
