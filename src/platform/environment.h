#pragma once
// The program's place in the system: its directory, its name, its data
// directory, environment values, standard streams.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/program_directory.h"

namespace arbolet::platform {

// The platform tag printed after the version.
#ifdef _WIN32
inline constexpr std::string_view kPlatformTag = "[Win32]";
#else
inline constexpr std::string_view kPlatformTag = "[Linux]";
#endif

// Records argv[0] (called once from main before anything else).
void SetExecutablePath(const char* argv0);

// The program directory and the rule that gave it (program_directory.h):
// ARBOLET_HOME when set and not empty; else the directory of the executable
// (/proc/self/exe, else argv[0]) when it holds the program's .Res or .Cfg;
// else $HOME/.arbolet (HOME, else the user's entry in the password
// database). It is only located here, never made: MakeUserProgramDirectory
// makes it.
ProgramPlace LocateProgramDirectory();
// LocateProgramDirectory().Directory: absolute, in CP866, without a
// trailing separator.
std::string ProgramDirectory();
// The executable's base name ("arbolet"); a ".exe" ending in any case is
// dropped, other dots are part of the name.
std::string ProgramName();
// ProgramDirectory()/ProgramName() with the extension given (".Cfg").
std::string ProgramFilePath(std::string_view extension);
// Where resource and help files are looked up after the program directory,
// and where the default scripts of a new program directory come from:
// <prefix>/share/arbolet. The prefix is the one the installed executable
// lives under (its directory's ../share/arbolet, when that exists), so a
// tree installed under any prefix finds its own files; else the prefix the
// program was built for.
std::string InstalledDataDirectory();

// The system's host name (CP866, "?" for what CP866 lacks); empty when the
// system does not tell.
std::string HostName();

// The program's arguments (argv without the program's own name) in CP866,
// "?" for what CP866 lacks. On Win32 they come from the wide command line,
// since argv holds the ANSI code page.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// An environment value converted to CP866, or nothing when unset.
std::optional<std::string> GetEnvironment(std::string_view name);

// Writes CP866 text, converted to the system's set, to standard output or
// standard error, unbuffered.
void WriteStandardOutput(std::string_view cp866);
void WriteStandardError(std::string_view cp866);

// True when both standard input and output are terminals and TERM is set
// and not empty.
bool HasTerminal();

// The operating system the program runs on, as the About window names it:
// "Linux" and the major and minor numbers of its release ("6.1.0-13" gives
// 6 and 1).
struct SystemVersion {
  std::string Name;
  int Major = 0;
  int Minor = 0;
};
SystemVersion OperatingSystem();

// One line from standard input, converted to CP866, without its line end;
// nothing at the end of the input.
std::optional<std::string> ReadStandardInputLine();

}  // namespace arbolet::platform
