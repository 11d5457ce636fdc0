// Files that exist, the same on every system: whether they do, their status
// and their whole contents, once the name is found in any letter case. What
// a file is and how it is opened are the system's (file_kind.h).

#include "platform/file_copy.h"
#include "platform/file_kind.h"
#include "platform/file_system.h"
#include "platform/system_path.h"
#include "text/error.h"

namespace arbolet::platform {

bool FileExists(std::string_view path) {
  const auto system = ExistingPath(path);
  return system && KindOf(*system) == FileKind::kFile;
}

bool DirectoryExists(std::string_view path) {
  const auto system = ExistingPath(path);
  return system && KindOf(*system) == FileKind::kDirectory;
}

std::optional<FileInfo> GetFileInfo(std::string_view path) {
  const auto system = ExistingPath(path);
  if (!system) return std::nullopt;
  return InfoOf(*system);
}

std::string ReadWholeFile(std::string_view path) {
  const auto failure = [&] { return IoError(std::string(path) + ": " + LastErrorText()); };
  const auto system = ExistingPath(path);
  if (!system) throw failure();
  const int descriptor = OpenForReading(*system);
  if (descriptor < 0) throw failure();
  std::string contents;
  contents.reserve(static_cast<std::size_t>(SizeHint(descriptor)));
  if (!ReadAll(descriptor, contents, static_cast<std::size_t>(-1))) {
    CloseKeepingError(descriptor);
    throw failure();
  }
  CloseDescriptor(descriptor);
  return contents;
}

}  // namespace arbolet::platform
