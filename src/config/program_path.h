#pragma once
// Names of files and directories in the configuration, as paths. A relative
// name is one of the program directory (ARBOLET_HOME, or the executable's
// directory), wherever the program was started from: a run that cron starts
// in another directory reads and writes the same files as one started by
// hand. The configuration keeps such names as the sysop wrote them.

#include <string>
#include <string_view>

namespace arbolet {

// An empty name stays empty; a name that starts with "/" is taken as it
// is; any other name is joined to the program directory, directories
// inside it included ("lists/All.Txt" is the program directory's
// lists/All.Txt).
std::string ProgramPath(std::string_view name);

}  // namespace arbolet
