#pragma once
// Queueing files for the node's links in the mailer's outbound, and clearing
// the passthrough directory of files no link waits for any more. The mailer
// (binkd) sends what the flow files list; this program only writes to them,
// and only while it owns the link's busy flag. While the mailer owns it, the
// lines go to the link's holding file, which the mailer does not read, and
// move into the flow file with the next queueing that gets the flag.

#include <string>
#include <string_view>
#include <vector>

#include "ftn/ftn_address.h"
#include "outbound/link_busy_flag.h"

namespace arbolet {

class Config;

// Appends the file's full path and "^" with the full path of its TIC (the
// mailer deletes the TIC once sent) to the flow file of the link's flavour,
// or to its holding file while the link is busy, in the directory of the
// link's zone (outbound_base.h); the paths are written in the system's
// character set (flow_file.h); a line already queued is
// replaced (flow_file.h). A pending holding file is moved into the flow file
// first. An address that is no link of `config` is queued with the hold
// flavour, the flavour of a link line that names none. Failures are
// reported (the error report, catalogue text 1072) or logged; nothing is
// raised, and the busy flag is never left behind.
void QueueFile(const Config& config, std::string_view file_path, std::string_view tic_path,
               const FtnAddress& address, const BusyFlagRetry& retry = {});

// One file and its TIC to queue.
struct QueuedFile {
  std::string FilePath;
  std::string TicPath;
};

// QueueFile of every pair in order, for one link, in one change of its flow
// (or holding) file under one taking of its busy flag: a run that forwards
// many files to a link rewrites its flow file once. True when every line is
// in place; false when the failure was reported (then no line of the call
// reached the file).
bool QueueFiles(const Config& config, const std::vector<QueuedFile>& files, const FtnAddress& address,
                const BusyFlagRetry& retry = {});

// Those of `paths` that no flow file and no holding file of the outbound
// names (the zones' and point directories included), in their order.
// Raises IoError when a directory or a flow file cannot be read.
std::vector<std::string> UnqueuedPaths(const Config& config, const std::vector<std::string>& paths);

// Deletes the files of the passthrough directory (hidden ones aside) that no
// flow file and no holding file of the outbound names any more, the
// directories of the other zones and the point directories included; nothing when `Passthrough` is empty. Raises IoError
// when a directory or a flow file cannot be read, and then deletes nothing.
void CleanPassthrough(const Config& config);

}  // namespace arbolet
