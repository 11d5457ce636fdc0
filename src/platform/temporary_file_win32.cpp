// Temporary files beside their targets on Win32: created with CREATE_NEW
// (system_file_win32.cpp), flushed with FlushFileBuffers, and moved over the
// target with MoveFileExW and MOVEFILE_WRITE_THROUGH, which replaces the old
// file in one step and returns only when the new name is on disk.
#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <optional>

#include "platform/process.h"
#include "platform/system_path.h"
#include "platform/temporary_file.h"
#include "platform/win32_text.h"

namespace arbolet::platform {

namespace {

// Judges the last component up to its first dot, in capitals, so a Name of "com3.log" becomes
// "COM3" and counts as a device. COM0 and COM10 do not: four characters are needed, the last from
// 1 to 9.
bool IsDeviceName(const std::string& path) {
  std::string name = SplitPath(path).Name;
  if (const std::size_t dot = name.find('.'); dot != std::string::npos) name.resize(dot);
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return name == "NUL" || name == "CON" || name == "PRN" || name == "AUX" ||
         (name.size() == 4 && (name.starts_with("COM") || name.starts_with("LPT")) && name[3] >= '1' && name[3] <= '9');
}

// The final path of a link chain, without the "\\?\" that the system puts
// before it.
std::optional<std::string> FinalPath(HANDLE handle) {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()), FILE_NAME_NORMALIZED);
    if (length == 0) return std::nullopt;
    // A length that fits leaves out the terminator; one that does not fit includes it. A path of
    // 300 characters thus returns 301 in the first round, the buffer grows to 302, and the second
    // round returns 300 and ends the loop.
    if (length < buffer.size()) {
      buffer.resize(length);
      break;
    }
    buffer.resize(length + 1);
  }
  // The UNC form is tested first, since it starts with "\\?\" too. From "\\?\UNC\server\share"
  // eight characters go and two backslashes come back, which gives "\\server\share".
  if (buffer.starts_with(L"\\\\?\\UNC\\"))
    buffer = L"\\\\" + buffer.substr(8);
  else if (buffer.starts_with(L"\\\\?\\"))
    buffer = buffer.substr(4);
  return Utf8FromWide(buffer);
}

}  // namespace

// Fills target with the path to write and a mark that is true for devices, or returns false with
// errno set and target unchanged.
bool ResolveReplacementTarget(const std::string& path, ReplacementTarget& target) {
  if (IsDeviceName(path)) {
    target = {path, true};
    return true;
  }
  const std::wstring wide = WidePath(path);
  const DWORD own = GetFileAttributesW(wide.c_str());
  if (own == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) return FailWithError(error);
    if (error == ERROR_PATH_NOT_FOUND) return FailWithError(error);
    // Here just the last name is missing, so the path is taken as it stands for a new file; a
    // missing directory has already failed with ENOENT.
    target = {path, false};
    return true;
  }
  if (own & FILE_ATTRIBUTE_REPARSE_POINT) {
    // A link: its target is replaced, so the link stays a link.
    const Handle handle = OpenForQuery(path);
    if (!handle.Valid()) {
      const DWORD error = GetLastError();
      if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) return FailWithError(error);
      // A link that leads nowhere has no final path to replace. ELOOP keeps this case apart from
      // the ENOENT of a missing directory.
      errno = ELOOP;
      return false;
    }
    const auto final_path = FinalPath(handle.Get());
    if (!final_path) return FailWithLastError();
    BY_HANDLE_FILE_INFORMATION information;
    if (GetFileInformationByHandle(handle.Get(), &information) &&
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
      errno = EISDIR;
      return false;
    }
    target = {*final_path, false};
    return true;
  }
  if (own & FILE_ATTRIBUTE_DIRECTORY) {
    errno = EISDIR;
    return false;
  }
  target = {path, false};
  return true;
}

// OPEN_EXISTING neither creates nor truncates, so bytes beyond those written stay. A failed open
// comes back as -1 with errno set by DescriptorFromHandle.
int OpenInPlace(const std::string& path) {
  Handle handle(CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return DescriptorFromHandle(std::move(handle), _O_WRONLY);
}

bool CommitSyncedTemporary(int descriptor, const std::string& temporary, const std::string& target) {
  // Closed before the move, because an open handle that does not share deletion would make the
  // move fail. The descriptor is used up whatever the result; after a failure the temporary is
  // still on disk.
  if (_close(descriptor) != 0) return false;
  NoteBeforeChange(target);
  const std::wstring wide_target = WidePath(target);
  // A read-only file is replaced like any other (as rename does on POSIX);
  // the new file keeps the mark.
  const DWORD old_attributes = GetFileAttributesW(wide_target.c_str());
  const bool read_only = old_attributes != INVALID_FILE_ATTRIBUTES && (old_attributes & FILE_ATTRIBUTE_READONLY);
  // MoveFileExW refuses to replace a read-only file, so the mark must go first.
  if (read_only) SetFileAttributesW(wide_target.c_str(), old_attributes & ~FILE_ATTRIBUTE_READONLY);
  if (!MoveFileExW(WidePath(temporary).c_str(), wide_target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    // Taken before the attributes are put back, as that call can overwrite the last error.
    const DWORD error = GetLastError();
    if (read_only) SetFileAttributesW(wide_target.c_str(), old_attributes);
    return FailWithError(error);
  }
  if (read_only) SetFileAttributesW(wide_target.c_str(), old_attributes);
  NoteRemoved(temporary);
  NoteAdded(target);
  return true;
}

bool WriteAll(int descriptor, const char* data, std::size_t size) {
  while (size > 0) {
    // _write returns an int, so a chunk of at most 1 GiB keeps the count positive. 2.5 GiB goes
    // out as 1, 1 and 0.5 GiB; a short write just leaves more for the next round.
    const unsigned chunk = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
    const int written = _write(descriptor, data, chunk);
    if (written < 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool SyncDescriptor(int descriptor) { return FlushFileBuffers(HandleOfDescriptor(descriptor)) || FailWithLastError(); }

// Copies nothing and reports success; the attributes of a read-only target are carried over in
// CommitSyncedTemporary.
bool TakePermissionsOf(const std::string&, int) { return true; }

bool MakeFreshDirectory(const std::string& base, std::string& made) {
  static unsigned counter = 0;
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Unsigned arithmetic wraps here without harm. The counter changes with each attempt, so a
    // retry within the same clock tick still gets another value.
    unsigned value = static_cast<unsigned>(GetTickCount64()) * 2654435761u + CurrentProcessId() * 40503u + counter++;
    std::string suffix;
    // Six base-36 digits, the lowest first: 37 gives "b", then "b", then four times "a".
    for (int i = 0; i < 6; ++i, value /= 36) suffix += kLetters[value % 36];
    const std::string candidate = base + "." + suffix;
    if (CreateDirectoryW(WidePath(candidate).c_str(), nullptr)) {
      made = candidate;
      return true;
    }
    // CreateDirectoryW itself tests whether the name is free, which leaves no gap between check
    // and creation. Just a taken name is worth another attempt.
    if (GetLastError() != ERROR_ALREADY_EXISTS) return FailWithLastError();
  }
  errno = EEXIST;
  return false;
}

// Without MOVEFILE_REPLACE_EXISTING the move fails when the new name is taken, and without
// MOVEFILE_COPY_ALLOWED it does not cross volumes.
bool RenameDirectory(const std::string& from, const std::string& to) {
  return MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(), MOVEFILE_WRITE_THROUGH) || FailWithLastError();
}

}  // namespace arbolet::platform
