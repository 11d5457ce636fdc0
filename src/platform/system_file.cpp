// Single calls on one file on POSIX.
#include "platform/system_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace arbolet::platform {

int CreateExclusiveFile(const std::string& path) {
  // O_EXCL makes the check and the creation one step, so two processes cannot both get the name.
  // The umask narrows 0666: 022 gives 0644.
  return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

long ReadSome(int descriptor, char* data, std::size_t size) {
  for (;;) {
    const ssize_t got = read(descriptor, data, size);
    if (got < 0 && errno == EINTR) continue;
    return static_cast<long>(got);
  }
}

bool DeleteSystemFile(const std::string& path) { return unlink(path.c_str()) == 0; }

bool MakeDirectory(const std::string& path) { return mkdir(path.c_str(), 0777) == 0; }

bool RemoveEmptyDirectory(const std::string& path) { return rmdir(path.c_str()) == 0; }

bool IsPlainFile(const std::string& path) {
  struct stat status;
  // lstat looks at the link itself, so a link to a regular file answers false, as does a failed
  // call.
  return lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool IsDirectoryItself(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool IsDirectoryPath(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0) return false;
  if (S_ISDIR(status.st_mode)) return true;
  // stat succeeded and set no error, so the reason is supplied here.
  errno = ENOTDIR;
  return false;
}

}  // namespace arbolet::platform
