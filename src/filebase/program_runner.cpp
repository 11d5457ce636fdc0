/*
 * Finds the file behind a program name and runs it to its end. The command text is split first,
 * its first argument goes through the lookup, and the remaining arguments are passed on as a list
 * with the extra ones behind them. An empty command and a failed lookup give the same result, and
 * nothing is started then.
 */
#include "filebase/program_runner.h"

#include "filebase/command_line.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "shell/path_helpers.h"
#include "shell/text_helpers.h"
#include "text/case_table.h"

namespace arbolet {
namespace {

std::optional<std::string> ExistingProgram(const std::string& path) {
  if (!platform::FileExists(path)) return std::nullopt;
  return platform::ResolveExisting(path);
}

std::optional<std::string> LookUp(std::string_view name) {
  if (auto found = ExistingProgram(std::string(name))) return found;
  // A name with a directory part means that file and no other.
  if (platform::HasDirectoryPart(name)) return std::nullopt;
  // Reached only by bare names, so a file in the current directory wins over the program
  // directory, and that over PATH.
  if (auto found = ExistingProgram(JoinPath(platform::ProgramDirectory(), name))) return found;
  const std::string search_path = platform::GetEnvironment("PATH").value_or("");
  const std::string separator(1, platform::SearchPathSeparator());
  const std::size_t directories = WordCount(search_path, separator);
  for (std::size_t i = 1; i <= directories; ++i) {
    if (auto found = ExistingProgram(JoinPath(ExtractWord(search_path, i, separator), name)))
      return found;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> FindProgramFile(std::string_view name) {
  if (name.empty()) return std::nullopt;
  // Each file name goes through all the places before the next is tried, so "melodex.exe" in the
  // last PATH directory wins over a "melodex" in the first.
  for (const std::string& file_name : platform::ProgramFileNames(name))
    if (auto found = LookUp(file_name)) return found;
  return std::nullopt;
}

std::int32_t RunProgram(std::string_view command_text,
                        const std::vector<std::string>& extra_arguments, ProgramWindow window) {
  std::vector<std::string> arguments = SplitCommandLine(command_text);
  if (arguments.empty()) return kProgramNotFound;
  const std::optional<std::string> program = FindProgramFile(arguments.front());
  if (!program) return kProgramNotFound;
  arguments.erase(arguments.begin());
  // Added after the split, so a file name with blanks or quotes stays one argument and needs no
  // quoting.
  arguments.insert(arguments.end(), extra_arguments.begin(), extra_arguments.end());
  return platform::StartAndWait(*program, arguments,
                                window == ProgramWindow::kMinimized
                                    ? platform::ChildOutput::kDiscarded
                                    : platform::ChildOutput::kInherited);
}

}  // namespace arbolet
