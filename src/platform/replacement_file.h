#pragma once
// Replaces a whole file without ever truncating the old one in place: the new
// contents go to a temporary file beside it, which is flushed, fsync'ed and
// renamed over the old file on Commit. A crash leaves the old file or the new
// one, never a torn one. Without Commit the temporary file is removed and the
// old file stays as it was.

#include <functional>
#include <string>
#include <string_view>

namespace arbolet::platform {

class ReplacementFile {
 public:
  // Creates the temporary file (hidden, named after the file) in the
  // directory of `path`; raises IoError with "<path>: <the system's reason>"
  // when it cannot. The new file takes the permissions of the file it
  // replaces.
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
  // then unchanged.
  void Commit(const std::function<void()>& before_rename = {});

  // The path the file will have (the existing name when one matched without
  // regard to case).
  const std::string& Path() const { return path_; }

 private:
  void Flush();

  std::string path_;
  std::string system_path_;
  std::string temporary_path_;
  int descriptor_ = -1;
  std::string buffer_;
};

// Writes `bytes` as the whole new contents of `path` through a ReplacementFile.
void ReplaceFileContents(std::string_view path, std::string_view bytes);

}  // namespace arbolet::platform
