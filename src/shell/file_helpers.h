#pragma once
// The file operations that the subsystems call on CP866 names. They are the
// platform layer's own: names are found without regard to letter case and
// converted to the system's character set there. Each reports failure by its
// result and never raises.
//
//   DeleteFileForced(name)          false when the file does not exist
//   MoveFileReplacing(source, dest) replaces an existing destination
//   CopyFileReplacing(source, dest) replaces an existing destination
//   SetFileTime(name, file_time)    sets the modification time
//   ShortName(name, short_name)     the 8.3 alias; always false on POSIX

#include "platform/file_system.h"

namespace arbolet {

using platform::CopyFileReplacing;
using platform::DeleteFileForced;
using platform::MoveFileReplacing;
using platform::SetFileTime;
using platform::ShortName;

}  // namespace arbolet
