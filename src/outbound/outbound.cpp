#include "outbound/outbound.h"

#include <set>
#include <string>
#include <utility>

#include "config/config.h"
#include "outbound/flow_file.h"
#include "outbound/outbound_base.h"
#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/path_helpers.h"
#include "shell/user_interface.h"
#include "shell/wildcard.h"
#include "text/case_table.h"

namespace arbolet {
namespace {

constexpr int kLogFileOnly = 1;
constexpr int kWarning = 4;

struct NoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const { return CompareNoCase(a, b) < 0; }
};
using PathSet = std::set<std::string, NoCaseLess>;

// The link's busy flag for one queueing: released on every way out when it
// was taken.
class OwnedBusyFlag {
 public:
  OwnedBusyFlag(std::string base, const BusyFlagRetry& retry)
      : base_(std::move(base)), ours_(TakeBusyFlag(base_, retry)) {}
  ~OwnedBusyFlag() {
    // A log that refuses the warning must not end the program here.
    try {
      if (ours_) ReleaseBusyFlag(base_);
    } catch (const std::exception&) {
    }
  }
  OwnedBusyFlag(const OwnedBusyFlag&) = delete;
  OwnedBusyFlag& operator=(const OwnedBusyFlag&) = delete;
  bool Ours() const { return ours_; }

 private:
  std::string base_;
  bool ours_;
};

// The flow or holding file that the lines go to: the flow file when the
// busy flag is ours, after the holding file joined it.
std::string QueueTarget(std::string_view base, std::uint8_t flavour, bool flag_ours) {
  const std::string holding = HoldingFileName(base);
  if (!flag_ours) return holding;
  const std::string flow = FlowFileName(base, flavour);
  if (platform::FileExists(holding)) {
    LogLine(FormatText(1071, {holding}), kLogFileOnly);
    if (AppendHoldingFile(holding, flow)) platform::DeleteFileForced(holding);
  }
  return flow;
}

std::string OutboundDirectory(const Config& config) {
  return config.Outbound.empty() ? std::string(".") : config.Outbound;
}

// Takes out of `files` every path that a flow or holding file in
// `directory` (and in its point directories) names. The files are read
// through the system's character set, as they were written.
void DropQueued(const std::string& directory, PathSet& files) {
  for (const platform::FileInfo& entry :
       platform::ListDirectory(directory, platform::Entries::kFilesAndDirectories)) {
    const std::string path = JoinPath(directory, entry.Name);
    if (entry.IsDirectory()) {
      if (MatchWildcard("*.PNT", entry.Name)) DropQueued(path, files);
      continue;
    }
    // Holding files count too: their lines are queued, only not yet in the
    // flow file, and their files must still be there when they move.
    if (!MatchWildcard("*.?LO", entry.Name) && !MatchWildcard("*.HHH", entry.Name)) continue;
    for (const std::string& line : SplitFlowLines(platform::ReadWholeFile(path)))
      if (const auto file = FlowLineFile(line)) files.erase(platform::FullPath(*file));
  }
}

// DropQueued over the whole outbound: the primary zone's directory and the
// other zones'.
void DropAllQueued(const Config& config, PathSet& files) {
  DropQueued(OutboundDirectory(config), files);
  for (const std::string& zone : OtherZoneDirectories(config.Outbound)) DropQueued(zone, files);
}

}  // namespace

void QueueFile(const Config& config, std::string_view file_path, std::string_view tic_path,
               const FtnAddress& address, const BusyFlagRetry& retry) {
  QueueFiles(config, {{std::string(file_path), std::string(tic_path)}}, address, retry);
}

bool QueueFiles(const Config& config, const std::vector<QueuedFile>& files, const FtnAddress& address,
                const BusyFlagRetry& retry) {
  if (files.empty()) return true;
  try {
    const Link* link = config.FindLink(address);
    const std::uint8_t flavour = link ? link->Flavour : static_cast<std::uint8_t>(kHold);
    LogLine(FormatText(1070, {FlavourExtension(flavour), address.ToText()}), kLogFileOnly);
    const std::string base = OutboundBase(config.Outbound, config.PrimaryAddr.Zone, address);
    const OwnedBusyFlag flag(base, retry);
    const std::string target = QueueTarget(base, flavour, flag.Ours());
    FlowFile lines = FlowFile::Read(target);
    // Full paths: the mailer runs in a directory of its own.
    for (const QueuedFile& file : files) {
      lines.Add(platform::FullPath(file.FilePath));
      lines.Add("^" + platform::FullPath(file.TicPath));
    }
    lines.Write(target);
    return true;
  } catch (const std::exception& error) {
    ReportError(FormatText(1072, {error.what()}));
    return false;
  }
}

std::vector<std::string> UnqueuedPaths(const Config& config, const std::vector<std::string>& paths) {
  PathSet left;
  for (const std::string& path : paths) left.insert(platform::FullPath(path));
  DropAllQueued(config, left);
  std::vector<std::string> unqueued;
  for (const std::string& path : paths)
    if (left.contains(platform::FullPath(path))) unqueued.push_back(path);
  return unqueued;
}

void CleanPassthrough(const Config& config) {
  if (config.Passthrough.empty()) return;
  PathSet files;
  for (const platform::FileInfo& entry :
       platform::ListDirectory(config.Passthrough, platform::Entries::kFilesOnly)) {
    // Hidden names are not the tosser's: half-written replacements and the
    // like.
    if ((entry.Attributes & platform::kHidden) == 0)
      files.insert(platform::FullPath(JoinPath(config.Passthrough, entry.Name)));
  }
  if (files.empty()) return;
  LogLine(GetText(1107), kLogFileOnly);
  DropAllQueued(config, files);
  for (const std::string& path : files) {
    if (platform::DeleteFileForced(path))
      LogLine(FormatText(1105, {path}), kLogFileOnly);
    else
      LogLine(FormatText(1106, {path}), kWarning);
  }
}

}  // namespace arbolet
