#pragma once
// The program's own busy flag (Arbolet.Bsy in the program directory): one
// copy of the program at a time. The flag is an empty file; only its
// existence and its age count.

#include <string>

namespace arbolet {

// Takes the flag by exclusive creation. A flag 1800 seconds old or older is
// removed and taken at once; a younger one makes the run wait (the wait box,
// 30 seconds). False when the flag could not be taken.
bool TakeProgramBusyFlag(const std::string& path);

}  // namespace arbolet
