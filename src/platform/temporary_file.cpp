#include "platform/temporary_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system_path.h"

namespace arbolet::platform {
namespace {

// Leaves room in a 255-byte name for the prefix dot and the suffix.
constexpr std::size_t kKeptNameLength = 200;

}  // namespace

int CreateTemporaryBeside(const std::string& target, std::string& temporary) {
  static unsigned counter = 0;
  const PathParts parts = SplitPath(target);
  const std::string stem = "." + parts.Name.substr(0, kKeptNameLength) + "." +
                           std::to_string(getpid()) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = JoinSystemPath(parts.Directory, stem + std::to_string(counter++) + ".tmp");
    NoteBeforeChange(candidate);
    const int descriptor = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0) {
      NoteAdded(candidate);
      temporary = std::move(candidate);
      return descriptor;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

bool CommitTemporary(int descriptor, const std::string& temporary, const std::string& target) {
  if (fsync(descriptor) != 0) {
    const int error = errno;
    close(descriptor);
    errno = error;
    return false;
  }
  if (close(descriptor) != 0) return false;
  NoteBeforeChange(target);
  if (rename(temporary.c_str(), target.c_str()) != 0) return false;
  NoteRemoved(temporary);
  NoteAdded(target);
  const std::string directory = SplitPath(target).Directory;
  const int directory_descriptor =
      open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory_descriptor >= 0) {
    // A file system that cannot sync a directory has still renamed the file.
    fsync(directory_descriptor);
    close(directory_descriptor);
  }
  return true;
}

void DiscardTemporary(const std::string& temporary) {
  const int error = errno;
  if (unlink(temporary.c_str()) == 0) NoteRemoved(temporary);
  errno = error;
}

bool WriteAll(int descriptor, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(descriptor, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace arbolet::platform
