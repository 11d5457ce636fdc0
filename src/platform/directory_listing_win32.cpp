// Directory listings and stamps on Win32: FindFirstFileExW, and the volume
// serial number, file index and last write time of the directory's handle.

#include <cerrno>

#include "platform/directory_cache.h"
#include "platform/win32_text.h"

namespace arbolet::platform {

bool ReadDirectoryNames(const std::string& directory, std::vector<std::string>& names) {
  const std::wstring pattern = WidePath(directory.empty() ? "." : directory) + L"\\*";
  WIN32_FIND_DATAW entry;
  // FindExInfoBasic leaves out the short 8.3 names, which are not used here.
  HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr,
                                   FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) {
    // An empty directory still holds "." and ".."; a root may hold nothing.
    if (GetLastError() == ERROR_FILE_NOT_FOUND) return true;
    return FailWithLastError();
  }
  do {
    const std::wstring_view name = entry.cFileName;
    if (name != L"." && name != L"..") names.push_back(Utf8FromWide(name));
  } while (FindNextFileW(search, &entry));
  // The loop ends alike at the last name and on a failure, so the code decides which it was. It is
  // fetched before FindClose, which may overwrite it. After a failure `names` may hold part of the
  // directory.
  const DWORD error = GetLastError();
  FindClose(search);
  return error == ERROR_NO_MORE_FILES || FailWithError(error);
}

bool StampOf(const std::string& directory, DirectoryStamp& stamp) {
  const Handle handle = OpenForQuery(directory);
  BY_HANDLE_FILE_INFORMATION information;
  // The handle may belong to a plain file, hence the attribute check; on failure `stamp` stays
  // untouched.
  if (!handle.Valid() || !GetFileInformationByHandle(handle.Get(), &information) ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    return false;
  stamp.Device = information.dwVolumeSerialNumber;
  // High half 1 and low half 2 give 0x100000002.
  stamp.Inode = (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
  const std::uint64_t steps = (static_cast<std::uint64_t>(information.ftLastWriteTime.dwHighDateTime) << 32) |
                              information.ftLastWriteTime.dwLowDateTime;
  // File times count steps of 100 ns from 1601, not 1970: 25000003 steps become 2 seconds and
  // 500000300 nanoseconds.
  stamp.Seconds = static_cast<std::int64_t>(steps / 10000000u);
  stamp.Nanoseconds = static_cast<std::int64_t>(steps % 10000000u) * 100;
  return true;
}

}  // namespace arbolet::platform
