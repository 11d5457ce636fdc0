#include "platform/flag_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "platform/system_path.h"

namespace arbolet::platform {
namespace {

FlagIdentity IdentityOf(const struct stat& status) {
  return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
          static_cast<std::int64_t>(status.st_mtime)};
}

std::optional<FlagIdentity> LookAt(const std::string& system) {
  struct stat status;
  if (lstat(system.c_str(), &status) != 0) return std::nullopt;
  return IdentityOf(status);
}

// A name beside the flag that no other process uses.
std::string AsideName(const std::string& system) {
  static std::atomic<unsigned> counter{0};
  return system + "." + std::to_string(getpid()) + "." + std::to_string(++counter) + ".aside";
}

// Puts a flag that was moved aside by mistake back under its name, unless
// a new flag has been created there meanwhile; then the moved one goes (its
// owner will find on leaving that the name is not its file any more).
void PutBack(const std::string& aside, const std::string& system) {
  if (link(aside.c_str(), system.c_str()) == 0) NoteAdded(system);
  unlink(aside.c_str());
}

}  // namespace

FlagCreation CreateFlagFile(std::string_view path, FlagIdentity* created) {
  const auto system = SystemPath(path);
  if (!system) return FlagCreation::kRefused;
  NoteBeforeChange(*system);
  const int descriptor = open(system->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (descriptor < 0) return errno == EEXIST ? FlagCreation::kTaken : FlagCreation::kRefused;
  struct stat status;
  const bool looked = fstat(descriptor, &status) == 0;
  close(descriptor);
  NoteAdded(*system);
  if (created && looked) *created = IdentityOf(status);
  return FlagCreation::kCreated;
}

std::optional<FlagIdentity> FlagIdentityOf(std::string_view path) {
  const auto system = SystemPath(path);
  if (!system) return std::nullopt;
  return LookAt(*system);
}

FlagRemoval RemoveFlagFileIf(std::string_view path, const std::function<bool(const FlagIdentity&)>& meant) {
  const auto system = SystemPath(path);
  if (!system) return FlagRemoval::kFailed;
  const auto before = LookAt(*system);
  if (!before) return FlagRemoval::kMissing;
  if (!meant(*before)) return FlagRemoval::kNotMeant;
  const std::string aside = AsideName(*system);
  NoteBeforeChange(*system);
  if (rename(system->c_str(), aside.c_str()) != 0) return errno == ENOENT ? FlagRemoval::kMissing : FlagRemoval::kFailed;
  NoteRemoved(*system);
  // The name may have changed hands between the look and the rename: what
  // was moved is judged again.
  const auto moved = LookAt(aside);
  if (!moved || !meant(*moved)) {
    PutBack(aside, *system);
    return FlagRemoval::kNotMeant;
  }
  if (unlink(aside.c_str()) != 0) {
    const int reason = errno;
    PutBack(aside, *system);
    errno = reason;
    return FlagRemoval::kFailed;
  }
  return FlagRemoval::kRemoved;
}

}  // namespace arbolet::platform
