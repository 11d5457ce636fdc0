#include "platform/private_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <vector>

#include "platform/directory_cache.h"
#include "platform/file_system.h"
#include "platform/system_path.h"
#include "text/error.h"

namespace arbolet::platform {
namespace {

constexpr std::string_view kPrefix = ".arbolet.";
constexpr std::string_view kSuffix = ".dir";
constexpr int kAttempts = 1000;
// Deeper than any archiver writes within the system's path limit; a tree
// deeper still is left as it is rather than exhaust the descriptors.
constexpr int kDepthLimit = 512;

bool AllDigits(std::string_view text) {
  return !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The process that made the private directory `name`; nothing for a name of
// another pattern.
std::optional<pid_t> DirectoryOwner(std::string_view name) {
  if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return std::nullopt;
  name.remove_prefix(kPrefix.size());
  name.remove_suffix(kSuffix.size());
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos || !AllDigits(name.substr(0, dot)) || !AllDigits(name.substr(dot + 1)))
    return std::nullopt;
  return static_cast<pid_t>(std::stol(std::string(name.substr(0, dot))));
}

std::vector<std::string> NamesIn(int directory) {
  std::vector<std::string> names;
  const int copy = dup(directory);
  if (copy < 0) return names;
  DIR* handle = fdopendir(copy);
  if (!handle) {
    close(copy);
    return names;
  }
  while (const dirent* entry = readdir(handle)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  closedir(handle);
  return names;
}

// Empties the directory open as `directory`. The names are read before any
// descent, so each level holds one descriptor only.
void RemoveEntries(int directory, int depth) {
  for (const std::string& name : NamesIn(directory)) {
    struct stat status;
    if (fstatat(directory, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(status.st_mode)) {
      if (depth >= kDepthLimit) continue;
      // A directory made read-only is opened up to be emptied; when that is
      // refused, what can be removed still is.
      if (fchmodat(directory, name.c_str(), 0700, 0) != 0) {
      }
      const int inner = openat(directory, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (inner < 0) continue;
      RemoveEntries(inner, depth + 1);
      close(inner);
      unlinkat(directory, name.c_str(), AT_REMOVEDIR);
    } else {
      unlinkat(directory, name.c_str(), 0);
    }
  }
}

void RemoveTree(const std::string& path) {
  chmod(path.c_str(), 0700);
  const int directory = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (directory >= 0) {
    RemoveEntries(directory, 0);
    close(directory);
  }
  NoteBeforeChange(path);
  if (rmdir(path.c_str()) == 0) NoteRemoved(path);
}

bool ProcessRuns(pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }

void RemoveStaleDirectories(const std::string& parent) {
  std::vector<std::string> names;
  if (!ReadDirectoryNames(parent, names)) return;
  for (const std::string& name : names) {
    const std::optional<pid_t> owner = DirectoryOwner(name);
    if (!owner || *owner == getpid() || ProcessRuns(*owner)) continue;
    const std::string path = JoinSystemPath(parent, name);
    struct stat status;
    if (lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) RemoveTree(path);
  }
}

}  // namespace

PrivateDirectory::PrivateDirectory(std::string_view parent) {
  const auto existing = ExistingPath(parent);
  struct stat status;
  if (existing && stat(existing->c_str(), &status) == 0 && !S_ISDIR(status.st_mode)) errno = ENOTDIR;
  if (!existing || !S_ISDIR(status.st_mode)) throw IoError(std::string(parent) + ": " + LastErrorText());
  const auto absolute = SystemPath(FullPath(Cp866Path(*existing)));
  if (!absolute) throw IoError(std::string(parent) + ": " + LastErrorText());
  RemoveStaleDirectories(*absolute);
  const std::string stem = std::string(kPrefix) + std::to_string(getpid()) + ".";
  for (int number = 0; number < kAttempts; ++number) {
    std::string candidate = JoinSystemPath(*absolute, stem + std::to_string(number) + std::string(kSuffix));
    NoteBeforeChange(candidate);
    if (mkdir(candidate.c_str(), 0700) == 0) {
      NoteAdded(candidate);
      // Whatever the umask says, nobody else looks in.
      chmod(candidate.c_str(), 0700);
      system_path_ = std::move(candidate);
      path_ = Cp866Path(system_path_);
      return;
    }
    if (errno != EEXIST) break;
  }
  throw IoError(std::string(parent) + ": " + LastErrorText());
}

PrivateDirectory::~PrivateDirectory() { RemoveTree(system_path_); }

}  // namespace arbolet::platform
