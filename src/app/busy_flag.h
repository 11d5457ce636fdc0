#pragma once
// The program's own busy flag (Arbolet.Bsy in the program directory): one
// copy of the program at a time. The flag is an empty file; only its
// existence and its age count.

#include <optional>
#include <string>

#include "platform/flag_file.h"

namespace arbolet {

// Takes the flag by exclusive creation. A flag 1800 seconds old or older is
// removed and taken at once (only that very file: a fresh flag that another
// run created meanwhile stays); a younger one makes the run wait (the wait
// box, 30 seconds). A flag that goes away between the attempt to create it
// and the look at it is simply tried again. Nothing when the flag could not
// be taken; the identity of our flag otherwise.
std::optional<platform::FlagIdentity> TakeProgramBusyFlag(const std::string& path);

// Removes the flag the run took, and only that one: a flag that another run
// put there after ours was removed by the sysop stays. False when our flag
// is still there.
bool ReleaseProgramBusyFlag(const std::string& path, const platform::FlagIdentity& ours);

}  // namespace arbolet
