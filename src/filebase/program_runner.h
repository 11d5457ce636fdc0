#pragma once
// Starting the external programs that the configuration names (archivers,
// description tools, echo hooks, viewers) and waiting for their end.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace arbolet {

// A minimized program's standard output and error go nowhere, so that
// archivers and tools cannot scribble over the text screen.
enum class ProgramWindow { kNormal, kMinimized };

// The result that says the program file was not found.
inline constexpr std::int32_t kProgramNotFound = -2;

// The program file a program name stands for: the name as given (a relative
// name counts from the current directory), else, for a name without a
// directory part, the file of that name in the program directory and then in
// each PATH directory in order. A name ending in ".exe" (in any letter case)
// that is found nowhere is looked up once more without that extension, so a
// configured "melodex.exe" finds "melodex". Names are matched without regard
// to letter case. Nothing when no such file exists.
std::optional<std::string> FindProgramFile(std::string_view name);

// Runs the command `command_text`: its first argument (split as
// SplitCommandLine does) names the program, the rest are its options, and
// `extra_arguments` follow as arguments of their own, whatever blanks or
// quotes they hold. Texts are CP866. Waits for the program's end and returns
// its exit code (0 or above; 128 plus the signal number for a program killed
// by a signal), kProgramNotFound when no program file was found (also for an
// empty command), or the negated system error code of a start that failed.
// Raises nothing.
std::int32_t RunProgram(std::string_view command_text,
                        const std::vector<std::string>& extra_arguments, ProgramWindow window);

}  // namespace arbolet
