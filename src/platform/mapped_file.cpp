/*
 * Maps a whole regular file read-only into memory: Open drops any earlier mapping first and
 * records the new one only once mmap has succeeded, so data_ and size_ are set together or cleared
 * together, and Close may be called again without harm.
 */
#include "platform/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system_path.h"

namespace arbolet::platform {

MappedFile::Failure MappedFile::Open(std::string_view path) {
  Close();
  const auto system = ExistingPath(path);
  if (!system) return Failure::kOpen;
  const int descriptor = open(system->c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return Failure::kOpen;
  struct stat status;
  Failure failure = Failure::kNone;
  if (fstat(descriptor, &status) != 0) {
    failure = Failure::kOpen;
  } else if (!S_ISREG(status.st_mode) || status.st_size == 0) {
    // mmap refuses an empty file; saying so here keeps the reason the same
    // whatever the system does with a zero length.
    errno = S_ISREG(status.st_mode) ? EINVAL : ENODEV;
    failure = Failure::kMap;
  } else {
    void* data = mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_PRIVATE, descriptor, 0);
    if (data == MAP_FAILED) {
      failure = Failure::kMap;
    } else {
      data_ = data;
      size_ = static_cast<std::size_t>(status.st_size);
    }
  }
  // A mapping outlives its descriptor, so the file is closed on success as well. The reason for a
  // failure is saved because close may change errno.
  const int error = errno;
  close(descriptor);
  errno = error;
  return failure;
}

void MappedFile::Close() {
  if (data_) munmap(data_, size_);
  data_ = nullptr;
  size_ = 0;
}

}  // namespace arbolet::platform
