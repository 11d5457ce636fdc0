#pragma once
// The busy flag of one link in the mailer's outbound: an empty file
// base + ".bsy" (outbound_base.h). While it exists, the link's flow files
// belong to whoever created it; binkd looks at nothing but its existence.
// This program holds a link's flag only around one change of that link's
// flow files and never leaves one behind on a handled failure.

#include <chrono>
#include <functional>
#include <string_view>

namespace arbolet {

// How long TakeBusyFlag insists while another program holds the flag.
struct BusyFlagRetry {
  int Attempts = 50;
  std::chrono::milliseconds Pause{100};
  // Waits between attempts; the thread sleeps when it is empty. Tests count
  // the waits here instead of spending them.
  std::function<void(std::chrono::milliseconds)> Sleep;
};

// Takes the flag by exclusive creation, so that two programs can never both
// believe they own it (a flag of that name in other letters counts as
// taken). The flag holds "Arbolet <process id> <its start time> <host
// name>": a flag of that form whose process no longer runs on this host (or
// whose id now belongs to a process started later) was left by a run that
// was killed; it is removed (catalogue text 1135 at warning level) and
// taken. While the flag exists it tries again after each pause, up to the
// attempts of `retry`; then writes catalogue text 1064 to the log at warning
// level and returns false. A flag that cannot be created for another reason
// (a missing or unwritable directory) writes catalogue text 1063 formatted
// with its path at warning level and returns false at once. True when this
// program now owns the flag.
bool TakeBusyFlag(std::string_view base, const BusyFlagRetry& retry = {});

// Deletes the flag that TakeBusyFlag took; when it cannot be deleted, writes
// catalogue text 1065 formatted with its path to the log at warning level.
void ReleaseBusyFlag(std::string_view base);

}  // namespace arbolet
