// Private directories on Win32. Removal never follows a link or junction
// (a reparse point is removed as an entry, not entered), and read-only
// marks are cleared so that nothing written there can stay behind.

#include <cerrno>
#include <optional>
#include <vector>

#include "platform/directory_cache.h"
#include "platform/file_system.h"
#include "platform/private_directory.h"
#include "platform/process.h"
#include "platform/system_path.h"
#include "platform/win32_text.h"
#include "text/error.h"

namespace arbolet::platform {

namespace {

constexpr std::string_view kPrefix = ".arbolet.";
constexpr std::string_view kSuffix = ".dir";
constexpr int kAttempts = 1000;
// Bounds the recursion of RemoveEntry. A directory at this depth is not entered, so if it holds
// anything RemoveDirectoryW fails on it and on the directories above it.
constexpr int kDepthLimit = 512;

// The limit of nine digits keeps std::stoi in DirectoryOwner within an int: the greatest value it
// can meet is 999999999.
bool AllDigits(std::string_view text) {
  return !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::optional<int> DirectoryOwner(std::string_view name) {
  if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return std::nullopt;
  name.remove_prefix(kPrefix.size());
  name.remove_suffix(kSuffix.size());
  // From ".arbolet.4712.3.dir" the pieces are "4712" and "3". Both must be digits, though only the
  // first, the process id, is returned.
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos || !AllDigits(name.substr(0, dot)) || !AllDigits(name.substr(dot + 1)))
    return std::nullopt;
  return std::stoi(std::string(name.substr(0, dot)));
}

// Removes children before their directory, since RemoveDirectoryW takes only an empty one.
// Failures are not reported from here; RemoveTree looks afterwards whether the top entry is gone.
void RemoveEntry(const std::wstring& path, int depth) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  // DeleteFileW and RemoveDirectoryW refuse an entry marked read-only, so the mark has to go
  // first.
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
      // The names are gathered and the search closed before anything is deleted: an open search
      // handle would keep the directory from going away, and the listing does not change while it
      // is read.
      std::vector<std::wstring> names;
      do {
        const std::wstring_view name = entry.cFileName;
        // Following ".." would lead the removal out into the parent directory.
        if (name != L"." && name != L"..") names.emplace_back(name);
      } while (FindNextFileW(search, &entry));
      FindClose(search);
      for (const std::wstring& name : names) RemoveEntry(path + L"\\" + name, depth + 1);
    }
  }
  // On a link or junction to a directory this takes away the link alone; what it points to keeps
  // its contents.
  RemoveDirectoryW(path.c_str());
}

void RemoveTree(const std::string& path) {
  const std::string parent = SplitPath(path).Directory;
  DirectoryCache::Instance().ForgetDirectory(path);
  NoteBeforeChange(path);
  RemoveEntry(WidePath(path), 0);
  // The removal is noted only when the entry can no longer be found, because part of the tree may
  // have resisted.
  if (GetFileAttributesW(WidePath(path).c_str()) == INVALID_FILE_ATTRIBUTES) NoteRemoved(path);
}

void RemoveStaleDirectories(const std::string& parent) {
  std::vector<std::string> names;
  if (!ReadDirectoryNames(parent, names)) return;
  for (const std::string& name : names) {
    const std::optional<int> owner = DirectoryOwner(name);
    if (!owner || *owner == CurrentProcessId() || ProcessRuns(*owner)) continue;
    const std::string path = JoinSystemPath(parent, name);
    const DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
    // A plain file or a junction that merely bears a fitting name is left where it is.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
        !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
      RemoveTree(path);
  }
}

}  // namespace

PrivateDirectory::PrivateDirectory(std::string_view parent) {
  const auto existing = ExistingPath(parent);
  // DirectoryExists answers only yes or no, so the reason for a parent that is there but is no
  // directory is set by hand.
  if (existing && !DirectoryExists(Cp866Path(*existing))) errno = ENOTDIR;
  if (!existing || !DirectoryExists(Cp866Path(*existing))) throw IoError(std::string(parent) + ": " + LastErrorText());
  const auto absolute = SystemPath(FullPath(Cp866Path(*existing)));
  if (!absolute) throw IoError(std::string(parent) + ": " + LastErrorText());
  RemoveStaleDirectories(*absolute);
  const std::string stem = std::string(kPrefix) + std::to_string(CurrentProcessId()) + ".";
  for (int number = 0; number < kAttempts; ++number) {
    std::string candidate = JoinSystemPath(*absolute, stem + std::to_string(number) + std::string(kSuffix));
    NoteBeforeChange(candidate);
    if (CreateDirectoryW(WidePath(candidate).c_str(), nullptr)) {
      NoteAdded(candidate);
      system_path_ = std::move(candidate);
      path_ = Cp866Path(system_path_);
      return;
    }
    // CreateDirectoryW reports through GetLastError, so the error must be carried over to errno
    // before the test for EEXIST, which alone leads to the next number.
    FailWithLastError();
    if (errno != EEXIST) break;
  }
  throw IoError(std::string(parent) + ": " + LastErrorText());
}

PrivateDirectory::~PrivateDirectory() { RemoveTree(system_path_); }

}  // namespace arbolet::platform
