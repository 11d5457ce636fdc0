#pragma once
// The TIC run: every TIC of the inbound directory imported in one run.

#include <string>

#include "outbound/link_busy_flag.h"
#include "tic/tic_names.h"

namespace arbolet {

class AreaBase;
class Config;

// What a TIC run takes from outside the configuration.
struct TicRunOptions {
  std::string JournalPath;  // toss_journal.h
  TicNameRandom Random;
  BusyFlagRetry Retry;
};

// Logs catalogue text 1108; cleans the passthrough directory (after the
// forwarding instead, when an earlier run was interrupted: its files may
// not be queued yet); imports every *.tic of the inbound (in any letter
// case; hidden names aside), oldest first; ends the run (TicTosser::Finish)
// and logs text 1109. Raises IoError when the inbound cannot be listed or
// the journal not read.
void RunTic(Config& config, AreaBase& base, const TicRunOptions& options);

// The TIC batch mode on the process-wide area base, journal beside the
// program ("arbolet.Jnl"). Returns false: the mode never asks for exit
// code 1.
bool RunTicMode(Config& config);

}  // namespace arbolet
