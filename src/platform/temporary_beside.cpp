// A temporary file beside its target from its making to its end, the same on
// every system: its name, the sweep of those that killed runs left, and its
// commit or removal. The single calls are the system's (system_file.h, and
// the rename of temporary_file.cpp and its Win32 twin).
#include <cerrno>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/directory_cache.h"
#include "platform/file_copy.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "platform/system_file.h"
#include "platform/system_path.h"
#include "platform/temporary_file.h"

namespace arbolet::platform {
namespace {

// Leaves room in a 255-byte name for the prefix dot and the suffix.
constexpr std::size_t kKeptNameLength = 200;
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr int kAttempts = 100;

bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The process whose temporary file `name` is, by the pattern
// "." name "." pid "." number ".tmp"; nothing for any other name.
std::optional<int> TemporaryOwner(std::string_view name) {
  if (name.size() < 2 || name[0] != '.' || !name.ends_with(kTemporarySuffix)) return std::nullopt;
  name.remove_suffix(kTemporarySuffix.size());
  const std::size_t number_dot = name.rfind('.');
  if (number_dot == std::string_view::npos || !AllDigits(name.substr(number_dot + 1))) return std::nullopt;
  const std::size_t pid_dot = name.rfind('.', number_dot - 1);
  if (pid_dot == std::string_view::npos || pid_dot < 2) return std::nullopt;
  const std::string_view pid = name.substr(pid_dot + 1, number_dot - pid_dot - 1);
  if (!AllDigits(pid) || pid.size() > 9) return std::nullopt;
  return std::stoi(std::string(pid));
}

}  // namespace

void RemoveStaleTemporaries(const std::string& directory) {
  const int error = errno;
  std::vector<std::string> names;
  if (ReadDirectoryNames(directory, names)) {
    for (const std::string& name : names) {
      const std::optional<int> owner = TemporaryOwner(name);
      if (!owner || *owner == CurrentProcessId() || ProcessRuns(*owner)) continue;
      const std::string path = JoinSystemPath(directory, name);
      if (!IsPlainFile(path)) continue;
      NoteBeforeChange(path);
      if (DeleteSystemFile(path)) NoteRemoved(path);
    }
  }
  errno = error;
}

int CreateTemporaryBeside(const std::string& target, std::string& temporary) {
  static unsigned counter = 0;
  const PathParts parts = SplitPath(target);
  // Once a run: a directory that receives thousands of new files (TICs for
  // links) is not read again for each.
  const std::string directory = parts.Directory.empty() ? "." : parts.Directory;
  if (DirectoryCache::Instance().FirstWriteSince(directory)) RemoveStaleTemporaries(directory);
  const std::string stem = "." + parts.Name.substr(0, kKeptNameLength) + "." + std::to_string(CurrentProcessId()) + ".";
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string candidate =
        JoinSystemPath(parts.Directory, stem + std::to_string(counter++) + std::string(kTemporarySuffix));
    NoteBeforeChange(candidate);
    const int descriptor = CreateExclusiveFile(candidate);
    if (descriptor >= 0) {
      NoteAdded(candidate);
      temporary = std::move(candidate);
      return descriptor;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

bool CommitTemporary(int descriptor, const std::string& temporary, const std::string& target) {
  if (!SyncDescriptor(descriptor)) {
    CloseKeepingError(descriptor);
    return false;
  }
  return CommitSyncedTemporary(descriptor, temporary, target);
}

void DiscardTemporary(const std::string& temporary) {
  const int error = errno;
  if (DeleteSystemFile(temporary)) NoteRemoved(temporary);
  errno = error;
}

}  // namespace arbolet::platform
