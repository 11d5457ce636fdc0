#pragma once
// A directory of the run's own for a program whose output cannot be
// foreseen: an archiver asked for one file may unpack others beside it, in
// directories of their own, as links or under names that climb out. Each
// PrivateDirectory is made fresh, readable by the owner alone, and taken
// away with everything in it when it is destroyed, whatever was written
// there: links are removed, never followed, and directories made read-only
// are opened again to be emptied.
//
// Its name is ".arbolet." + the process id + "." + a number + ".dir"; a run
// that was killed leaves one, and the next PrivateDirectory made in the same
// place removes those of processes that no longer run.

#include <string>
#include <string_view>

namespace arbolet::platform {

class PrivateDirectory {
 public:
  // Makes the directory inside `parent` (CP866, found in any letter case,
  // relative to the current directory). Raises IoError with
  // "<parent>: <the system's reason>" when it cannot.
  explicit PrivateDirectory(std::string_view parent);
  ~PrivateDirectory();
  PrivateDirectory(const PrivateDirectory&) = delete;
  PrivateDirectory& operator=(const PrivateDirectory&) = delete;

  // The directory's absolute path (CP866), so that it keeps its meaning
  // when the current directory changes.
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::string system_path_;
};

}  // namespace arbolet::platform
