#pragma once
// Flag files that several processes take and give up at any moment (the
// program's own busy flag). They are looked at and changed under their exact
// name by direct system calls, never through the per-run directory memory,
// since another run may have changed them a moment ago.
//
// A flag is removed only when it is still the very file the caller means:
// runs look at a flag and remove it under an exclusive lock of its
// directory, so a run never deletes a flag that another run has just
// created under the same name.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace arbolet::platform {

// Which file a flag is, and how old.
struct FlagIdentity {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  std::int64_t Seconds = 0;  // modification time, seconds since 1970

  bool SameFile(const FlagIdentity& other) const { return Device == other.Device && Inode == other.Inode; }
};

enum class FlagCreation {
  kCreated,  // the flag is ours
  kTaken,    // a file of that name exists
  kRefused,  // the directory refuses new files (errno says why)
};

// Creates the flag as an empty file, exclusively. On kCreated, *created
// (when given) tells which file it is.
FlagCreation CreateFlagFile(std::string_view path, FlagIdentity* created = nullptr);

// The flag's identity, or nothing when no file of that name exists.
std::optional<FlagIdentity> FlagIdentityOf(std::string_view path);

enum class FlagRemoval {
  kRemoved,      // it was the file meant, and it is gone
  kNotMeant,     // another file held the name; it was left in place
  kMissing,      // no file of that name
  kFailed,       // the file could not be deleted (errno says why)
};

// Removes the flag if `meant` says yes to the file that holds the name.
FlagRemoval RemoveFlagFileIf(std::string_view path, const std::function<bool(const FlagIdentity&)>& meant);

}  // namespace arbolet::platform
