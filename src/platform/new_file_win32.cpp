// New files on Win32: written whole under a temporary name, flushed, and
// moved to their name with MoveFileExW without MOVEFILE_REPLACE_EXISTING,
// which fails when the name is taken, however late another program took it.
// Every new file is flushed before its move, so the later sync of many
// files together (Durability::kLater) has nothing left to do.
#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <optional>
#include <string>

#include "platform/new_file.h"
#include "platform/file_copy.h"
#include "platform/new_file_names.h"
#include "platform/system_path.h"
#include "platform/temporary_file.h"
#include "platform/win32_text.h"

namespace arbolet::platform {

namespace {

// 65536 bytes for each read of a copy.
constexpr std::size_t kCopyBlock = 1 << 16;

// Closes the descriptor, and with it the handle underneath, whether or not the flush worked. When
// the flush fails, FailWithLastError() sets errno and yields the false, and that errno is put back
// after _close(). A failing _close() counts only after a good flush.
bool FlushAndClose(int descriptor) {
  const bool flushed = FlushFileBuffers(HandleOfDescriptor(descriptor)) || FailWithLastError();
  const int error = errno;
  if (_close(descriptor) != 0 && flushed) return false;
  errno = error;
  return flushed;
}

// Expects a temporary file that is complete, flushed and closed. It is gone afterwards on success,
// having become the target, and is discarded on failure.
NewFileResult MoveInPlace(const std::string& temporary, const std::string& target) {
  NoteBeforeChange(target);
  if (MoveFileExW(WidePath(temporary).c_str(), WidePath(target).c_str(), MOVEFILE_WRITE_THROUGH)) {
    NoteRemoved(temporary);
    NoteAdded(target);
    return NewFileResult::kCreated;
  }
  // Read at once, because the cleanup may call other Win32 functions that replace the last error.
  // FailWithError() then sets errno after the cleanup for the same reason.
  const DWORD error = GetLastError();
  DiscardTemporary(temporary);
  FailWithError(error);
  // Either code means that the name is in use; any other error, such as a denied access, is
  // kFailed.
  return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? NewFileResult::kNameTaken
                                                                     : NewFileResult::kFailed;
}

}  // namespace

NewFileResult CreateNewFile(std::string_view path, std::string_view bytes, Durability) {
  NewFileResult result;
  const auto target = FreeTarget(path, result);
  if (!target) return result;
  std::string temporary;
  const int descriptor = CreateTemporaryBeside(*target, temporary);
  if (descriptor < 0) return NewFileResult::kFailed;
  const bool written = WriteAll(descriptor, bytes.data(), bytes.size());
  // FlushAndClose() stands first so that it runs even after a failed write: the descriptor must be
  // closed before the temporary file is deleted.
  if (!FlushAndClose(descriptor) || !written) {
    DiscardTemporary(temporary);
    return NewFileResult::kFailed;
  }
  return MoveInPlace(temporary, *target);
}

NewFileResult CopyToNewFile(std::string_view source, std::string_view destination) {
  NewFileResult result;
  const auto paths = SourceAndFreeTarget(source, destination, result);
  if (!paths) return result;
  const auto& [from, target] = *paths;
  WIN32_FILE_ATTRIBUTE_DATA status;
  if (!GetFileAttributesExW(WidePath(from).c_str(), GetFileExInfoStandard, &status)) {
    FailWithLastError();
    return NewFileResult::kFailed;
  }
  // Tested before the temporary file is made, so a refused source needs no cleanup.
  if (status.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) {
    errno = (status.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? EISDIR : EINVAL;
    return NewFileResult::kFailed;
  }
  Handle source_handle(CreateFileW(WidePath(from).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  // The handle is moved into the call, so from here on the file is closed through `input`.
  const int input = DescriptorFromHandle(std::move(source_handle), _O_RDONLY);
  if (input < 0) return NewFileResult::kFailed;
  std::string temporary;
  const int output = CreateTemporaryBeside(target, temporary);
  if (output < 0) {
    CloseKeepingError(input);
    return NewFileResult::kFailed;
  }
  std::string block(kCopyBlock, '\0');
  bool copied = true;
  for (;;) {
    const int got = _read(input, block.data(), static_cast<unsigned>(block.size()));
    if (got <= 0) {
      // _read returns 0 at the end of the file and -1 on an error; only the former means that the
      // copy is complete.
      copied = got == 0;
      break;
    }
    if (!WriteAll(output, block.data(), static_cast<std::size_t>(got))) {
      copied = false;
      break;
    }
  }
  _close(input);
  // The leading :: picks the Win32 function over this namespace's own SetFileTime. It runs after
  // the last write, which would change the time again, and the two null arguments leave the
  // creation and access times alone.
  if (copied && !::SetFileTime(HandleOfDescriptor(output), nullptr, nullptr, &status.ftLastWriteTime))
    copied = FailWithLastError();
  if (!FlushAndClose(output) || !copied) {
    DiscardTemporary(temporary);
    return NewFileResult::kFailed;
  }
  const NewFileResult moved = MoveInPlace(temporary, target);
  // The read-only attribute comes last because Windows does not delete a read-only file, which
  // would hinder discarding the temporary one after a failed move.
  if (moved == NewFileResult::kCreated && (status.dwFileAttributes & FILE_ATTRIBUTE_READONLY))
    SetFileAttributesW(WidePath(target).c_str(), FILE_ATTRIBUTE_READONLY);
  return moved;
}

NewFileResult MoveToNewFile(std::string_view source, std::string_view destination) {
  // The source is checked before the destination, so a missing source gives kFailed even when the
  // new name is taken.
  const auto from = ExistingPath(source);
  if (!from) return NewFileResult::kFailed;
  const DWORD attributes = GetFileAttributesW(WidePath(*from).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    FailWithLastError();
    return NewFileResult::kFailed;
  }
  if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) {
    errno = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? EISDIR : EINVAL;
    return NewFileResult::kFailed;
  }
  NewFileResult result;
  const auto target = FreeTarget(destination, result);
  if (!target) return result;
  // A move changes both places, the one that loses the name and the one that gains it.
  NoteBeforeChange(*from);
  NoteBeforeChange(*target);
  // Without MOVEFILE_REPLACE_EXISTING the move fails when the name is taken,
  // however late; between volumes the system copies (keeping the time) and
  // removes the source.
  if (!MoveFileExW(WidePath(*from).c_str(), WidePath(*target).c_str(), MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH)) {
    // Read before any other call can replace it.
    const DWORD error = GetLastError();
    FailWithError(error);
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? NewFileResult::kNameTaken
                                                                       : NewFileResult::kFailed;
  }
  // Both names are noted only now; after a failed move neither has changed.
  NoteRemoved(*from);
  NoteAdded(*target);
  return NewFileResult::kCreated;
}

}  // namespace arbolet::platform
