#pragma once
// What flag files ask of the system: the exclusive creation, which file
// holds a name, and the lock under which every run looks at a flag and
// removes it (see flag_file.h). Internal to the platform layer; paths are in
// the system's character set, and the directory listings are not told.

#include <memory>
#include <optional>
#include <string>

#include "platform/flag_file.h"

namespace arbolet::platform {

// Creates the flag as an empty file, exclusively, a link never followed; on
// kCreated, *created (when given) tells which file it is.
FlagCreation CreateFlagExclusively(const std::string& path, FlagIdentity* created);

// The identity of the file that holds the name (a link's own, never its
// target's), or nothing when there is none.
std::optional<FlagIdentity> LookAtFlag(const std::string& path);

// Holds the exclusive lock of the flags in `directory` (the current one when
// empty) for as long as it lives. Every run removes flags only under it, so
// between its look at a flag and the removal no other run can remove that
// flag and put a new one in its place; creating needs no lock, since it only
// ever takes a free name.
class FlagsLock {
 public:
  explicit FlagsLock(const std::string& directory);
  ~FlagsLock();
  FlagsLock(const FlagsLock&) = delete;
  FlagsLock& operator=(const FlagsLock&) = delete;

  // False, errno set, when the lock could not be taken.
  bool Held() const;

 private:
  // The system's hold on the lock.
  struct Hold;
  std::unique_ptr<Hold> hold_;
};

}  // namespace arbolet::platform
