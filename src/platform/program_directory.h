#pragma once
// Where the program keeps its own files. A sysop who names a directory in
// ARBOLET_HOME gets that one; a build tree or a portable copy, whose
// executable sits beside its resource file or configuration, keeps its
// files there; an installed program, whose executable lives in a system
// directory such as /usr/bin, keeps them in the user's $HOME/.arbolet,
// which is made on the first run with the default scripts copied in.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace arbolet::platform {

// Which rule gave the program directory.
enum class ProgramHome : std::uint8_t {
  kVariable,    // ARBOLET_HOME
  kExecutable,  // the executable's directory, which holds <name>.Res or <name>.Cfg
  kUser,        // $HOME/.arbolet: the directory of an installed program
  kUnknown,     // none of these: no ARBOLET_HOME and no home directory
};

struct ProgramPlace {
  // Absolute, in CP866, without a trailing separator. For kUnknown the
  // executable's directory, so that no path made from it is relative.
  std::string Directory;
  ProgramHome Home = ProgramHome::kUnknown;
};

// What the choice rests on; LocateProgramDirectory (environment.h) fills
// it from the environment and the running executable.
struct ProgramPlaceClues {
  std::optional<std::string> Variable;  // ARBOLET_HOME as set; empty counts as unset
  std::string ExecutableDirectory;      // absolute, CP866
  std::string Name;                     // the executable's base name ("arbolet")
  std::optional<std::string> UserHome;  // the user's home directory, when there is one
};

// The name of the user's program directory inside the home directory.
inline constexpr std::string_view kUserProgramDirectory = ".arbolet";

// ARBOLET_HOME when set and not empty (relative to the current
// directory); else the executable's directory when it holds <Name>.Res or
// <Name>.Cfg (in any letter case); else <UserHome>/.arbolet; else kUnknown.
ProgramPlace ChooseProgramDirectory(const ProgramPlaceClues& clues);

// Makes the user's program directory on first use. Only a kUser place that
// does not exist yet is made: it is built under a temporary name beside
// its final one, readable by the user alone (the configuration will hold
// the links' passwords), with a copy of every regular file of `defaults`
// whose name ends in `extension` (any letter case), and then renamed into
// place, so a run never sees it half made. A directory that another run
// made meanwhile is taken as it is. Returns true when this call made it.
//
// A place named by ARBOLET_HOME or found beside the executable is left
// alone. Raises Error for kUnknown (the text says to set ARBOLET_HOME or
// HOME), and IoError with "<path>: <the system's reason>" when the
// directory or a copy cannot be made, or the name is taken by a file.
bool MakeUserProgramDirectory(const ProgramPlace& place, std::string_view defaults,
                              std::string_view extension);

// Copies into `directory` every regular file of `defaults` whose name ends
// in `extension` (any letter case) and that `directory` does not hold yet
// in any letter case: a file there, the sysop's own, is never replaced.
// Nothing when `defaults` does not exist. Returns the names copied, in
// CP866. Raises IoError with "<copy>: <the system's reason>" when a copy
// cannot be made; the copies made before it stay.
std::vector<std::string> CopyMissingDefaults(std::string_view directory, std::string_view defaults,
                                             std::string_view extension);

}  // namespace arbolet::platform
