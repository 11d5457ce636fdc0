/*
 * Puts the program directory before relative names; an empty name is returned early, or it would
 * come out as the directory itself.
 */
#include "config/program_path.h"

#include "platform/environment.h"
#include "platform/file_system.h"
#include "shell/path_helpers.h"

namespace arbolet {

std::string ProgramPath(std::string_view name) {
  if (name.empty() || platform::IsAbsolutePath(name)) return std::string(name);
  return AddSeparator(platform::ProgramDirectory()) + std::string(name);
}

}  // namespace arbolet
