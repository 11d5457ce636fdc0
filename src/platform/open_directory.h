#pragma once
// A directory open for reading on POSIX: its names, and a descriptor to look
// at each of them relative to it. Internal to the POSIX files of the
// platform layer.

#include <dirent.h>

#include <string>
#include <vector>

namespace arbolet::platform {

// A directory open for reading: its names, and a descriptor to look at each
// of them relative to it (which spares the kernel walking the whole path per
// name). Closed with the object.
class OpenDirectory {
 public:
  // Open() tells whether it worked; errno says why not.
  explicit OpenDirectory(const std::string& directory);
  ~OpenDirectory();
  OpenDirectory(const OpenDirectory&) = delete;
  OpenDirectory& operator=(const OpenDirectory&) = delete;

  bool Open() const { return handle_ != nullptr; }
  // Appends the names ("." and ".." left out); false, errno set, when
  // reading failed.
  bool ReadNames(std::vector<std::string>& names);
  int Descriptor() const { return dirfd(handle_); }

 private:
  DIR* handle_;
};

}  // namespace arbolet::platform
