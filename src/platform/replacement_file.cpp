// Whole-file replacement, the same on every system: the temporary file, its
// sync and its rename are the system's (temporary_file.h).
#include "platform/replacement_file.h"

#include <cerrno>
#include <stdexcept>
#include <utility>

#include "platform/file_system.h"
#include "platform/system_path.h"
#include "platform/temporary_file.h"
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
  path_ = Cp866Path(given);
  ReplacementTarget target;
  if (!ResolveReplacementTarget(given, target)) throw IoError(path_ + ": " + LastErrorText());
  system_path_ = std::move(target.Path);
  in_place_ = target.InPlace;
  if (in_place_) {
    descriptor_ = OpenInPlace(system_path_);
    if (descriptor_ < 0) throw IoError(path_ + ": " + LastErrorText());
    return;
  }
  descriptor_ = CreateTemporaryBeside(system_path_, temporary_path_);
  if (descriptor_ < 0) throw IoError(path_ + ": " + LastErrorText());
  // The new file takes the old one's permissions, so that a list that other
  // programs read stays readable to them. A file system that refuses them
  // would hand the list to the wrong readers: that fails the replacement.
  if (!TakePermissionsOf(system_path_, descriptor_)) {
    const std::string reason = LastErrorText();
    CloseDescriptor(std::exchange(descriptor_, -1));
    DiscardTemporary(std::exchange(temporary_path_, std::string()));
    throw IoError(path_ + ": " + reason);
  }
}

ReplacementFile::~ReplacementFile() {
  if (descriptor_ >= 0) CloseDescriptor(descriptor_);
  if (!temporary_path_.empty()) DiscardTemporary(temporary_path_);
}

void ReplacementFile::Write(std::string_view bytes) {
  if (descriptor_ < 0) throw std::logic_error("ReplacementFile written after Commit");
  buffer_.append(bytes);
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
    if (!CloseDescriptor(std::exchange(descriptor_, -1))) throw IoError(path_ + ": " + LastErrorText());
    return;
  }
  if (!SyncDescriptor(descriptor_)) throw IoError(path_ + ": " + LastErrorText());
  if (before_rename) before_rename();
  const int descriptor = std::exchange(descriptor_, -1);
  if (!CommitSyncedTemporary(descriptor, temporary_path_, system_path_))
    throw IoError(path_ + ": " + LastErrorText());
  temporary_path_.clear();
}

void ReplaceFileContents(std::string_view path, std::string_view bytes) {
  ReplacementFile file(path);
  file.Write(bytes);
  file.Commit();
}

}  // namespace arbolet::platform
