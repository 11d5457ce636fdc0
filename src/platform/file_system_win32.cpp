// File operations on Win32, through the wide API. The file system compares
// names without regard to case itself; the directory cache still keeps the
// listings that a walk read, so that lookups of many names in one
// directory cost no further system calls than on POSIX.
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/clock.h"
#include "platform/code_page.h"
#include "platform/directory_cache.h"
#include "platform/file_copy.h"
#include "platform/file_kind.h"
#include "platform/listing_names.h"
#include "platform/file_system.h"
#include "platform/system_path.h"
#include "platform/temporary_file.h"
#include "platform/win32_text.h"
#include "text/case_table.h"
#include "text/error.h"

namespace arbolet::platform {

namespace {

// Sharing deletion as well as reading and writing lets other programs rename or delete a file
// while it is open here.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// One shape for what three sources report: a path query, an open handle and a directory search.
struct Status {
  DWORD Attributes = 0;
  std::uint64_t Size = 0;
  FILETIME Written{};
};

// The status of what the path leads to (links followed).
bool StatusOf(const std::string& path, Status& status) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &data)) return FailWithLastError();
  status.Attributes = data.dwFileAttributes;
  // Win32 gives the size in two 32-bit halves: a high half of 1 and a low half of 5 make
  // 4294967301.
  status.Size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  status.Written = data.ftLastWriteTime;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    // The attributes above are the link's own: take the target's.
    const Handle handle = OpenForQuery(path);
    BY_HANDLE_FILE_INFORMATION information;
    if (!handle.Valid() || !GetFileInformationByHandle(handle.Get(), &information)) return FailWithLastError();
    // The link mark is dropped, so a followed status describes its target as an ordinary file or
    // directory.
    status.Attributes = information.dwFileAttributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_REPARSE_POINT);
    status.Size = (static_cast<std::uint64_t>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
    status.Written = information.ftLastWriteTime;
  }
  return true;
}

bool IsDirectory(const Status& status) { return (status.Attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

// The mask is applied before the narrowing to eight bits, so a Win32 attribute outside the five
// named ones, such as the link mark, is not carried over. Seconds and Time come from the same
// write time.
FileInfo MakeFileInfo(std::string name, const Status& status) {
  FileInfo info;
  info.Size = status.Size;
  info.Seconds = SecondsFromFileTime(status.Written);
  info.Time = DosTimeFromSeconds(info.Seconds);
  info.Attributes =
      static_cast<std::uint8_t>(status.Attributes & (kReadOnly | kHidden | kSystem | kDirectory | kArchive));
  info.Name = std::move(name);
  return info;
}

// Reads errno, so a Win32 error must first be turned into errno (FailWithLastError or
// FailWithError), and nothing that changes errno may come in between.
std::string FailureText(std::string_view path) { return std::string(path) + ": " + LastErrorText(); }

int OpenReadable(const std::string& path, DWORD flags) {
  Handle handle(CreateFileW(WidePath(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | flags, nullptr));
  return DescriptorFromHandle(std::move(handle), _O_RDONLY);
}

// Opens the source of a copy: no directory, else -1 with errno set.
int OpenFileSource(const std::string& source, Status& status) {
  // Links are followed here, so a link to a directory is refused just like the directory. Without
  // the check, CreateFileW would report a directory as denied access rather than as EISDIR.
  if (!StatusOf(source, status)) return -1;
  if (IsDirectory(status)) {
    errno = EISDIR;
    return -1;
  }
  return OpenReadable(source, 0);
}

// "C:/x", "C:\x", "/x" and "\x" pass. "C:" and "C:x" do not, since no separator follows the colon.
bool IsAbsoluteSystemPath(std::string_view path) {
  return (path.size() >= 3 && path[1] == ':' && (path[2] == '/' || path[2] == '\\')) ||
         (!path.empty() && (path[0] == '/' || path[0] == '\\'));
}

}  // namespace

// A link counts as what it leads to. A status that cannot be read, as with a broken link, gives
// kNone.
FileKind KindOf(const std::string& path) {
  Status status;
  if (!StatusOf(path, status)) return FileKind::kNone;
  return IsDirectory(status) ? FileKind::kDirectory : FileKind::kFile;
}

// The name is the last part of the path as given, even when size, time and attributes come from a
// link's target.
std::optional<FileInfo> InfoOf(const std::string& path) {
  Status status;
  if (!StatusOf(path, status)) return std::nullopt;
  return MakeFileInfo(Cp866Path(SplitPath(path).Name), status);
}

int OpenForReading(const std::string& path) { return OpenReadable(path, 0); }

// Zero stands both for an empty file and for a size that could not be read, so a caller cannot
// tell the two apart.
std::uint64_t SizeHint(int descriptor) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(HandleOfDescriptor(descriptor), &size)) return 0;
  return static_cast<std::uint64_t>(size.QuadPart);
}

int OpenCopySource(const std::string& source) {
  Status status;
  return OpenFileSource(source, status);
}

// Volume serial number and file index together identify a file, so two hard links to it compare
// equal. Both handles stay open through the comparison, so neither index can pass to another file
// meanwhile. If either file cannot be opened or queried, the answer is false.
bool IsSameFile(const std::string& first, const std::string& second) {
  const Handle a = OpenForQuery(first), b = OpenForQuery(second);
  BY_HANDLE_FILE_INFORMATION x, y;
  return a.Valid() && b.Valid() && GetFileInformationByHandle(a.Get(), &x) && GetFileInformationByHandle(b.Get(), &y) &&
         x.dwVolumeSerialNumber == y.dwVolumeSerialNumber && x.nFileIndexHigh == y.nFileIndexHigh &&
         x.nFileIndexLow == y.nFileIndexLow;
}

bool CopyThroughTemporary(const std::string& source, const std::string& target) {
  Status status;
  const int input = OpenFileSource(source, status);
  if (input < 0) return false;
  // The leading "::" picks the Win32 call; without it the name would find this namespace's own
  // SetFileTime, which takes a path and a DOS time.
  const bool copied = CopyOpenedThroughTemporary(input, target, [&](int output) {
    return ::SetFileTime(HandleOfDescriptor(output), nullptr, nullptr, &status.Written) || FailWithLastError();
  });
  if (!copied) return false;
  // The read-only mark is added to whatever attributes the target already has, once the copy is in
  // place. A failure here is not reported, since the contents are already copied.
  if (status.Attributes & FILE_ATTRIBUTE_READONLY) {
    const std::wstring wide = WidePath(target);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) SetFileAttributesW(wide.c_str(), attributes | FILE_ATTRIBUTE_READONLY);
  }
  return true;
}

std::vector<FileInfo> ListDirectory(std::string_view directory, Entries which, std::vector<std::string>* skipped,
                                    std::vector<std::string>* unlisted_links) {
  const auto system = ExistingPath(directory);
  // The stamp is taken before the first entry is read and stored with the names at the end. A
  // stamp taken after the walk could make a listing look current although it lacks a change made
  // during the walk.
  DirectoryStamp before;
  if (!system) throw IoError(FailureText(directory));
  if (!StampOf(*system, before)) {
    if (DirectoryExists(directory)) throw IoError(FailureText(directory));
    errno = ENOTDIR;
    throw IoError(FailureText(directory));
  }
  const std::wstring pattern = WidePath(*system) + L"\\*";
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                                   FIND_FIRST_EX_LARGE_FETCH);
  std::vector<std::string> names;
  std::vector<FileInfo> entries;
  if (search == INVALID_HANDLE_VALUE) {
    // An empty drive root has no "." or ".." entries, so the search finds nothing at all. That is
    // an empty listing, not a failure, and it is cached like any other.
    if (GetLastError() != ERROR_FILE_NOT_FOUND) {
      FailWithLastError();
      throw IoError(FailureText(directory));
    }
  } else {
    do {
      const std::wstring_view wide_name = found.cFileName;
      if (wide_name == L"." || wide_name == L"..") continue;
      std::string name = Utf8FromWide(wide_name);
      // The cache gets the name before any filter is applied, so it also knows the entries that
      // are left out of the result: devices, broken links and names without a CP866 form.
      names.push_back(name);
      Status status;
      status.Attributes = found.dwFileAttributes;
      status.Size = (static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
      status.Written = found.ftLastWriteTime;
      const bool link = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
      // A plain entry is described fully by the search data and costs no further call. For a link,
      // StatusOf replaces that data with the target's, and a link that cannot be followed is not
      // listed.
      const bool followed = !link || StatusOf(JoinSystemPath(*system, name), status);
      const bool device = (status.Attributes & FILE_ATTRIBUTE_DEVICE) != 0;
      // When only files are wanted, a link to a directory fails this test too, and ListedName then
      // reports it in unlisted_links if the caller passed that list.
      const bool listed = followed && !device && (!IsDirectory(status) || which == Entries::kFilesAndDirectories);
      auto cp866 = ListedName(name, listed, link, skipped, unlisted_links);
      if (!cp866) continue;
      entries.push_back(MakeFileInfo(std::move(*cp866), status));
      entries.back().IsLink = link;
    } while (FindNextFileW(search, &found));
    // The error must be fetched before FindClose, which may overwrite it. Anything but the normal
    // end of the search throws, so a partial listing never reaches the cache.
    const DWORD error = GetLastError();
    FindClose(search);
    if (error != ERROR_NO_MORE_FILES) {
      FailWithError(error);
      throw IoError(FailureText(directory));
    }
  }
  DirectoryCache::Instance().Store(before, std::move(names));
  return entries;
}

bool CreateDirectories(std::string_view path) {
  if (path.empty()) {
    errno = ENOENT;
    return false;
  }
  // Past the root: "C:/", "/" or "//server/share/".
  std::size_t start = 1;
  if (path.size() >= 3 && path[1] == ':') start = 3;
  // Creates the parents from the outside in: "C:/a/b" gives "C:/a" here and "C:/a/b" in the last
  // line. Existing parents are asked for too, so this relies on CreateDirectory succeeding for
  // them. The second of two adjacent separators is skipped, and since start is at least 1, at - 1
  // stays in range.
  for (std::size_t at = path.find_first_of("/\\", start); at != std::string_view::npos;
       at = path.find_first_of("/\\", at + 1))
    if (path[at - 1] != '/' && path[at - 1] != '\\' && !CreateDirectory(path.substr(0, at))) return false;
  // With a trailing separator, as in "a/b/", the loop has already created the whole path.
  return path.back() == '/' || path.back() == '\\' || CreateDirectory(path);
}

bool DeleteFileForced(std::string_view path) {
  const auto system = ExistingPath(path);
  if (!system) return false;
  const std::wstring wide = WidePath(*system);
  // These attributes serve three ends: refusing a real directory before anything is changed,
  // finding the read-only mark, and restoring the file if the deletion fails.
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
      !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    errno = EISDIR;
    return false;
  }
  NoteBeforeChange(*system);
  // "Forced": a read-only mark does not keep the file.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    SetFileAttributesW(wide.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  if (!DeleteFileW(wide.c_str())) {
    // The error is saved first because restoring the attributes may replace it.
    const DWORD error = GetLastError();
    if (attributes != INVALID_FILE_ATTRIBUTES) SetFileAttributesW(wide.c_str(), attributes);
    return FailWithError(error);
  }
  NoteRemoved(*system);
  return true;
}

// Takes system paths and sends no notes to the directory listings, unlike the deletion above.
// MOVEFILE_WRITE_THROUGH delays the return until the move has reached the disk.
bool RenameReplacing(const std::string& from, const std::string& to) {
  // Between volumes the system copies (keeping the time) and deletes.
  return MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH) ||
         FailWithLastError();
}

// FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a directory, so directories can be
// given a time too. Asking only for FILE_WRITE_ATTRIBUTES lets a read-only file pass.
bool SetFileTime(std::string_view path, std::uint32_t dos_time) {
  const auto system = ExistingPath(path);
  if (!system) return false;
  // The link itself gets the time, never what it leads to.
  Handle handle(CreateFileW(WidePath(*system).c_str(), FILE_WRITE_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!handle.Valid()) return FailWithLastError();
  const FILETIME time = FileTimeFromSeconds(SecondsFromDosTime(dos_time));
  return ::SetFileTime(handle.Get(), nullptr, nullptr, &time) || FailWithLastError();
}

std::optional<std::string> ResolveLinks(std::string_view path) {
  const auto system = ExistingPath(path);
  if (!system) return std::nullopt;
  const Handle handle = OpenForQuery(*system);
  if (!handle.Valid()) return std::nullopt;
  std::wstring buffer(1024, L'\0');
  const DWORD length =
      GetFinalPathNameByHandleW(handle.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), FILE_NAME_NORMALIZED);
  // When the buffer is too small, the call returns the size it needs, so a length of 1024 or more
  // means that no path was written.
  if (length == 0 || length >= buffer.size()) return std::nullopt;
  buffer.resize(length);
  // The longer prefix is tested first because the shorter one matches it as well.
  // "\\?\UNC\server\share" becomes "\\server\share", and "\\?\C:\x" becomes "C:\x".
  if (buffer.starts_with(L"\\\\?\\UNC\\"))
    buffer = L"\\\\" + buffer.substr(8);
  else if (buffer.starts_with(L"\\\\?\\"))
    buffer = buffer.substr(4);
  return FullPath(Cp866Path(Utf8FromWide(buffer)));
}

bool ShortName(std::string_view path, std::string& short_name) {
  // Cleared at the start, so short_name is empty whenever the result is false.
  short_name.clear();
  const auto system = ExistingPath(path);
  if (!system) return false;
  const std::wstring wide = WidePath(*system);
  std::wstring buffer(wide.size() + MAX_PATH, L'\0');
  const DWORD length = GetShortPathNameW(wide.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
  if (length == 0 || length >= buffer.size()) return false;
  buffer.resize(length);
  const std::size_t separator = buffer.find_last_of(L"\\/");
  // Only the last component is compared: the short form of "C:\Program Files\x.txt" may differ in
  // its directory while the file has no alias of its own.
  const std::wstring_view alias = std::wstring_view(buffer).substr(separator == std::wstring::npos ? 0 : separator + 1);
  const auto cp866 = FromSystem(Utf8FromWide(alias));
  const std::string name = Cp866Path(SplitPath(*system).Name);
  // A name that is its own short form, or a volume that makes no short
  // names, gives no alias to tell apart from the name.
  if (!cp866 || cp866->empty() || SameText(*cp866, name)) return false;
  short_name = *cp866;
  return true;
}

BoundedRead ReadRegularFile(std::string_view path, std::size_t limit) {
  BoundedRead result;
  const auto system = ExistingPath(path);
  if (!system) return result;
  const DWORD attributes = GetFileAttributesW(WidePath(*system).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    FailWithLastError();
    if (errno == ENOENT) return result;
    throw IoError(FailureText(path));
  }
  // Set ahead of the checks, so both early returns below for something other than a disk file
  // carry it.
  result.Outcome = BoundedRead::kNotRegular;
  if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) return result;
  // Should a link take the file's place after the attributes were read, this flag opens the link
  // itself instead of following it.
  const int descriptor = OpenReadable(*system, FILE_FLAG_OPEN_REPARSE_POINT);
  if (descriptor < 0) {
    // The file may vanish between the look and the open. A fresh result then drops kNotRegular and
    // reports the same as a name that was missing from the start.
    if (errno == ENOENT) return {};
    throw IoError(FailureText(path));
  }
  if (GetFileType(HandleOfDescriptor(descriptor)) != FILE_TYPE_DISK) {
    _close(descriptor);
    return result;
  }
  result.Outcome = BoundedRead::kRead;
  if (!ReadAll(descriptor, result.Bytes, limit)) {
    // Keeps the errno of the failed read for the message in the next line.
    CloseKeepingError(descriptor);
    throw IoError(FailureText(path));
  }
  _close(descriptor);
  return result;
}

// CREATE_NEW tests for the name and creates the file in one step, so of several processes only one
// succeeds. The handle closes on return and leaves an empty file.
bool CreateExclusive(std::string_view path) {
  const auto system = SystemPath(path);
  if (!system) return false;
  const std::string target = TargetSystemPath(*system);
  NoteBeforeChange(target);
  Handle handle(CreateFileW(WidePath(target).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle.Valid()) return FailWithLastError();
  NoteAdded(target);
  return true;
}

int OpenForAppending(std::string_view path) {
  const auto system = SystemPath(path);
  if (!system) return -1;
  const std::string target = TargetSystemPath(*system);
  // OPEN_ALWAYS creates a missing file without a word, so its presence is checked beforehand: the
  // listings need notes only when a name is added.
  const bool existed = GetFileAttributesW(WidePath(target).c_str()) != INVALID_FILE_ATTRIBUTES;
  if (!existed) NoteBeforeChange(target);
  // FILE_APPEND_DATA without FILE_WRITE_DATA: every write goes to the end,
  // also after another program appended.
  Handle handle(CreateFileW(WidePath(target).c_str(), FILE_APPEND_DATA | SYNCHRONIZE, kShareAll, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
  const int descriptor = DescriptorFromHandle(std::move(handle), _O_WRONLY | _O_APPEND);
  if (descriptor >= 0 && !existed) NoteAdded(target);
  return descriptor;
}

bool AppendBytes(int descriptor, std::string_view bytes) { return WriteAll(descriptor, bytes.data(), bytes.size()); }

bool CloseDescriptor(int descriptor) { return _close(descriptor) == 0; }

std::string CurrentDirectory() {
  // With no buffer the call counts the terminating null, and on success the second call does not:
  // for "C:\ab" they return 6 and 5. If the directory has meanwhile become a longer one, got is at
  // least length and "." is returned.
  const DWORD length = GetCurrentDirectoryW(0, nullptr);
  if (length == 0) return ".";
  std::wstring buffer(length, L'\0');
  const DWORD got = GetCurrentDirectoryW(length, buffer.data());
  if (got == 0 || got >= length) return ".";
  buffer.resize(got);
  for (wchar_t& c : buffer)
    if (c == L'\\') c = L'/';
  return Cp866Path(Utf8FromWide(buffer));
}

// The current directory belongs to the whole process, so this also changes what FullPath makes of
// relative paths.
bool SetCurrentDirectory(std::string_view path) {
  const auto system = ExistingPath(path);
  return system && (SetCurrentDirectoryW(WidePath(*system).c_str()) || FailWithLastError());
}

bool IsAbsolutePath(std::string_view path) { return IsAbsoluteSystemPath(path); }

// With "C:/work" current, "/fido" gives "C:/fido" and "a/b" gives "C:/work/a/b". "D:x" gives
// "D:/x": it is taken from the root of D, not from that drive's own current directory.
std::string FullPath(std::string_view path) {
  // The drive of the current directory goes before a path that starts at
  // the root of no named drive ("/fido"), as the system itself resolves it.
  std::string joined;
  if (IsAbsoluteSystemPath(path) && path.size() >= 2 && path[1] == ':') {
    joined = std::string(path);
  } else if (IsAbsoluteSystemPath(path)) {
    const std::string current = CurrentDirectory();
    joined = (current.size() >= 2 && current[1] == ':' ? current.substr(0, 2) : std::string()) + std::string(path);
  } else if (path.size() >= 2 && path[1] == ':') {
    joined = std::string(path.substr(0, 2)) + "/" + std::string(path.substr(2));
  } else {
    joined = CurrentDirectory() + '/' + std::string(path);
  }
  for (char& c : joined)
    if (c == '\\') c = '/';
  std::string root;
  std::string_view rest = joined;
  if (rest.size() >= 2 && rest[1] == ':') {
    root = std::string(rest.substr(0, 2));
    rest.remove_prefix(2);
  } else if (rest.starts_with("//")) {
    root = "/";  // a share: "//server/share"
  }
  return NormalizedPath(root, rest);
}

std::string LastErrorText() {
  // The calls that build the text may change errno, so it is put back and the caller can still ask
  // LastErrorCode afterwards.
  const int code = errno;
  std::string result = FromSystemLossy(std::strerror(code));
  errno = code;
  return result;
}

int LastErrorCode() { return errno; }

}  // namespace arbolet::platform
