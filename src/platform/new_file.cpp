#include "platform/new_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/system_path.h"
#include "platform/temporary_file.h"

namespace arbolet::platform {
namespace {

// Keeps the new name across a crash.
void SyncDirectoryOf(const std::string& path) {
  const std::string directory = SplitPath(path).Directory;
  const int descriptor = open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  fsync(descriptor);
  close(descriptor);
}

bool WriteAndClose(int descriptor, std::string_view bytes) {
  bool written = WriteAll(descriptor, bytes.data(), bytes.size()) && fsync(descriptor) == 0;
  const int error = errno;
  if (close(descriptor) != 0 && written) return false;
  errno = error;
  return written;
}

// File systems without hard links (some network and FAT mounts) still have
// exclusive creation; the file is then written in place under its name.
bool LinksUnsupported(int error) {
  return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK ||
         error == EXDEV;
}

NewFileResult CreateInPlace(const std::string& target, std::string_view bytes) {
  const int descriptor = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (descriptor < 0) return errno == EEXIST ? NewFileResult::kNameTaken : NewFileResult::kFailed;
  NoteAdded(target);
  if (!WriteAndClose(descriptor, bytes)) {
    const int error = errno;
    if (unlink(target.c_str()) == 0) NoteRemoved(target);
    errno = error;
    return NewFileResult::kFailed;
  }
  SyncDirectoryOf(target);
  return NewFileResult::kCreated;
}

}  // namespace

NewFileResult CreateNewFile(std::string_view path, std::string_view bytes) {
  const auto system = SystemPath(path);
  if (!system) return NewFileResult::kFailed;
  // A name that another program wrote in other letters is taken all the same.
  if (ResolveSystemPath(*system)) return NewFileResult::kNameTaken;
  const std::string target = TargetSystemPath(*system);
  NoteBeforeChange(target);
  std::string temporary;
  const int descriptor = CreateTemporaryBeside(target, temporary);
  if (descriptor < 0) return NewFileResult::kFailed;
  if (!WriteAndClose(descriptor, bytes)) {
    DiscardTemporary(temporary);
    return NewFileResult::kFailed;
  }
  if (link(temporary.c_str(), target.c_str()) == 0) {
    NoteAdded(target);
    DiscardTemporary(temporary);
    SyncDirectoryOf(target);
    return NewFileResult::kCreated;
  }
  const int error = errno;
  DiscardTemporary(temporary);
  if (error == EEXIST) return NewFileResult::kNameTaken;
  if (LinksUnsupported(error)) return CreateInPlace(target, bytes);
  errno = error;
  return NewFileResult::kFailed;
}

}  // namespace arbolet::platform
