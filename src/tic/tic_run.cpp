/*
 * Carries out a TIC run: it opens the journal, feeds the inbound's TICs to the tosser one by one,
 * and lets the tosser finish the work they share. The journal is opened first because what it
 * inherited decides whether the passthrough directory is cleaned before or after the tossing. The
 * batch mode wraps this with the program's own paths and random source.
 */
#include "tic/tic_run.h"

#include <algorithm>
#include <vector>

#include "config/area_base.h"
#include "config/config.h"
#include "outbound/outbound.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/path_helpers.h"
#include "shell/wildcard.h"
#include "text/case_table.h"
#include "text/error.h"
#include "tic/hatch.h"
#include "tic/tic_tosser.h"
#include "tic/toss_journal.h"

namespace arbolet {
namespace {

constexpr int kInformation = 3;
constexpr int kWarning = 4;

void CleanPassthroughLogged(const Config& config) {
  // A failed cleaning costs only a warning and the run goes on; an Abort still ends it.
  try {
    CleanPassthrough(config);
  } catch (const Abort&) {
    throw;
  } catch (const Error& e) {
    LogLine(e.Text(), kWarning);
  }
}

// The inbound's TICs, oldest first, so that of two versions of a file the
// later one is placed last.
std::vector<std::string> InboundTics(const Config& config) {
  std::vector<platform::FileInfo> tics;
  for (platform::FileInfo& entry : platform::ListDirectory(config.Inbound, platform::Entries::kFilesOnly))
    if ((entry.Attributes & platform::kHidden) == 0 && MatchWildcard("*.TIC", entry.Name))
      tics.push_back(std::move(entry));
  std::sort(tics.begin(), tics.end(), [](const platform::FileInfo& a, const platform::FileInfo& b) {
    // TICs of the same second are ordered by name without regard to case, so their order does not
    // depend on the directory listing.
    if (a.Seconds != b.Seconds) return a.Seconds < b.Seconds;
    return CompareNoCase(a.Name, b.Name) < 0;
  });
  std::vector<std::string> paths;
  for (const platform::FileInfo& tic : tics) paths.push_back(JoinPath(config.Inbound, tic.Name));
  return paths;
}

}  // namespace

void RunTic(Config& config, AreaBase& base, const TicRunOptions& options) {
  LogLine(GetText(1108), kInformation);
  TossJournal journal(options.JournalPath);
  if (!journal.Inherited()) CleanPassthroughLogged(config);
  TicTosser tosser(config, base, journal, options.Random, options.Retry);
  // The inbound is listed once, before the first TIC is processed, so a TIC arriving during the
  // run waits for the next. Without an inbound the tosser still finishes, which deals with what an
  // interrupted run left and closes the journal.
  if (!config.Inbound.empty())
    for (const std::string& tic : InboundTics(config)) tosser.ProcessTic(tic);
  tosser.Finish();
  if (journal.Inherited()) CleanPassthroughLogged(config);
  LogLine(GetText(1109), kInformation);
}

bool RunTicMode(Config& config) {
  // A hatch killed before its TIC was written left its copy in the inbound.
  UndoInterruptedHatch(config, platform::ProgramFilePath(kHatchMarkExtension));
  RunTic(config, LoadAreaBase(), {platform::ProgramFilePath(".Jnl"), ClockSeededTicNameRandom(), {}});
  return false;
}

}  // namespace arbolet
