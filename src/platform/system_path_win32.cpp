// Paths on Win32. Windows file systems compare names without regard to case
// themselves (NTFS through its upcase table, which covers every Cyrillic
// letter of CP866), so finding an existing file needs no listing: the
// system opens it under any spelling, and FindFirstFileExW tells the
// spelling that the directory holds. Inside the platform layer a system
// path is UTF-8; both "/" and "\" separate, and a drive ("C:") or a server
// share starts an absolute path.

#include <cerrno>

#include "platform/system_path.h"
#include "platform/win32_text.h"

namespace arbolet::platform {

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool IsSpecialName(const std::string& name) { return name.empty() || name == "." || name == ".."; }

// The length of the part that cannot be split off: "C:", "C:/", "/", "//server/share/".
std::size_t RootLength(const std::string& path) {
  if (path.size() >= 2 && path[1] == ':') return path.size() >= 3 && IsSeparator(path[2]) ? 3 : 2;
  if (!path.empty() && IsSeparator(path[0])) return 1;
  return 0;
}

bool Exists(const std::string& path) {
  if (path.find_first_of("*?") != std::string::npos) {
    errno = ENOENT;
    return false;
  }
  const std::wstring wide = WidePath(path);
  if (wide.empty()) {
    errno = EILSEQ;
    return false;
  }
  if (GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  return FailWithLastError();
}

// The name of an existing entry as its directory holds it.
std::optional<std::string> NameOnDisk(const std::string& path) {
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileExW(WidePath(path).c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return std::nullopt;
  FindClose(search);
  return Utf8FromWide(entry.cFileName);
}

}  // namespace

PathParts SplitPath(const std::string& path) {
  const std::size_t root = RootLength(path);
  std::size_t end = path.size();
  while (end > root && end > 1 && IsSeparator(path[end - 1])) --end;
  if (end <= root) return {path.substr(0, root), ""};
  std::size_t separator = end;
  while (separator > root && !IsSeparator(path[separator - 1])) --separator;
  std::string name = path.substr(separator, end - separator);
  std::size_t directory_end = separator;
  while (directory_end > root && IsSeparator(path[directory_end - 1])) --directory_end;
  return {path.substr(0, directory_end), std::move(name)};
}

std::string JoinSystemPath(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  const char last = directory.back();
  if (IsSeparator(last) || (last == ':' && directory.size() == 2)) return directory + name;
  return directory + '/' + name;
}

std::optional<std::string> ResolveSystemPath(const std::string& path) {
  if (path.empty()) {
    errno = ENOENT;
    return std::nullopt;
  }
  if (!Exists(path)) {
    if (errno == ENOTDIR) errno = ENOENT;
    return std::nullopt;
  }
  const PathParts parts = SplitPath(path);
  if (IsSpecialName(parts.Name)) return path;
  const auto name = NameOnDisk(path);
  if (!name || *name == parts.Name) return path;
  return JoinSystemPath(parts.Directory, *name);
}

std::string TargetSystemPath(const std::string& path) { return ResolveSystemPath(path).value_or(path); }

}  // namespace arbolet::platform
