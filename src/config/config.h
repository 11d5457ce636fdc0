#pragma once
// The main configuration: every setting of the system except the file areas
// and echoes, read from the program's .Cfg file at start-up (line by line,
// with errors logged and skipped) and written back in one canonical layout
// when it was changed. It owns its lists (links, avail entries, post
// requests, pattern lists) and carries the run flags of the command line,
// which are never written.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ftn/ftn_address.h"

namespace arbolet {

// Texts in file order, duplicates kept; matched as wildcard patterns.
using PatternList = std::vector<std::string>;
// Lines of masks and a command ("*.zip,*.rar unzip -o").
using PatternCommandList = std::vector<std::string>;
// Texts in ascending byte order without duplicates.
using SortedTextSet = std::set<std::string>;

// The fields of one message to post: a Poster or Finder line, and the
// request a message is posted from.
struct PostRequest {
  std::string Area;  // echo tag, or "Netmail"
  std::string From;
  FtnAddress Orig;
  std::string To;
  FtnAddress Dest;
  std::string Subject;
  std::string Reply;
  std::string Script;
};

enum LinkFlag : std::uint8_t {
  kAutoLink = 1 << 0,
  kNotify = 1 << 1,
  kAutoCreate = 1 << 2,
  kPause = 1 << 3,
};

enum Flavour : std::uint8_t { kHold = 0, kNormal = 1, kDirect = 2, kCrash = 3, kImm = 4 };

struct Link {
  FtnAddress Address;
  std::uint8_t Flags = 0;
  std::uint8_t Flavour = kHold;
  std::string Password;

  bool Has(LinkFlag flag) const { return (Flags & flag) != 0; }
};

// An uplink's list of offered echoes; the tags are read from FileName on
// first need. FileName is kept as written: a relative name is one of the
// program directory (program_path.h).
struct AvailEntry {
  FtnAddress Address;
  bool Inactive = false;
  std::string FileName;
  mutable std::optional<SortedTextSet> Areas;
};

// The tags of the entry's area list: read from its file on first need, with
// catalogue text 826 to the log, and kept. A file that cannot be read gives
// no tags.
const SortedTextSet& AvailAreas(const AvailEntry& entry);

// A file to hatch into a file echo: the fields of the hatch dialog, or of
// the HATCH words of the command line.
struct HatchRecord {
  std::string Path;      // the file
  std::string Tag;       // the echo
  std::string Replaces;  // the name of a file it replaces; empty for none
  std::string Magic;     // its magic name; empty for none
  std::vector<std::string> Description;
};

// Run flags of the command line (never written to the file).
enum DebugFlag : std::uint8_t { kDebugScript = 1 << 0 };

// The keys of the file and their sections (config_keys.h).
struct ConfigTable;

class Config {
 public:
  // Every field zero, false or empty; TempPath from the environment.
  Config();

  // The values of a new file, lists with defaults refilled; the directories
  // they name are created so that the file loads again without errors.
  void SetDefaults();

  // Reads the file; errors of a line are logged with the line and skipped.
  // A file that cannot be opened reads as empty.
  void Load(std::string_view path);
  // Writes the canonical layout (replacing the file atomically) and clears
  // Modified. Raises IoError when the file cannot be written.
  void Save(std::string_view path);

  // The same after the keys of `table` in place of the file's own, which
  // must be sound (TableProblem): tests add keys of their own this way.
  void SetDefaults(const ConfigTable& table);
  void Load(std::string_view path, const ConfigTable& table);
  void Save(std::string_view path, const ConfigTable& table);

  // The link with that address, or null.
  Link* FindLink(const FtnAddress& address);
  const Link* FindLink(const FtnAddress& address) const;
  // The link of the first active avail entry whose area list holds the tag.
  const Link* FindUplink(std::string_view tag) const;

  // Inserts in address order; false (and nothing added) when the address is
  // already a link.
  bool AddLink(const Link& link);

  // --- fields, in the file's order ---
  std::uint8_t FileNameApi = 0;
  std::uint8_t Formatting = 0;
  bool WrapSingle = false;
  bool UseAloneCmt = false;
  bool Sorted = false;
  bool UseDLC = false;
  bool AlignDLC = false;
  bool ReadOnly = false;
  int BAK_Level = 0;
  bool ScanNewFiles = false;
  bool DropMissing = false;
  bool TouchNew = false;
  bool KeepOldCmt = false;
  int CD_Timeout = 0;
  bool BuildAllList = false;
  bool BuildNewList = false;
  bool BuildNewRep = false;
  bool BuildBestArea = false;
  int NewFilesAge = 0;
  int BestCount = 0;
  std::string FileAreaCtl;
  std::string AllFilesList;
  std::string NewFilesList;
  std::string FreqDirList;
  std::string MagicFiles;
  std::string AllFilesScript;
  std::string NewFilesScript;
  // The web page of the all-files list, and the script that writes it
  // (empty: config_defaults::kWebFilesScript); no page when WebFilesList
  // is empty.
  std::string WebFilesList;
  std::string WebFilesScript;
  FtnAddress PrimaryAddr;
  FtnAddress RobotAddr;
  int UTC = 0;
  std::string Inbound;
  std::string Outbound;
  std::string Netmail;
  std::string TempPath;
  std::string PktPassword;
  std::string OutTicPath;
  std::string BadTicPath;
  std::string AutoCreate;
  std::string Passthrough;
  std::string AreaFixHelp;
  std::string HatchPw;

  // The relative names of files and directories as the file (or an
  // editor) gave them, by keyword, so that they stay relative when the file
  // is written back. The fields of those keys hold the paths the names
  // stand for (program_path.h), which is what the runs use; a name is
  // written in place of its path only while the field still holds that
  // path, so a path set anew is written as it is. A name that is its own
  // path (an absolute one, an empty one) has no entry.
  std::map<std::string, std::string> NamesAsGiven;

  PatternCommandList Archive;
  PatternCommandList Fetch;
  PatternCommandList DefComment;
  PatternCommandList Viewer;
  PatternList DIZ;
  PatternList Exclude;
  PatternList Forget;
  SortedTextSet BadStrings;
  std::vector<PostRequest> Posters;
  std::vector<PostRequest> FinderAreas;
  PatternList FinderRobots;
  PatternList Robots;
  std::vector<Link> Links;  // sorted by address
  std::vector<AvailEntry> Avail;

  // --- run state ---
  bool Batch = false;
  bool DoGen = false;
  bool DoFind = false;
  bool DoTic = false;
  bool DoAfix = false;
  bool DoHatch = false;
  HatchRecord Hatch;  // what HATCH names
  bool Update = false;
  bool Force = false;
  std::uint8_t DebugFlags = 0;
  bool Modified = false;
};

// Records `name` as the name given for the key `keyword` whose field now
// holds `path`; a name that is its own path removes the entry.
void KeepNameAsGiven(Config& config, std::string_view keyword, std::string_view name, std::string_view path);

// Inserts in address order: the link as stored, or null (and nothing added)
// when the address is already in the list.
Link* InsertLink(std::vector<Link>& links, const Link& link);

// True when the name matches at least one pattern of the list.
bool MatchesAny(const PatternList& list, std::string_view name);
// The command of the first line with a mask matching the name.
std::optional<std::string> FindCommand(const PatternCommandList& list, std::string_view name);

// The process-wide configuration: null outside its lifetime.
Config* CurrentConfig();
void SetCurrentConfig(Config* config);

}  // namespace arbolet
