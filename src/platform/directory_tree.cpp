// Directory trees of the program's own on POSIX. Removal walks the tree
// through descriptors relative to each directory, so that a link is
// removed as an entry and never entered.
#include "platform/directory_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/system_path.h"

namespace arbolet::platform {
namespace {

// Deeper than any archiver writes within the system's path limit; a tree
// deeper still is left as it is rather than exhaust the descriptors.
constexpr int kDepthLimit = 512;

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

}  // namespace

bool MakeOwnerOnlyDirectory(const std::string& path) {
  if (mkdir(path.c_str(), 0700) != 0) return false;
  // Whatever the umask says, nobody else looks in.
  chmod(path.c_str(), 0700);
  return true;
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

}  // namespace arbolet::platform
