// The music tool's system on Win32: names and console text between CP866
// and UTF-16 (MultiByteToWideChar), files through the wide API. The
// command line is taken as the system holds it (GetCommandLineW), so a
// name outside the ANSI code page reaches the tool whole.
#include <windows.h>
// After windows.h, whose types it takes.
#include <shellapi.h>
// The tool's own method of that name, not the API's macro.
#undef WriteConsole

#include <cerrno>
#include <cstring>

#include "melodex/failure.h"
#include "melodex/melodex_system.h"

namespace arbolet::melodex {

namespace {

constexpr unsigned kOem = 866;

// `text` as UTF-16, or nothing when it cannot be converted. The API is called twice, first for the
// length and then for the characters. MB_ERR_INVALID_CHARS makes malformed UTF-8 a failure instead
// of letting it turn into some other text.
std::optional<std::wstring> Wide(unsigned code_page, std::string_view text) {
  // The API treats a length of zero as an error, so empty text is answered here and stays distinct
  // from a failed conversion.
  if (text.empty()) return std::wstring();
  const DWORD flags = code_page == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0;
  const int length = MultiByteToWideChar(code_page, flags, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(code_page, flags, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

// The way back from UTF-16, again with one call for the length and one for the bytes. With
// `exact`, a character that `code_page` lacks makes the whole result nothing; without it, "?"
// takes its place.
std::optional<std::string> Narrow(unsigned code_page, std::wstring_view wide, bool exact) {
  if (wide.empty()) return std::string();
  const bool utf8 = code_page == CP_UTF8;
  BOOL used_default = FALSE;
  // Without WC_NO_BEST_FIT_CHARS the API would swap in lookalike characters and leave
  // `used_default` unset, so an altered name would pass as exact. For UTF-8 the API demands null
  // for both the default character and the flag, hence the conditionals below.
  const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
  const int length = WideCharToMultiByte(code_page, flags, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                         utf8 ? nullptr : "?", utf8 ? nullptr : &used_default);
  if (length <= 0) return std::nullopt;
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(code_page, flags, wide.data(), static_cast<int>(wide.size()), text.data(), length,
                      utf8 ? nullptr : "?", utf8 ? nullptr : &used_default);
  if (exact && used_default) return std::nullopt;
  return text;
}

// Maps Win32 errors onto errno texts, so messages have the wording of the C library. For example,
// a file held open by another program (ERROR_SHARING_VIOLATION) reads like a denied permission,
// and an unlisted code becomes the EIO text.
std::string ErrorText(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return std::strerror(ENOENT);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return std::strerror(EACCES);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return std::strerror(ENOSPC);
    case ERROR_DIRECTORY: return std::strerror(EISDIR);
    default: return std::strerror(EIO);
  }
}

// The UTF-16 form of a name, or an empty string when there is none; callers test for empty before
// they touch the file system. A name with a zero byte is refused because c_str() would cut it
// there and lead to a different file.
std::wstring SystemName(const std::string& cp866) {
  if (cp866.find('\0') != std::string::npos) return {};
  return Wide(kOem, cp866).value_or(std::wstring());
}

// What a name leads to: a regular file, a directory, something else, or
// nothing.
enum class Kind { kNone, kFile, kDirectory, kOther };

// With `follow`, a reparse point such as a symlink counts by its target, and one whose target
// cannot be opened is kNone, the same answer as for a missing name. RemoveRegularFile has to tell
// these two apart itself.
Kind KindOf(const std::wstring& name, bool follow) {
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return Kind::kNone;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) && follow) {
    // Opened without FILE_FLAG_OPEN_REPARSE_POINT, so the handle leads to the target.
    // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a directory.
    HANDLE handle = CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return Kind::kNone;
    BY_HANDLE_FILE_INFORMATION information;
    const bool got = GetFileInformationByHandle(handle, &information) != 0;
    CloseHandle(handle);
    if (!got) return Kind::kNone;
    return (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? Kind::kDirectory : Kind::kFile;
  }
  if (attributes & FILE_ATTRIBUTE_DEVICE) return Kind::kOther;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? Kind::kDirectory : Kind::kFile;
}

class RealInputFile : public InputFile {
 public:
  // Takes over `handle` and closes it on destruction, which is why copying is forbidden. `size` is
  // the length at opening and is not refreshed if the file grows.
  RealInputFile(HANDLE handle, std::uint64_t size) : handle_(handle), size_(size) {}
  ~RealInputFile() override { CloseHandle(handle_); }
  RealInputFile(const RealInputFile&) = delete;
  RealInputFile& operator=(const RealInputFile&) = delete;

  std::uint64_t Size() const override { return size_; }

  // Loops until `count` bytes are in, the file ends or a read fails; the last two both just
  // shorten the result.
  std::string ReadAt(std::uint64_t offset, std::size_t count) override {
    std::string bytes(count, '\0');
    std::size_t have = 0;
    while (have < count) {
      // The OVERLAPPED carries the position, split into two 32-bit halves, so no separate seek is
      // needed: position 0x100000005 becomes Offset 5 and OffsetHigh 1.
      OVERLAPPED at{};
      const std::uint64_t position = offset + have;
      at.Offset = static_cast<DWORD>(position & 0xFFFFFFFFu);
      at.OffsetHigh = static_cast<DWORD>(position >> 32);
      DWORD got = 0;
      // ReadFile counts in 32 bits, so a request goes out in pieces of at most 1 MiB: 3,000,000
      // bytes take reads of 1,048,576, 1,048,576 and 902,848.
      const DWORD want = static_cast<DWORD>(std::min<std::size_t>(count - have, 1u << 20));
      if (!ReadFile(handle_, bytes.data() + have, want, &got, &at) || got == 0) break;
      have += got;
    }
    bytes.resize(have);
    return bytes;
  }

 private:
  HANDLE handle_;
  std::uint64_t size_;
};

class RealOutputFile : public OutputFile {
 public:
  explicit RealOutputFile(HANDLE handle) : handle_(handle) {}
  ~RealOutputFile() override {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  RealOutputFile(const RealOutputFile&) = delete;
  RealOutputFile& operator=(const RealOutputFile&) = delete;

  void Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      DWORD written = 0;
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
      // WriteFile may take less than the chunk, and the loop then goes on with the rest. A write
      // of zero bytes counts as a failure, since it would otherwise repeat forever.
      if (!WriteFile(handle_, bytes.data(), chunk, &written, nullptr) || written == 0)
        throw SystemError(ErrorText(GetLastError()));
      bytes.remove_prefix(written);
    }
  }

  void Close() override {
    HANDLE handle = handle_;
    // The member is cleared before the close, so that the destructor does not close the handle a
    // second time when this throws.
    handle_ = INVALID_HANDLE_VALUE;
    if (!CloseHandle(handle)) throw SystemError(ErrorText(GetLastError()));
  }

 private:
  HANDLE handle_;
};

class RealSystem : public MelodexSystem {
 public:
  // `argument` is UTF-8, as SystemArguments produces it. Malformed UTF-8 and characters outside
  // CP866 both give nothing.
  std::optional<std::string> ArgumentToOem(std::string_view argument) override {
    const auto wide = Wide(CP_UTF8, argument);
    if (!wide) return std::nullopt;
    return Narrow(kOem, *wide, true);
  }

  // A console gets the text as Unicode; a file or a pipe in the console's
  // output code page (the OEM one when there is no console).
  void WriteConsole(std::string_view cp866) override {
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    const std::wstring wide = Wide(kOem, cp866).value_or(std::wstring());
    DWORD mode = 0;
    // GetConsoleMode succeeds only on a console handle, which makes it the test for redirected
    // output.
    if (GetConsoleMode(output, &mode)) {
      DWORD written = 0;
      if (!WriteConsoleW(output, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr))
        throw SystemError(ErrorText(GetLastError()));
      return;
    }
    const UINT code_page = GetConsoleOutputCP() != 0 ? GetConsoleOutputCP() : GetOEMCP();
    // Not exact: a character the output code page lacks is shown as "?" instead of stopping the
    // tool. Code page 1251, for instance, has no "■".
    const std::string text = Narrow(code_page, wide, false).value_or(std::string());
    DWORD written = 0;
    if (!text.empty() &&
        (!WriteFile(output, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) || written != text.size()))
      throw SystemError(ErrorText(GetLastError()));
  }

  bool FileExists(const std::string& name) override {
    const std::wstring path = SystemName(name);
    return !path.empty() && KindOf(path, true) == Kind::kFile;
  }

  std::unique_ptr<InputFile> OpenInputFile(const std::string& name) override {
    const std::wstring path = SystemName(name);
    if (path.empty() || KindOf(path, true) != Kind::kFile) return nullptr;
    // Writers are tolerated through FILE_SHARE_WRITE, so a file that another program still has
    // open for writing can be read.
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(handle, &size)) {
      // No RealInputFile owns the handle yet, so it has to be closed by hand.
      CloseHandle(handle);
      return nullptr;
    }
    return std::make_unique<RealInputFile>(handle, static_cast<std::uint64_t>(size.QuadPart));
  }

  // Checks the name, opens it without truncating, checks what was opened, and only then empties
  // it. Old contents therefore survive a refusal at any earlier step.
  std::unique_ptr<OutputFile> CreateOutputFile(const std::string& name) override {
    const std::wstring path = SystemName(name);
    if (path.empty()) throw SystemError(std::strerror(EILSEQ));
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_DIRECTORY)))
      throw SystemError(std::strerror((attributes & FILE_ATTRIBUTE_DIRECTORY) ? EISDIR : EINVAL));
    // OPEN_ALWAYS keeps existing contents, where CREATE_ALWAYS would wipe them before the checks
    // below. FILE_FLAG_OPEN_REPARSE_POINT keeps a link that took the name after the attribute
    // check from being followed.
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) throw SystemError(ErrorText(GetLastError()));
    // Reserved names such as NUL can open successfully as devices; only a disk file goes further.
    if (GetFileType(handle) != FILE_TYPE_DISK) {
      CloseHandle(handle);
      throw SystemError(std::strerror(EINVAL));
    }
    // The file pointer of a fresh handle is at 0, so setting the end there empties the file.
    if (!SetEndOfFile(handle)) {
      // Saved first, because CloseHandle may overwrite the last error.
      const DWORD error = GetLastError();
      CloseHandle(handle);
      throw SystemError(ErrorText(error));
    }
    return std::make_unique<RealOutputFile>(handle);
  }

  // Compares volume serial number and file index instead of names, so different spellings, hard
  // links and symlinks to one file all match. A name that cannot be opened matches nothing, not
  // even itself.
  bool SameFile(const std::string& first, const std::string& second) override {
    const auto identity = [](const std::wstring& path, BY_HANDLE_FILE_INFORMATION& information) {
      HANDLE handle = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
      if (handle == INVALID_HANDLE_VALUE) return false;
      const bool got = GetFileInformationByHandle(handle, &information) != 0;
      CloseHandle(handle);
      return got;
    };
    BY_HANDLE_FILE_INFORMATION a, b;
    const std::wstring first_path = SystemName(first), second_path = SystemName(second);
    return !first_path.empty() && !second_path.empty() && identity(first_path, a) && identity(second_path, b) &&
           a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
  }

  bool RemoveRegularFile(const std::string& name) override {
    const std::wstring path = SystemName(name);
    if (path.empty()) return true;
    // Asked before KindOf, which answers kNone for a missing name and for a dangling link alike.
    // The missing name is success here; the link still has attributes of its own, passes this line
    // and is refused by the next.
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return true;
    if (KindOf(path, true) != Kind::kFile) return false;
    // On a symlink this deletes the link and leaves the target. The result is ignored, as the
    // interface promises.
    DeleteFileW(path.c_str());
    return true;
  }
};

}  // namespace

// Both parameters go unused, since the command line is read from the system. If it cannot be
// split, the list is empty, as if no arguments were given.
std::vector<std::string> SystemArguments(int, char**) {
  std::vector<std::string> arguments;
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!words) return arguments;
  // Starts at 1 to skip the program name. A word that fails to convert stays as an empty string,
  // so the arguments after it keep their positions.
  for (int i = 1; i < count; ++i) arguments.push_back(Narrow(CP_UTF8, words[i], false).value_or(std::string()));
  // CommandLineToArgvW returns the array and its strings as one block, released by this single
  // call.
  LocalFree(words);
  return arguments;
}

std::unique_ptr<MelodexSystem> MakeRealSystem() { return std::make_unique<RealSystem>(); }

}  // namespace arbolet::melodex
