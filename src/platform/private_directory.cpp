// Private directories, the same on every system: their names, the sweep of
// those that killed runs left, and the attempts at a free name. Making and
// removing the tree are the system's (directory_tree.h).
#include "platform/private_directory.h"

#include <cerrno>
#include <optional>
#include <vector>

#include "platform/directory_cache.h"
#include "platform/directory_tree.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "platform/system_file.h"
#include "platform/system_path.h"
#include "text/error.h"

namespace arbolet::platform {
namespace {

// The prefix and suffix frame the pattern that DirectoryOwner takes apart and the constructor puts
// together, so the two must change as one.
constexpr std::string_view kPrefix = ".arbolet.";
constexpr std::string_view kSuffix = ".dir";
constexpr int kAttempts = 1000;

// Nine digits at most keep the value within 999999999, which fits an int, so std::stoi in
// DirectoryOwner cannot run out of range; an empty piece, on which it would throw, is refused as
// well.
bool AllDigits(std::string_view text) {
  return !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The process that made the private directory `name`; nothing for a name of
// another pattern.
std::optional<int> DirectoryOwner(std::string_view name) {
  if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return std::nullopt;
  name.remove_prefix(kPrefix.size());
  name.remove_suffix(kSuffix.size());
  // Of ".arbolet.123.0.dir" the text "123.0" is left here, so the owner is 123. A second dot, as
  // in "1.2.3", leaves "2.3" after the first and fails the digit test.
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos || !AllDigits(name.substr(0, dot)) || !AllDigits(name.substr(dot + 1)))
    return std::nullopt;
  return std::stoi(std::string(name.substr(0, dot)));
}

void RemoveStaleDirectories(const std::string& parent) {
  std::vector<std::string> names;
  if (!ReadDirectoryNames(parent, names)) return;
  for (const std::string& name : names) {
    const std::optional<int> owner = DirectoryOwner(name);
    // This process's own id is passed over because its other PrivateDirectory objects may still be
    // in use. An id taken over by a newer process counts as running, so that leftover stays.
    if (!owner || *owner == CurrentProcessId() || ProcessRuns(*owner)) continue;
    const std::string path = JoinSystemPath(parent, name);
    if (IsDirectoryItself(path)) RemoveTree(path);
  }
}

}  // namespace

PrivateDirectory::PrivateDirectory(std::string_view parent) {
  const auto existing = ExistingPath(parent);
  if (!existing || !IsDirectoryPath(*existing)) throw IoError(std::string(parent) + ": " + LastErrorText());
  const auto absolute = SystemPath(FullPath(Cp866Path(*existing)));
  if (!absolute) throw IoError(std::string(parent) + ": " + LastErrorText());
  RemoveStaleDirectories(*absolute);
  const std::string stem = std::string(kPrefix) + std::to_string(CurrentProcessId()) + ".";
  for (int number = 0; number < kAttempts; ++number) {
    std::string candidate = JoinSystemPath(*absolute, stem + std::to_string(number) + std::string(kSuffix));
    NoteBeforeChange(candidate);
    if (MakeOwnerOnlyDirectory(candidate)) {
      NoteAdded(candidate);
      // The paths are set on success alone: a constructor that throws runs no destructor, so
      // RemoveTree is not called for a directory that was not made.
      system_path_ = std::move(candidate);
      path_ = Cp866Path(system_path_);
      return;
    }
    // Only a taken name is worth another number; any other errno ends the attempts and gives the
    // message below its reason.
    if (errno != EEXIST) break;
  }
  throw IoError(std::string(parent) + ": " + LastErrorText());
}

PrivateDirectory::~PrivateDirectory() { RemoveTree(system_path_); }

}  // namespace arbolet::platform
