// The program's place in a Win32 system. Its program directory is the one
// that holds the executable (GetModuleFileNameW), unless ARBOLET_HOME names
// another; its resource and help files lie there too. Console output goes
// to a console as Unicode (WriteConsoleW), and to a file or pipe in the
// console's output code page.

#include <cerrno>
#include <vector>

#include "platform/code_page.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/system_path.h"
#include "platform/win32_text.h"
#include "text/case_table.h"

namespace arbolet::platform {

namespace {

// Returns the executable's path in UTF-8 with forward slashes, or an empty string when the system
// call fails.
std::string ExecutablePath() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    // A result that fills the buffer means the path was cut off, so the buffer is doubled (260,
    // 520, 1040) until the length is smaller than its size.
    if (length < buffer.size()) {
      buffer.resize(length);
      break;
    }
    buffer.resize(buffer.size() * 2);
  }
  for (wchar_t& c : buffer)
    if (c == L'\\') c = L'/';
  return Utf8FromWide(buffer);
}

// A path without a directory part, including the empty one of a failed lookup, becomes "." and so
// resolves to the current directory.
std::string ExecutableDirectory() {
  const PathParts parts = SplitPath(ExecutablePath());
  return FullPath(Cp866Path(parts.Directory.empty() ? "." : parts.Directory));
}

// Tells an unset variable (nothing) from one that is set but empty (an empty string). The first
// call returns the size with the terminating null and the second the length without it: for "abc"
// 4 and then 3, so the resize drops the terminator.
std::optional<std::wstring> WideEnvironment(const std::wstring& name) {
  const DWORD length = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
  if (length == 0) return GetLastError() == ERROR_ENVVAR_NOT_FOUND ? std::nullopt : std::optional(std::wstring());
  std::wstring value(length, L'\0');
  const DWORD got = GetEnvironmentVariableW(name.c_str(), value.data(), length);
  value.resize(got);
  return value;
}

// Writes to a console as Unicode, and to a file or pipe as bytes in the console's output code
// page. Failures are not reported to the caller.
void WriteHandle(DWORD which, std::string_view cp866) {
  HANDLE handle = GetStdHandle(which);
  // A process without a console may have no standard handles; the text is then dropped.
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
  const std::wstring wide = WideFromCodePage(866, cp866).value_or(std::wstring());
  DWORD mode = 0;
  // GetConsoleMode succeeds only on a console handle, which makes it the test for redirection.
  if (GetConsoleMode(handle, &mode)) {
    DWORD written = 0;
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  // Without an attached console the output code page is 0, and the system's OEM code page takes
  // its place.
  const UINT code_page = GetConsoleOutputCP() != 0 ? GetConsoleOutputCP() : GetOEMCP();
  const std::string text = CodePageFromWide(code_page, wide, false).value_or(std::string());
  const char* data = text.data();
  std::size_t left = text.size();
  // WriteFile may take only part of the bytes, on a pipe for instance, so the rest is offered
  // again. A write that takes nothing ends the loop, which could otherwise run forever.
  while (left > 0) {
    DWORD written = 0;
    if (!WriteFile(handle, data, static_cast<DWORD>(left), &written, nullptr) || written == 0) return;
    data += written;
    left -= written;
  }
}

}  // namespace

// Nothing to record: the path is asked of the system each time, not taken from argv[0].
void SetExecutablePath(const char*) {}

// Only the variable is handed on as a clue. Without it the executable's directory is taken as it
// is, with no check that it holds the program's files.
ProgramPlace LocateProgramDirectory() {
  ProgramPlaceClues clues;
  clues.Variable = GetEnvironment("ARBOLET_HOME");
  if (clues.Variable && !clues.Variable->empty()) return ChooseProgramDirectory(clues);
  // A Windows program keeps its files beside its executable.
  return ProgramPlace{ExecutableDirectory(), ProgramHome::kExecutable};
}

std::string ProgramDirectory() { return LocateProgramDirectory().Directory; }

std::string ProgramName() {
  std::string name = Cp866Path(SplitPath(ExecutablePath()).Name);
  // The length must exceed 4, so a file named just ".exe" keeps its name. "Arbolet.EXE" has 11
  // characters and is cut to 7, "Arbolet".
  if (name.size() > 4 && SameText(std::string_view(name).substr(name.size() - 4), ".exe")) name.resize(name.size() - 4);
  return name.empty() ? "arbolet" : name;
}

std::string ProgramFilePath(std::string_view extension) {
  return ProgramDirectory() + kSeparator + ProgramName() + std::string(extension);
}

// ARBOLET_HOME has no influence here, so the files beside the executable are still found when the
// variable moves the program directory.
std::string InstalledDataDirectory() { return ExecutableDirectory(); }

std::optional<std::string> GetEnvironment(std::string_view name) {
  const auto wide_name = WideFromCodePage(866, name);
  if (!wide_name || name.empty()) return std::nullopt;
  const auto value = WideEnvironment(*wide_name);
  if (!value) return std::nullopt;
  return CodePageFromWide(866, *value, false);
}

// Both parameters are ignored in favour of the wide command line. Counting starts at 1 to leave
// out the program's own name, and a command line that cannot be split gives an empty list.
std::vector<std::string> ProgramArguments(int, char**) {
  std::vector<std::string> words;
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!arguments) return words;
  for (int i = 1; i < count; ++i) words.push_back(CodePageFromWide(866, arguments[i], false).value_or(std::string()));
  // The array and its strings are one allocation, freed only after the words have been converted.
  LocalFree(arguments);
  return words;
}

void WriteStandardOutput(std::string_view cp866) { WriteHandle(STD_OUTPUT_HANDLE, cp866); }
void WriteStandardError(std::string_view cp866) { WriteHandle(STD_ERROR_HANDLE, cp866); }

SystemVersion OperatingSystem() {
  SystemVersion version;
  version.Name = "Windows";
  // GetVersionExW reports what the manifest allows; the kernel tells the truth.
  using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);
  // ntdll is already loaded in every Win32 process, so the handle is only looked up and needs no
  // release.
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  const auto get_version =
      ntdll ? reinterpret_cast<RtlGetVersionFunction>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")))
            : nullptr;
  OSVERSIONINFOW information{};
  // The size field must be filled in before the call, as the system uses it to recognise the
  // structure. If the function is missing or fails, the version stays 0.0.
  information.dwOSVersionInfoSize = sizeof information;
  if (get_version && get_version(&information) == 0) {
    version.Major = static_cast<int>(information.dwMajorVersion);
    version.Minor = static_cast<int>(information.dwMinorVersion);
  }
  return version;
}

// Both handles must be consoles, so redirecting either stream gives false.
bool HasTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) &&
         GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode);
}

// Reads one unit at a time, so nothing after the line end is taken from the input. `any` separates
// an empty line, which returns an empty string, from the end of the input, which returns nothing.
// A last line without a line end is still returned.
std::optional<std::string> ReadStandardInputLine() {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  std::wstring line;
  if (GetConsoleMode(input, &mode)) {
    wchar_t c;
    DWORD got = 0;
    bool any = false;
    while (ReadConsoleW(input, &c, 1, &got, nullptr) && got == 1) {
      any = true;
      if (c == L'\n') break;
      line += c;
    }
    if (!any) return std::nullopt;
  } else {
    std::string bytes;
    char c;
    DWORD got = 0;
    bool any = false;
    while (ReadFile(input, &c, 1, &got, nullptr) && got == 1) {
      any = true;
      if (c == '\n') break;
      bytes += c;
    }
    if (!any) return std::nullopt;
    const UINT code_page = GetConsoleCP() != 0 ? GetConsoleCP() : GetOEMCP();
    // The bytes are converted only once the line is complete, so a multi-byte character is never
    // split.
    line = WideFromCodePage(code_page, bytes).value_or(std::wstring());
  }
  if (!line.empty() && line.back() == L'\r') line.pop_back();
  return CodePageFromWide(866, line, false).value_or(std::string());
}

std::string HostName() {
  wchar_t name[MAX_COMPUTERNAME_LENGTH + 1];
  // The size goes in as the buffer's capacity with the terminator and comes back as the name's
  // length without it.
  DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
  if (!GetComputerNameW(name, &size)) return {};
  return CodePageFromWide(866, std::wstring_view(name, size), false).value_or(std::string());
}

}  // namespace arbolet::platform
