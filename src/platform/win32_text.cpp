/*
 * Converts text, paths, error codes, times and file handles between the forms Win32 uses and those
 * of the portable code. Paths arrive as UTF-8 and leave as UTF-16 through one function, which also
 * handles long paths and is used by the function that opens files for queries. Failures travel
 * through errno: a Win32 code is mapped, stored, and reported as false or -1. That works just
 * while the last error is still the one of the failed call, so the helpers must be called right
 * after it.
 */
#include "platform/win32_text.h"

#include <fcntl.h>
#include <io.h>

#include <cerrno>

namespace arbolet::platform {

std::optional<std::wstring> WideFromCodePage(unsigned code_page, std::string_view bytes) {
  // The API treats a length of zero as an error, so empty text is answered here.
  if (bytes.empty()) return std::wstring();
  const DWORD flags = code_page == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0;
  // The first call measures, the second fills. Malformed UTF-8 makes the first one return 0 and so
  // gives nothing; other code pages are converted without that flag.
  const int length = MultiByteToWideChar(code_page, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(code_page, flags, bytes.data(), static_cast<int>(bytes.size()), wide.data(), length);
  return wide;
}

std::optional<std::string> CodePageFromWide(unsigned code_page, std::wstring_view wide, bool exact) {
  if (wide.empty()) return std::string();
  const bool utf8 = code_page == CP_UTF8;
  // UTF-8 has a form for everything but lone surrogates, which the flag
  // refuses; the other code pages report what they replaced.
  const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  // For UTF-8 the API rejects a replacement character and a "used" pointer, so both must be null;
  // used_default then stays FALSE and `exact` makes no difference.
  BOOL used_default = FALSE;
  BOOL* used = utf8 ? nullptr : &used_default;
  const char* replacement = utf8 ? nullptr : "?";
  const int length =
      WideCharToMultiByte(code_page, flags, wide.data(), static_cast<int>(wide.size()), nullptr, 0, replacement, used);
  if (length <= 0) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(code_page, flags, wide.data(), static_cast<int>(wide.size()), bytes.data(), length, replacement,
                      used);
  // With `exact`, one replaced character is enough to refuse the whole text; without it the text
  // comes back with "?" in its place.
  if (exact && used_default) return std::nullopt;
  return bytes;
}

std::optional<std::wstring> WideFromUtf8(std::string_view utf8) { return WideFromCodePage(CP_UTF8, utf8); }

// Text with a lone surrogate has no UTF-8 form and comes back empty.
std::string Utf8FromWide(std::wstring_view wide) {
  return CodePageFromWide(CP_UTF8, wide, false).value_or(std::string());
}

// A path that is not valid UTF-8 becomes an empty one.
std::wstring WidePath(const std::string& system_path) {
  std::wstring wide = WideFromUtf8(system_path).value_or(std::wstring());
  for (wchar_t& c : wide)
    if (c == L'/') c = L'\\';
  // A path beyond MAX_PATH reaches the file system only in the extended
  // form, which takes the path as it is: no "." or ".." inside, no "/".
  constexpr std::size_t kPlainLimit = 240;
  // Just a full drive path can take the prefix. A path "C:\..." of 250 characters becomes one of
  // 254, while relative and network paths stay as they are at any length.
  const bool drive = wide.size() >= 3 && wide[1] == L':' && wide[2] == L'\\';
  if (wide.size() > kPlainLimit && drive && wide.find(L"\\.\\") == std::wstring::npos &&
      wide.find(L"\\..\\") == std::wstring::npos)
    wide = L"\\\\?\\" + wide;
  return wide;
}

// Several codes share one errno value, so the exact Win32 reason is lost here; codes not listed
// become EIO.
int ErrnoFromWin32(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME: return ENOENT;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT: return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DIR_NOT_EMPTY: return ENOTEMPTY;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_NOT_SAME_DEVICE: return EXDEV;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_NO_UNICODE_TRANSLATION: return EILSEQ;
    case ERROR_BAD_EXE_FORMAT: return ENOEXEC;
    case ERROR_INVALID_HANDLE: return EBADF;
    case ERROR_FILE_INVALID:
    case ERROR_CANT_RESOLVE_FILENAME: return ELOOP;
    default: return EIO;
  }
}

// The constant false lets a caller set errno and return in one statement.
bool FailWithError(DWORD error) {
  errno = ErrnoFromWin32(error);
  return false;
}

bool FailWithLastError() { return FailWithError(GetLastError()); }

namespace {

// FILETIME counts 100-nanosecond steps since 1601.
constexpr std::int64_t kEpochDifference = 11644473600LL;
constexpr std::int64_t kStepsPerSecond = 10000000LL;

}  // namespace

// Joins the two halves into one count and moves the start to 1970: 116444736010000000 steps are
// 11644473601 seconds, which gives 1.
std::int64_t SecondsFromFileTime(const FILETIME& time) {
  const std::int64_t steps =
      static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
  // Floor division, so that a moment before 1970 still falls in its second.
  std::int64_t seconds = steps / kStepsPerSecond;
  // Division in C++ rounds toward zero, so a negative count with a remainder needs one less: -1
  // step belongs to second -1, not 0.
  if (steps % kStepsPerSecond < 0) --seconds;
  return seconds - kEpochDifference;
}

FILETIME FileTimeFromSeconds(std::int64_t seconds) {
  const std::uint64_t steps = static_cast<std::uint64_t>((seconds + kEpochDifference) * kStepsPerSecond);
  FILETIME time;
  time.dwLowDateTime = static_cast<DWORD>(steps & 0xFFFFFFFFu);
  time.dwHighDateTime = static_cast<DWORD>(steps >> 32);
  return time;
}

// Asks for attributes alone and shares everything, so files that others hold open can usually be
// queried. FILE_FLAG_BACKUP_SEMANTICS is needed to open directories; `own` opens a link itself,
// not what it leads to. An empty path means the current directory.
Handle OpenForQuery(const std::string& system_path, bool own) {
  const std::wstring wide = WidePath(system_path.empty() ? "." : system_path);
  DWORD flags = FILE_FLAG_BACKUP_SEMANTICS;
  if (own) flags |= FILE_FLAG_OPEN_REPARSE_POINT;
  return Handle(CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, flags, nullptr));
}

int DescriptorFromHandle(Handle handle, int flags) {
  if (!handle.Valid()) {
    FailWithLastError();
    return -1;
  }
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle.Get()), flags | _O_BINARY);
  if (descriptor < 0) return -1;
  // The descriptor owns the handle from here on and _close will close it. Without Release the
  // Handle would close it as well. When _open_osfhandle fails, this line is not reached and the
  // Handle keeps ownership.
  handle.Release();
  return descriptor;
}

// The handle still belongs to the descriptor, so callers must not close it.
HANDLE HandleOfDescriptor(int descriptor) { return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)); }

}  // namespace arbolet::platform
