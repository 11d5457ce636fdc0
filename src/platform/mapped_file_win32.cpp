// Read-only mapping on Win32: CreateFileMappingW and MapViewOfFile. As with
// mmap, an empty file cannot be mapped.

#include <cerrno>

#include "platform/mapped_file.h"
#include "platform/system_path.h"
#include "platform/win32_text.h"

namespace arbolet::platform {

MappedFile::Failure MappedFile::Open(std::string_view path) {
  // Releasing first means that a failed Open() leaves an empty view, not the former file.
  Close();
  const auto system = ExistingPath(path);
  if (!system) return Failure::kOpen;
  const std::wstring wide = WidePath(*system);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  // A directory is caught here because CreateFileW without backup semantics cannot open one, and
  // the result would be kOpen instead of kMap.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    errno = ENODEV;
    return Failure::kMap;
  }
  const Handle file(CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) {
    FailWithLastError();
    return Failure::kOpen;
  }
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.Get(), &size)) {
    FailWithLastError();
    return Failure::kOpen;
  }
  // An empty disk file gives EINVAL; a handle that is not a disk file gives ENODEV.
  if (GetFileType(file.Get()) != FILE_TYPE_DISK || size.QuadPart == 0) {
    errno = GetFileType(file.Get()) == FILE_TYPE_DISK ? EINVAL : ENODEV;
    return Failure::kMap;
  }
  const Handle mapping(CreateFileMappingW(file.Get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
  if (!mapping.Valid()) {
    FailWithLastError();
    return Failure::kMap;
  }
  // The view outlives the file and mapping handles, so its address is all that Close() needs
  // later.
  void* data = MapViewOfFile(mapping.Get(), FILE_MAP_READ, 0, 0, 0);
  if (!data) {
    FailWithLastError();
    return Failure::kMap;
  }
  data_ = data;
  size_ = static_cast<std::size_t>(size.QuadPart);
  return Failure::kNone;
}

// Clearing both fields makes a repeated call do nothing.
void MappedFile::Close() {
  if (data_) UnmapViewOfFile(data_);
  data_ = nullptr;
  size_ = 0;
}

}  // namespace arbolet::platform
