// Making writes durable on Win32. Every file the platform layer writes is
// flushed (FlushFileBuffers) before it is closed, and renames go through
// MoveFileExW with MOVEFILE_WRITE_THROUGH, which returns only when the new
// name is on disk; NTFS journals directory changes itself. So a directory
// needs no sync of its own, and a flush of the whole file system, which
// Windows grants administrators alone, has nothing left to do.

#include "platform/disk_sync.h"
#include "platform/system_path.h"
#include "platform/win32_text.h"

namespace arbolet::platform {

namespace {

bool Exists(std::string_view path) {
  const auto system = ExistingPath(path);
  return system && GetFileAttributesW(WidePath(*system).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

bool FlushFileSystem(std::string_view path) { return Exists(path); }

bool SyncFile(std::string_view path) {
  const auto system = ExistingPath(path);
  if (!system) return false;
  Handle file(CreateFileW(WidePath(*system).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return FailWithLastError();
  return FlushFileBuffers(file.Get()) || FailWithLastError();
}

bool SyncDirectory(std::string_view directory) {
  const auto system = ExistingPath(directory);
  if (!system) return false;
  const DWORD attributes = GetFileAttributesW(WidePath(*system).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace arbolet::platform
