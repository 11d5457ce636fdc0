#pragma once
// What flag files ask of the system: the exclusive creation, which file
// holds a name, and the lock under which every run looks at a flag and
// removes it (see flag_file.h). Internal to the platform layer; paths are in
// the system's character set, and the directory listings are not told.

#include <functional>
#include <optional>
#include <string>

#include "platform/flag_file.h"

namespace arbolet::platform {

// Creates the flag as an empty file, exclusively, a link never followed; on
// kCreated, *created (when given) tells which file it is.
FlagCreation CreateFlagExclusively(const std::string& path, FlagIdentity* created);

// The identity of the file that holds the name (a link's own, never its
// target's), or nothing when there is none.
std::optional<FlagIdentity> LookAtFlag(const std::string& path);

// Runs `work` while holding the exclusive lock of the flags in `directory`
// (the current one when empty). False, with errno set and `work` not run,
// when the lock cannot be taken.
bool WhileFlagsLocked(const std::string& directory, const std::function<void()>& work);

}  // namespace arbolet::platform
