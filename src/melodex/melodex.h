#pragma once
// One run of the tool, from the banner to the exit code:
//   melodex <music_file> [<description_file>]
// writes a short description of the music file to the description file, or
// to standard output when none is named. Everything else it says (banner,
// usage, progress, failure) goes to standard output as well.

#include <string>
#include <vector>

#include "melodex/melodex_system.h"

namespace arbolet::melodex {

// Runs the tool on `arguments` (without the program name, in the system's
// character set) and returns the exit code: 0 when the description is
// written, 1 after any failure, which the console shows after "> ". A named
// description file that existed before is gone in any case but success.
int RunMelodex(const std::vector<std::string>& arguments, MelodexSystem& system);

}  // namespace arbolet::melodex
