#pragma once
// Replaces a whole file without ever truncating the old one in place: the new
// contents go to a temporary file beside it, which is flushed, fsync'ed and
// renamed over the old file on Commit. A crash leaves the old file or the new
// one, never a torn one. Without Commit the temporary file is removed and the
// old file stays as it was.
//
// A symbolic link stays a link: the file it leads to is replaced. What is no
// regular file cannot be replaced without being destroyed: a character
// device or a FIFO (an output sent to /dev/null or into a pipe) is written
// in place, as the bytes come; a directory, a block device or a socket is
// refused.

#include <functional>
#include <string>
#include <string_view>

namespace arbolet::platform {

class ReplacementFile {
 public:
  // Creates the temporary file (hidden, named after the file) in the
  // directory of `path`, or of the file its links lead to; raises IoError
  // with "<path>: <the system's reason>" when it cannot (also for a target
  // that is refused, and for a FIFO that nobody reads). The new file takes
  // the permissions of the file it replaces.
  explicit ReplacementFile(std::string_view path);
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Appends bytes; raises IoError when the disk refuses them.
  void Write(std::string_view bytes);

  // Flushes, syncs and renames the file into place (over an existing file of
  // the same name in any letter case). `before_rename`, when given, runs
  // after the new file is complete and before it replaces the old one (the
  // moment to rotate backups). Raises IoError on failure; the old file is
  // then unchanged. A target written in place has no old contents to keep:
  // its last bytes are written, it is closed, and `before_rename` is not
  // called.
  void Commit(const std::function<void()>& before_rename = {});

  // The path the file will have (the existing name when one matched without
  // regard to case; a link's own name, not its target's).
  const std::string& Path() const { return path_; }

 private:
  void Flush();

  std::string path_;
  std::string system_path_;
  std::string temporary_path_;
  bool in_place_ = false;
  int descriptor_ = -1;
  std::string buffer_;
};

// Writes `bytes` as the whole new contents of `path` through a ReplacementFile.
void ReplaceFileContents(std::string_view path, std::string_view bytes);

}  // namespace arbolet::platform
