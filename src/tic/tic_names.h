#pragma once
// Names around TIC files: the names of new TIC files, and the checks that
// keep names from other systems inside the directories they are meant for.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/new_file.h"
#include "tic/tic_file.h"

namespace arbolet {

class Config;

// The random part of new TIC names, 0 to 65534. The tosser draws it from a
// generator of its own; tests give a fixed sequence.
using TicNameRandom = std::function<std::uint16_t()>;

// A generator seeded from the clock.
TicNameRandom ClockSeededTicNameRandom();

// A path in `directory` that no file holds (in any letter case): 4 lower-case
// hexadecimal digits of the address's node number, 4 of a random number and
// ".tic" ("0014a3f0.tic"). Draws again while the name is taken; raises
// IoError when no free name turns up.
std::string NewTicName(std::string_view directory, const FtnAddress& address, const TicNameRandom& random);

// Writes the TIC for `dest` (TicText) under a new name in `directory`,
// exclusively, so that a name another program took meanwhile is drawn
// again. FileName becomes the path, and catalogue text 406 with it goes to
// the log file. Raises IoError when the file cannot be written.
// `before_writing`, when given, is told each name just before the file is
// written under it (the tosser journals the names of the TICs it writes).
std::string WriteNewTic(TicFile& tic, const Config& config, const FtnAddress& dest, std::string_view directory,
                        const TicNameRandom& random, platform::Durability durability,
                        const std::function<void(const std::string&)>& before_writing = {});

// Writes the TIC for `dest` as the file `path`, replacing one of that name;
// FileName becomes `path` and text 406 goes to the log file. Raises IoError
// when the file cannot be written; the old one is then unchanged.
void WriteTic(TicFile& tic, const Config& config, const FtnAddress& dest, std::string_view path);

// The name part of a local path: what follows its last "/".
std::string FileNameOf(std::string_view path);
// Its directory: what precedes the last "/" (empty for a bare name).
std::string DirectoryOf(std::string_view path);

// A file name part from another system that may name a file here: not
// empty, not "." or "..", no control character, and not starting with "-"
// (a hook gets it as an argument of its own, never as an option).
bool IsSafeFileName(std::string_view name);

// A magic name that the magic list can hold: a safe file name that is one
// word (no blank), does not start with "@" and holds no ";".
bool IsSafeMagicName(std::string_view name);

// An echo tag that may name a new directory and a new area: a safe file
// name without "/", "\", ":", blanks, quotes or ";", not starting with ".".
bool IsSafeDirectoryTag(std::string_view tag);

}  // namespace arbolet
