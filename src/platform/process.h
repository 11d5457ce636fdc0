#pragma once
// Starting another program and waiting for its end. Programs are started
// directly, never through a shell: the argument vector reaches the program as
// given, so a file name can never turn into two arguments or an option. The
// child inherits the current directory and the environment, and no file
// descriptor beyond standard input, output and error.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace arbolet::platform {

// Where the child's standard output and error go. Archivers and description
// tools run discarded, so that they cannot scribble over the text screen.
enum class ChildOutput { kInherited, kDiscarded };

// Starts the program file `program` (a path, CP866) with `arguments` (CP866,
// without the program's own name, which the child receives as argv[0]) and
// waits without time limit for it to end. Texts are converted to the system's
// character set first.
//
// Returns the exit code (0 or above), 128 plus the signal number for a
// program killed by a signal, or the negated errno of a start that failed
// (-ENOENT, that is -2, for a program file that is not there; -EILSEQ for a
// text that has no form in the system's character set). Never raises.
int StartAndWait(std::string_view program, const std::vector<std::string>& arguments,
                 ChildOutput output);

// How a program named in a configuration line is found on disk. The names
// its file may have, in the order they are tried: on POSIX the name, then,
// for a name ending in ".exe" (any case), the name without it, so that a
// configuration that says "melodex.exe" finds "melodex"; on Win32 the
// name, then, for a name without an extension, the name with ".exe".
std::vector<std::string> ProgramFileNames(std::string_view name);
// Whether the name holds a directory part (then only that file is meant);
// and the character that separates the directories of PATH.
bool HasDirectoryPart(std::string_view name);
char SearchPathSeparator();

// This process's id; whether a process of that id runs on this system (one
// that this process may not signal runs all the same).
int CurrentProcessId();
bool ProcessRuns(int pid);
// When the process of that id started (clock ticks since the system's
// start), which tells a process from a later one that got its id; nothing
// when no such process runs or the system does not tell.
std::optional<std::uint64_t> ProcessStartTime(int pid);

}  // namespace arbolet::platform
