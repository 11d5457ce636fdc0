// The whole-file replacement on Win32: see replacement_file.cpp; the rename
// is MoveFileExW with MOVEFILE_WRITE_THROUGH (temporary_file_win32.cpp).
#include <io.h>

#include <cerrno>
#include <stdexcept>
#include <utility>

#include "platform/file_system.h"
#include "platform/replacement_file.h"
#include "platform/system_path.h"
#include "platform/temporary_file.h"
#include "platform/win32_text.h"
#include "text/error.h"

namespace arbolet::platform {
namespace {

// Bytes collected before they go to the disk in one write.
constexpr std::size_t kBufferSize = 1 << 16;

}  // namespace

ReplacementFile::ReplacementFile(std::string_view path) {
  const auto system = SystemPath(path);
  if (!system) throw IoError(std::string(path) + ": " + LastErrorText());
  const std::string given = TargetSystemPath(*system);
  // From here on path_ serves the error messages, while system_path_ names what is really written,
  // which can be the far end of a link.
  path_ = Cp866Path(given);
  ReplacementTarget target;
  if (!ResolveReplacementTarget(given, target)) throw IoError(path_ + ": " + LastErrorText());
  system_path_ = std::move(target.Path);
  in_place_ = target.InPlace;
  // temporary_path_ stays empty on this branch, so the destructor has nothing to delete and leaves
  // the target alone.
  if (in_place_) {
    descriptor_ = OpenInPlace(system_path_);
    if (descriptor_ < 0) throw IoError(path_ + ": " + LastErrorText());
    return;
  }
  descriptor_ = CreateTemporaryBeside(system_path_, temporary_path_);
  if (descriptor_ < 0) throw IoError(path_ + ": " + LastErrorText());
  // The new file keeps the old one's read-only mark: CommitSyncedTemporary
  // carries it over.
}

// Without a successful Commit this abandons the replacement: buffered bytes are dropped and the
// temporary goes. The descriptor is closed first, since Commit may never have taken it.
ReplacementFile::~ReplacementFile() {
  if (descriptor_ >= 0) _close(descriptor_);
  if (!temporary_path_.empty()) DiscardTemporary(temporary_path_);
}

void ReplacementFile::Write(std::string_view bytes) {
  if (descriptor_ < 0) throw std::logic_error("ReplacementFile written after Commit");
  buffer_.append(bytes);
  // 65535 collected bytes still wait; one more makes 65536 and sends them all in one write.
  if (buffer_.size() >= kBufferSize) Flush();
}

void ReplacementFile::Flush() {
  if (!WriteAll(descriptor_, buffer_.data(), buffer_.size())) throw IoError(path_ + ": " + LastErrorText());
  buffer_.clear();
}

void ReplacementFile::Commit(const std::function<void()>& before_rename) {
  if (descriptor_ < 0) throw std::logic_error("ReplacementFile committed twice");
  Flush();
  if (in_place_) {
    // The member becomes -1 before the result is known, so a failed close is not repeated by the
    // destructor. Nothing is renamed here, so before_rename is not called.
    if (_close(std::exchange(descriptor_, -1)) != 0) throw IoError(path_ + ": " + LastErrorText());
    return;
  }
  if (!FlushFileBuffers(HandleOfDescriptor(descriptor_)) && !FailWithLastError())
    throw IoError(path_ + ": " + LastErrorText());
  // The new contents are on the disk by now. If the callback throws, descriptor_ and
  // temporary_path_ are still set and the destructor removes the temporary.
  if (before_rename) before_rename();
  const int descriptor = std::exchange(descriptor_, -1);
  if (!CommitSyncedTemporary(descriptor, temporary_path_, system_path_)) throw IoError(path_ + ": " + LastErrorText());
  // Reached only after the rename; a failed commit keeps the path so that the destructor discards
  // the file.
  temporary_path_.clear();
}

void ReplaceFileContents(std::string_view path, std::string_view bytes) {
  ReplacementFile file(path);
  file.Write(bytes);
  file.Commit();
}

}  // namespace arbolet::platform
