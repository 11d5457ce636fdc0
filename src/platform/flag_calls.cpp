// Flag files on POSIX: a flag is known by its device and inode, and runs
// take flock on its directory to remove it.
#include "platform/flag_calls.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace arbolet::platform {
namespace {

FlagIdentity IdentityOf(const struct stat& status) {
  return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
          static_cast<std::int64_t>(status.st_mtime)};
}

// Holds an exclusive lock on the flag's directory for as long as it lives.
// Every run removes flags only under it, so between its look at a flag and
// the removal no other run can remove that flag and put a new one in its
// place; creating needs no lock, since it only ever takes a free name.
class DirectoryLock {
 public:
  explicit DirectoryLock(const std::string& directory)
      : descriptor_(open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (descriptor_ < 0) return;
    while (flock(descriptor_, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      const int reason = errno;
      close(descriptor_);
      descriptor_ = -1;
      errno = reason;
      return;
    }
  }
  ~DirectoryLock() {
    if (descriptor_ >= 0) close(descriptor_);  // closing gives up the lock
  }
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  bool Held() const { return descriptor_ >= 0; }

 private:
  int descriptor_;
};

}  // namespace

std::optional<FlagIdentity> LookAtFlag(const std::string& system) {
  struct stat status;
  if (lstat(system.c_str(), &status) != 0) return std::nullopt;
  return IdentityOf(status);
}

bool WhileFlagsLocked(const std::string& directory, const std::function<void()>& work) {
  const DirectoryLock lock(directory);
  if (!lock.Held()) return false;
  work();
  return true;
}

FlagCreation CreateFlagExclusively(const std::string& path, FlagIdentity* created) {
  const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (descriptor < 0) return errno == EEXIST ? FlagCreation::kTaken : FlagCreation::kRefused;
  struct stat status;
  const bool looked = fstat(descriptor, &status) == 0;
  close(descriptor);
  if (created && looked) *created = IdentityOf(status);
  return FlagCreation::kCreated;
}

}  // namespace arbolet::platform
