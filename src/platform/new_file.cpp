/*
 * Creates, copies and moves files on POSIX without replacing a file that holds the new name. A
 * lookup first turns down names already in use, and then link() or an exclusive open settles the
 * matter in one step against other programs. Creating and copying fill a temporary file beside the
 * target before linking it, while a move links the source itself and falls back to a copy when
 * that link cannot be made. Names are noted as added or removed only after the system call for
 * them succeeded. The reason for a failure travels in errno, so it is often saved around cleanup.
 */
#include "platform/new_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "platform/file_copy.h"
#include "platform/new_file_names.h"
#include "platform/system_path.h"
#include "platform/temporary_file.h"

namespace arbolet::platform {
namespace {

// Keeps the new name across a crash.
void SyncDirectoryOf(const std::string& path) {
  // A path without a directory part lies in the working directory; open() with an empty name would
  // fail.
  const std::string directory = SplitPath(path).Directory;
  const int descriptor = open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  fsync(descriptor);
  close(descriptor);
}

constexpr std::size_t kCopyBlock = 1 << 16;

// Closes the descriptor on every path and reports the first failure: an error of writing or
// syncing is put back after close(), and an error of close() itself counts only when all before it
// went well. With kLater the fsync is skipped.
bool WriteAndClose(int descriptor, std::string_view bytes, Durability durability) {
  bool written = WriteAll(descriptor, bytes.data(), bytes.size()) &&
                 (durability == Durability::kLater || fsync(descriptor) == 0);
  const int error = errno;
  if (close(descriptor) != 0 && written) return false;
  errno = error;
  return written;
}

// File systems without hard links (some network and FAT mounts) still have
// exclusive creation; the file is then written in place under its name.
bool LinksUnsupported(int error) {
  // EXDEV is also what a move between file systems gets from link(), which sends MoveToNewFile to
  // its copy. EEXIST must stay out of this list, since it means that the name is taken.
  return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK ||
         error == EXDEV;
}

// O_EXCL makes the test for the name and its creation one step. Other programs can see the file
// grow here, unlike one that is linked when complete.
NewFileResult CreateInPlace(const std::string& target, std::string_view bytes, Durability durability) {
  const int descriptor = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (descriptor < 0) return errno == EEXIST ? NewFileResult::kNameTaken : NewFileResult::kFailed;
  NoteAdded(target);
  if (!WriteAndClose(descriptor, bytes, durability)) {
    const int error = errno;
    // The exclusive open proved that this call made the file, so removing it takes away nobody
    // else's.
    if (unlink(target.c_str()) == 0) NoteRemoved(target);
    errno = error;
    return NewFileResult::kFailed;
  }
  if (durability == Durability::kSynced) SyncDirectoryOf(target);
  return NewFileResult::kCreated;
}

// Links the complete temporary file to its name. `bytes` is what it holds,
// for the file systems that write in place instead.
NewFileResult LinkInPlace(const std::string& temporary, const std::string& target, std::string_view bytes,
                          Durability durability) {
  NoteBeforeChange(target);
  if (link(temporary.c_str(), target.c_str()) == 0) {
    NoteAdded(target);
    // The file now has two names; dropping the temporary one leaves the data under the target.
    DiscardTemporary(temporary);
    if (durability == Durability::kSynced) SyncDirectoryOf(target);
    return NewFileResult::kCreated;
  }
  // Saved before the cleanup, whose own system calls could change errno.
  const int error = errno;
  DiscardTemporary(temporary);
  if (error == EEXIST) return NewFileResult::kNameTaken;
  // The temporary file is already gone, so the content is written again from `bytes`.
  if (LinksUnsupported(error)) return CreateInPlace(target, bytes, durability);
  errno = error;
  return NewFileResult::kFailed;
}

// Copies the regular file open as `input` into `output`, then gives the
// copy the source's permissions and modification time, syncs and closes it.
// Both descriptors are closed either way.
bool CopyAndClose(int input, int output) {
  // The error comes in as an argument, read before the two close() calls can overwrite errno.
  const auto fail = [&](int error) {
    close(input);
    close(output);
    errno = error;
    return false;
  };
  struct stat status;
  // Looks at the open descriptor, not the path, so the checks and the copied bytes belong to the
  // same file.
  if (fstat(input, &status) != 0) return fail(errno);
  if (!S_ISREG(status.st_mode)) return fail(S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
  std::string block(kCopyBlock, '\0');
  for (;;) {
    // With full reads, a file of 300000 bytes takes four blocks of 65536 and one of 37856; the
    // next read returns 0 and ends the loop. A read broken off by a signal is simply repeated.
    const ssize_t got = read(input, block.data(), block.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return fail(errno);
    if (got == 0) break;
    if (!WriteAll(output, block.data(), static_cast<std::size_t>(got))) return fail(errno);
  }
  const timespec times[2] = {status.st_atim, status.st_mtim};
  // The times are set after the last write, which would otherwise stamp the copy with the present.
  // The mask 0777 drops the set-user-ID, set-group-ID and sticky bits.
  if (fchmod(output, status.st_mode & 0777) != 0 || futimens(output, times) != 0 || fsync(output) != 0)
    return fail(errno);
  close(input);
  return close(output) == 0;
}

// Puts the complete copy under its name where hard links are missing: the
// name is taken by exclusive creation and the copy renamed over it.
NewFileResult RenameInPlace(const std::string& temporary, const std::string& target) {
  // The empty file made here holds the name, so the rename below replaces this placeholder; a name
  // already in use fails with EEXIST.
  const int claim = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (claim < 0) {
    const int error = errno;
    DiscardTemporary(temporary);
    errno = error;
    return error == EEXIST ? NewFileResult::kNameTaken : NewFileResult::kFailed;
  }
  close(claim);
  if (rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = errno;
    DiscardTemporary(temporary);
    // Without this the empty placeholder would stay behind and block the name.
    unlink(target.c_str());
    errno = error;
    return NewFileResult::kFailed;
  }
  NoteRemoved(temporary);
  NoteAdded(target);
  SyncDirectoryOf(target);
  return NewFileResult::kCreated;
}

}  // namespace

NewFileResult CreateNewFile(std::string_view path, std::string_view bytes, Durability durability) {
  NewFileResult result;
  const auto target = FreeTarget(path, result);
  if (!target) return result;
  NoteBeforeChange(*target);
  std::string temporary;
  // The temporary file lies beside the target because neither link() nor rename() works across
  // file systems.
  const int descriptor = CreateTemporaryBeside(*target, temporary);
  if (descriptor < 0) return NewFileResult::kFailed;
  if (!WriteAndClose(descriptor, bytes, durability)) {
    DiscardTemporary(temporary);
    return NewFileResult::kFailed;
  }
  return LinkInPlace(temporary, *target, bytes, durability);
}

NewFileResult CopyToNewFile(std::string_view source, std::string_view destination) {
  NewFileResult result;
  const auto paths = SourceAndFreeTarget(source, destination, result);
  if (!paths) return result;
  const auto& [from, target] = *paths;
  const int input = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (input < 0) return NewFileResult::kFailed;
  NoteBeforeChange(target);
  std::string temporary;
  const int output = CreateTemporaryBeside(target, temporary);
  if (output < 0) {
    CloseKeepingError(input);
    return NewFileResult::kFailed;
  }
  if (!CopyAndClose(input, output)) {
    DiscardTemporary(temporary);
    return NewFileResult::kFailed;
  }
  // LinkInPlace does not serve here: its fallback needs the content in memory, whereas
  // RenameInPlace needs the temporary file still in place.
  if (link(temporary.c_str(), target.c_str()) == 0) {
    NoteAdded(target);
    DiscardTemporary(temporary);
    SyncDirectoryOf(target);
    return NewFileResult::kCreated;
  }
  const int error = errno;
  if (LinksUnsupported(error)) return RenameInPlace(temporary, target);
  DiscardTemporary(temporary);
  errno = error;
  return error == EEXIST ? NewFileResult::kNameTaken : NewFileResult::kFailed;
}

NewFileResult MoveToNewFile(std::string_view source, std::string_view destination) {
  const auto from = ExistingPath(source);
  if (!from) return NewFileResult::kFailed;
  struct stat status;
  // lstat does not follow a symbolic link, so a link as the source is refused with EINVAL instead
  // of being moved.
  if (lstat(from->c_str(), &status) != 0) return NewFileResult::kFailed;
  if (!S_ISREG(status.st_mode)) {
    errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    return NewFileResult::kFailed;
  }
  NewFileResult result;
  const auto target = FreeTarget(destination, result);
  if (!target) return result;
  NoteBeforeChange(*target);
  // A link takes the new name only when it is free, however late another
  // program took it; a rename would replace that program's file.
  if (link(from->c_str(), target->c_str()) == 0) {
    NoteAdded(*target);
    // Between the two calls the file has both names. If the old one cannot be removed, the new one
    // is withdrawn and the source stays as it was.
    if (unlink(from->c_str()) != 0) {
      const int error = errno;
      if (unlink(target->c_str()) == 0) NoteRemoved(*target);
      errno = error;
      return NewFileResult::kFailed;
    }
    NoteRemoved(*from);
    SyncDirectoryOf(*target);
    SyncDirectoryOf(*from);
    return NewFileResult::kCreated;
  }
  const int error = errno;
  if (error == EEXIST) return NewFileResult::kNameTaken;
  if (!LinksUnsupported(error)) {
    errno = error;
    return NewFileResult::kFailed;
  }
  // Looks both paths up again and syncs the copy and its directory, so only the source's directory
  // is left to sync below.
  result = CopyToNewFile(source, destination);
  if (result != NewFileResult::kCreated) return result;
  if (unlink(from->c_str()) != 0) {
    const int unlink_error = errno;
    // CopyToNewFile returns no path, so the copy is looked up again before it is withdrawn.
    if (const auto copy = ExistingPath(destination); copy && unlink(copy->c_str()) == 0) NoteRemoved(*copy);
    errno = unlink_error;
    return NewFileResult::kFailed;
  }
  NoteRemoved(*from);
  SyncDirectoryOf(*from);
  return NewFileResult::kCreated;
}

}  // namespace arbolet::platform
