// Directory listings and stamps on POSIX: readdir, and stat's device, inode
// and modification time.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/directory_cache.h"
#include "platform/open_directory.h"

namespace arbolet::platform {

OpenDirectory::OpenDirectory(const std::string& directory)
    : handle_(opendir(directory.empty() ? "." : directory.c_str())) {}

// Keeps errno: a failed reading is reported after the directory is closed.
OpenDirectory::~OpenDirectory() {
  if (!handle_) return;
  const int error = errno;
  closedir(handle_);
  errno = error;
}

bool OpenDirectory::ReadNames(std::vector<std::string>& names) {
  errno = 0;
  while (const dirent* entry = readdir(handle_)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
      names.emplace_back(entry->d_name);
    errno = 0;
  }
  return errno == 0;
}

bool ReadDirectoryNames(const std::string& directory, std::vector<std::string>& names) {
  OpenDirectory opened(directory);
  return opened.Open() && opened.ReadNames(names);
}

bool StampOf(const std::string& directory, DirectoryStamp& stamp) {
  struct stat status;
  if (stat(directory.empty() ? "." : directory.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return false;
  stamp.Device = static_cast<std::uint64_t>(status.st_dev);
  stamp.Inode = static_cast<std::uint64_t>(status.st_ino);
  stamp.Seconds = status.st_mtim.tv_sec;
  stamp.Nanoseconds = status.st_mtim.tv_nsec;
  return true;
}

}  // namespace arbolet::platform
