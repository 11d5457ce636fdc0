#pragma once
// The Win32 platform files' common ground: texts between CP866, UTF-8 (the
// form that system paths take inside the platform layer on Win32) and the
// UTF-16 of the wide API, and the system's error codes as errno values, so
// that LastErrorText and the callers' errno checks mean the same as on
// POSIX. Internal to the Win32 files of the platform layer.

#include <windows.h>
// After windows.h, whose types it takes.
#include <shellapi.h>

// The API's ANSI-or-wide macros would rename the platform layer's own
// functions of those names; the wide functions are called by their names.
#undef CreateDirectory
#undef RemoveDirectory
#undef SetCurrentDirectory
#undef GetCurrentDirectory
#undef CopyFile
#undef MoveFile
#undef DeleteFile

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace arbolet::platform {

// UTF-8 <-> UTF-16. Invalid UTF-8 gives nothing.
std::optional<std::wstring> WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

// The wide form of a system path (UTF-8) for the API, with "/" turned into
// "\" (the wide API takes both, but some functions, such as ReplaceFileW and
// the extended-length paths, only the latter). An invalid text gives an
// empty string, which every call refuses.
std::wstring WidePath(const std::string& system_path);

// A code page's bytes <-> UTF-16; `exact` refuses characters without a form
// (nothing is returned), otherwise they become "?".
std::optional<std::wstring> WideFromCodePage(unsigned code_page, std::string_view bytes);
std::optional<std::string> CodePageFromWide(unsigned code_page, std::wstring_view wide, bool exact);

// Sets errno from GetLastError() (or the code given) and returns false, for
// the functions that report failure that way.
bool FailWithLastError();
bool FailWithError(DWORD error);
int ErrnoFromWin32(DWORD error);

// FILETIME <-> seconds since 1970 (UTC).
std::int64_t SecondsFromFileTime(const FILETIME& time);
FILETIME FileTimeFromSeconds(std::int64_t seconds);

// A handle closed with the object.
class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  Handle(Handle&& other) noexcept : handle_(other.Release()) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      Close();
      handle_ = other.Release();
    }
    return *this;
  }
  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE Get() const { return handle_; }
  HANDLE Release() {
    HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return handle;
  }
  void Close() {
    if (Valid()) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// Opens a file or directory for looking at it (no data access), following
// reparse points unless `own` asks for the link itself.
Handle OpenForQuery(const std::string& system_path, bool own = false);

// The C runtime's descriptor for a handle (which it then owns), or -1 with
// errno set; and the handle behind a descriptor.
int DescriptorFromHandle(Handle handle, int flags);
HANDLE HandleOfDescriptor(int descriptor);

}  // namespace arbolet::platform
