/*
 * Makes written data durable on POSIX: each call finds the existing name, opens it read-only and
 * runs one sync call on the descriptor, failing if any of these steps fails.
 */
#include "platform/disk_sync.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system_path.h"

namespace arbolet::platform {
namespace {

// Runs `sync` on a read-only descriptor of the existing path.
template <typename Sync>
bool SyncOpened(std::string_view path, int flags, Sync sync) {
  const auto system = ExistingPath(path);
  if (!system) return false;
  const int descriptor = open(system->c_str(), O_RDONLY | O_CLOEXEC | flags);
  if (descriptor < 0) return false;
  const bool synced = sync(descriptor) == 0;
  // close may change errno, and the caller needs the sync's own error.
  const int error = errno;
  close(descriptor);
  errno = error;
  return synced;
}

}  // namespace

bool FlushFileSystem(std::string_view path) { return SyncOpened(path, 0, [](int d) { return syncfs(d); }); }

bool SyncFile(std::string_view path) { return SyncOpened(path, 0, [](int d) { return fsync(d); }); }

bool SyncDirectory(std::string_view directory) {
  // O_DIRECTORY makes the open fail for anything else.
  return SyncOpened(directory, O_DIRECTORY, [](int d) { return fsync(d); });
}

}  // namespace arbolet::platform
