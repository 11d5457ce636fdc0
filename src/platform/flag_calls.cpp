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

}  // namespace

std::optional<FlagIdentity> LookAtFlag(const std::string& system) {
  struct stat status;
  if (lstat(system.c_str(), &status) != 0) return std::nullopt;
  return IdentityOf(status);
}

struct FlagsLock::Hold {
  int Descriptor = -1;  // closing it gives up the lock
};

FlagsLock::FlagsLock(const std::string& directory) : hold_(std::make_unique<Hold>()) {
  // The directory itself carries the lock, so no lock file is needed. O_CLOEXEC keeps a program
  // started meanwhile from inheriting the descriptor, which would hold the lock beyond this
  // object's life.
  const int descriptor = open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  // A signal may interrupt the wait, which then starts again. For other errors the reason is saved
  // around close, which may change errno, and Descriptor stays -1, so Held gives false.
  while (flock(descriptor, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    const int reason = errno;
    close(descriptor);
    errno = reason;
    return;
  }
  hold_->Descriptor = descriptor;
}

FlagsLock::~FlagsLock() {
  if (hold_->Descriptor >= 0) close(hold_->Descriptor);
}

bool FlagsLock::Held() const { return hold_->Descriptor >= 0; }

FlagCreation CreateFlagExclusively(const std::string& path, FlagIdentity* created) {
  // O_EXCL makes the test for the name and the creation one step, so only one process can get
  // kCreated.
  const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (descriptor < 0) return errno == EEXIST ? FlagCreation::kTaken : FlagCreation::kRefused;
  struct stat status;
  const bool looked = fstat(descriptor, &status) == 0;
  close(descriptor);
  // If fstat fails, the flag still counts as created and *created is left untouched.
  if (created && looked) *created = IdentityOf(status);
  return FlagCreation::kCreated;
}

}  // namespace arbolet::platform
