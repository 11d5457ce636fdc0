// Processes on Win32: CreateProcessW with a command line built by the
// quoting rules that the C runtime's parser (and CommandLineToArgvW) undo,
// so each argument reaches the child as one, whatever blanks, quotes or
// backslashes it holds. Only the three standard handles are inherited.

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

#include "platform/code_page.h"
#include "platform/process.h"
#include "platform/win32_text.h"

namespace arbolet::platform {

namespace {

// One argument as the command line carries it: bare when it has no blank,
// tab or quote; else in quotes, with backslashes doubled before a quote
// (and before the closing one) and each quote escaped.
void AppendQuoted(std::wstring& line, const std::wstring& argument) {
  // An empty argument takes the quoted way too: as "" it reaches the child, while bare it would
  // vanish between two blanks.
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += argument;
    return;
  }
  line += L'"';
  // Backslashes are held back until the next character shows what they mean, since the parser
  // treats them specially only before a quote.
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // The argument a\"b, with one backslash, gets 1 * 2 + 1 = 3 of them before the quote: two
    // stand for the backslash, the third escapes the quote.
    if (c == L'"') {
      line.append(backslashes * 2 + 1, L'\\');
    } else {
      line.append(backslashes, L'\\');
    }
    backslashes = 0;
    line += c;
  }
  // The closing quote follows, so trailing backslashes are doubled: "my dir\" would otherwise
  // escape it and run on into the next argument.
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

Handle NullDevice(DWORD access) {
  // TRUE makes the handle inheritable, which it must be to stand in the handle list given to
  // CreateProcessW.
  SECURITY_ATTRIBUTES security{sizeof security, nullptr, TRUE};
  return Handle(CreateFileW(L"NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE, &security, OPEN_EXISTING, 0, nullptr));
}

// The standard handle to hand on, made inheritable; a duplicate is made
// when the process's own cannot be marked.
HANDLE Inheritable(HANDLE handle, Handle& keeper) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return nullptr;
  HANDLE duplicate = nullptr;
  // The copy is inheritable while the process's own handle keeps its setting. The keeper owns the
  // copy, so the returned handle is good only as long as the keeper lives.
  if (!DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &duplicate, 0, TRUE, DUPLICATE_SAME_ACCESS))
    return nullptr;
  keeper = Handle(duplicate);
  return duplicate;
}

}  // namespace

int StartAndWait(std::string_view program, const std::vector<std::string>& arguments, ChildOutput output) {
  const auto wide_program = WideFromCodePage(866, program);
  if (!wide_program || program.empty() || program.find('\0') != std::string_view::npos) return -EILSEQ;
  // Only the program's path has its slashes turned; arguments go unchanged, as a slash there may
  // begin an option.
  std::wstring application = *wide_program;
  for (wchar_t& c : application)
    if (c == L'/') c = L'\\';
  std::wstring line;
  AppendQuoted(line, application);
  for (const std::string& argument : arguments) {
    const auto wide = WideFromCodePage(866, argument);
    if (!wide) return -EILSEQ;
    line += L' ';
    AppendQuoted(line, *wide);
  }

  // These own the handles passed on and live until the function returns, so the raw values in the
  // arrays below stay valid through the start.
  Handle input_keeper, output_keeper, error_keeper, null_output;
  HANDLE handles[3];
  handles[0] = Inheritable(GetStdHandle(STD_INPUT_HANDLE), input_keeper);
  if (output == ChildOutput::kDiscarded) {
    null_output = NullDevice(GENERIC_WRITE);
    handles[1] = handles[2] = null_output.Get();
  } else {
    handles[1] = Inheritable(GetStdHandle(STD_OUTPUT_HANDLE), output_keeper);
    handles[2] = Inheritable(GetStdHandle(STD_ERROR_HANDLE), error_keeper);
  }
  HANDLE list[3];
  DWORD listed = 0;
  for (HANDLE handle : handles) {
    bool seen = handle == nullptr || handle == INVALID_HANDLE_VALUE;
    // A handle is listed once, as a repeated one can make CreateProcessW fail. With discarded
    // output the two output entries are the same handle, so at most two are listed.
    for (DWORD i = 0; i < listed && !seen; ++i) seen = list[i] == handle;
    if (!seen) list[listed++] = handle;
  }

  SIZE_T size = 0;
  // This first call is meant to fail: it only reports the size of the space that the second call
  // fills.
  InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::string attribute_space(size, '\0');
  auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attribute_space.data());
  const bool restricted = InitializeProcThreadAttributeList(attributes, 1, 0, &size) &&
                          (listed == 0 || UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                                                    list, listed * sizeof(HANDLE), nullptr, nullptr));

  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = handles[0];
  startup.StartupInfo.hStdOutput = handles[1];
  startup.StartupInfo.hStdError = handles[2];
  if (output == ChildOutput::kDiscarded) {
    startup.StartupInfo.dwFlags |= STARTF_USESHOWWINDOW;
    // A console window that the child opens starts minimised and does not take the focus.
    startup.StartupInfo.wShowWindow = SW_SHOWMINNOACTIVE;
  }
  DWORD flags = 0;
  if (restricted) {
    startup.lpAttributeList = attributes;
    flags |= EXTENDED_STARTUPINFO_PRESENT;
  }
  PROCESS_INFORMATION process{};
  // The line is passed as writable data because CreateProcessW may change it in place. Inheritance
  // is switched on only when there is a handle to hand over.
  const BOOL started = CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, listed > 0 ? TRUE : FALSE,
                                      flags, nullptr, nullptr, &startup.StartupInfo, &process);
  // Read at once, before the clean-up call below can overwrite it.
  const DWORD error = GetLastError();
  if (restricted) DeleteProcThreadAttributeList(attributes);
  if (!started) {
    const int code = ErrnoFromWin32(error);
    // Start failures are negative and exit codes are not, which is how a caller tells them apart.
    return -(code == EIO ? ENOEXEC : code);
  }
  CloseHandle(process.hThread);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exit_code = 0;
  // The mask below clears the top bit: 0xC0000005 comes back as 0x40000005, that is 1073741829.
  GetExitCodeProcess(process.hProcess, &exit_code);
  CloseHandle(process.hProcess);
  // An exit code is never negative here: the great NTSTATUS codes of a
  // crashed program (0xC0000005) stay positive.
  return static_cast<int>(exit_code & 0x7FFFFFFF);
}

std::vector<std::string> ProgramFileNames(std::string_view name) {
  std::vector<std::string> names{std::string(name)};
  // Only the last component decides, so a dot in a directory name does not count:
  // "tools.d\melodex" also gives "tools.d\melodex.exe". A name ending in a separator has no file
  // part and gets no second form.
  const std::size_t part = name.find_last_of("/\\:");
  const std::string_view file = part == std::string_view::npos ? name : name.substr(part + 1);
  if (!file.empty() && file.find('.') == std::string_view::npos) names.push_back(std::string(name) + ".exe");
  return names;
}

// The colon counts as well, so "C:melodex" is taken as naming one particular file.
bool HasDirectoryPart(std::string_view name) { return name.find_first_of("/\\:") != std::string_view::npos; }

char SearchPathSeparator() { return ';'; }

int CurrentProcessId() { return static_cast<int>(GetCurrentProcessId()); }

bool ProcessRuns(int pid) {
  if (pid <= 0) return false;
  Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, static_cast<DWORD>(pid)));
  // Being denied access shows that the process exists, so it counts as running.
  if (!process.Valid()) return GetLastError() == ERROR_ACCESS_DENIED;
  // A process object can outlive its process while someone holds a handle to it, so opening it
  // proves nothing. It is signalled at the end of the process; a wait of zero that times out means
  // it still runs.
  return WaitForSingleObject(process.Get(), 0) == WAIT_TIMEOUT;
}

std::optional<std::uint64_t> ProcessStartTime(int pid) {
  if (pid <= 0) return std::nullopt;
  Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, static_cast<DWORD>(pid)));
  if (!process.Valid() || WaitForSingleObject(process.Get(), 0) != WAIT_TIMEOUT) return std::nullopt;
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(process.Get(), &created, &exited, &kernel, &user)) return std::nullopt;
  // Joins the two halves into one count of 100-nanosecond steps: high 1 and low 2 give 4294967298.
  // The unit differs from the POSIX one, so values are for comparing on one system.
  return (static_cast<std::uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

}  // namespace arbolet::platform
