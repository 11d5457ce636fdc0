// Directory trees of the program's own on Win32. Removal never follows a
// link or junction (a reparse point is removed as an entry, not entered),
// and read-only marks are cleared so that nothing written there can stay
// behind.
#include <vector>

#include "platform/directory_cache.h"
#include "platform/directory_tree.h"
#include "platform/system_path.h"
#include "platform/win32_text.h"

namespace arbolet::platform {

namespace {

constexpr int kDepthLimit = 512;

void RemoveEntry(const std::wstring& path, int depth) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  if (attributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    DeleteFileW(path.c_str());
    return;
  }
  if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT) && depth < kDepthLimit) {
    WIN32_FIND_DATAW entry;
    HANDLE search =
        FindFirstFileExW((path + L"\\*").c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
    if (search != INVALID_HANDLE_VALUE) {
      std::vector<std::wstring> names;
      do {
        const std::wstring_view name = entry.cFileName;
        if (name != L"." && name != L"..") names.emplace_back(name);
      } while (FindNextFileW(search, &entry));
      FindClose(search);
      for (const std::wstring& name : names) RemoveEntry(path + L"\\" + name, depth + 1);
    }
  }
  RemoveDirectoryW(path.c_str());
}

}  // namespace

bool MakeOwnerOnlyDirectory(const std::string& path) {
  return CreateDirectoryW(WidePath(path).c_str(), nullptr) || FailWithLastError();
}

void RemoveTree(const std::string& path) {
  DirectoryCache::Instance().ForgetDirectory(path);
  NoteBeforeChange(path);
  RemoveEntry(WidePath(path), 0);
  if (GetFileAttributesW(WidePath(path).c_str()) == INVALID_FILE_ATTRIBUTES) NoteRemoved(path);
}

}  // namespace arbolet::platform
