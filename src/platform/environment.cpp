#include "platform/environment.h"

#include <limits.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/code_page.h"
#include "platform/file_system.h"
#include "platform/system_path.h"
#include "text/case_table.h"

namespace arbolet::platform {
namespace {

// argv[0] as main received it; argv outlives every use.
const char* g_argv0 = nullptr;

// The executable's path in the system's set: the kernel's answer, else
// argv[0] (as given when it names a directory, else found on PATH).
std::string ExecutablePath() {
  char buffer[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length > 0) return std::string(buffer, static_cast<std::size_t>(length));
  const std::string argv0 = g_argv0 ? g_argv0 : "";
  if (argv0.empty() || argv0.find('/') != std::string::npos) return argv0;
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "";
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    std::string directory(rest.substr(0, colon));
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    const std::string candidate = JoinSystemPath(directory.empty() ? "." : directory, argv0);
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return argv0;
}

std::string ExecutableDirectory() {
  const PathParts parts = SplitPath(ExecutablePath());
  return FullPath(Cp866Path(parts.Directory.empty() ? "." : parts.Directory));
}

// HOME, else the home directory of the user's entry in the password
// database (a service started without HOME); nothing when there is neither,
// or when the name has no CP866 form.
std::optional<std::string> UserHomeDirectory() {
  if (const char* home = std::getenv("HOME"); home && *home) return FromSystem(home);
  std::vector<char> buffer(16384);
  passwd entry;
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir ||
      !*found->pw_dir)
    return std::nullopt;
  return FromSystem(found->pw_dir);
}

void WriteDescriptor(int descriptor, std::string_view cp866) {
  const std::string text = ToSystem(cp866);
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t written = write(descriptor, data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // nowhere else to say that the console is gone
    data += written;
    left -= static_cast<std::size_t>(written);
  }
}

}  // namespace

void SetExecutablePath(const char* argv0) { g_argv0 = argv0; }

ProgramPlace LocateProgramDirectory() {
  ProgramPlaceClues clues;
  clues.Variable = GetEnvironment("ARBOLET_HOME");
  if (!clues.Variable || clues.Variable->empty()) {
    // The rest is only looked at when the variable does not decide.
    clues.ExecutableDirectory = ExecutableDirectory();
    clues.Name = ProgramName();
    clues.UserHome = UserHomeDirectory();
  }
  return ChooseProgramDirectory(clues);
}

std::string ProgramDirectory() { return LocateProgramDirectory().Directory; }

std::string ProgramName() {
  std::string name = Cp866Path(SplitPath(ExecutablePath()).Name);
  // Names carry no extension here; one that ends in ".exe" came from a
  // configuration written for Win32.
  if (name.size() > 4 && SameText(std::string_view(name).substr(name.size() - 4), ".exe"))
    name.resize(name.size() - 4);
  return name.empty() ? "arbolet" : name;
}

std::string ProgramFilePath(std::string_view extension) {
  return ProgramDirectory() + kSeparator + ProgramName() + std::string(extension);
}

std::string InstalledDataDirectory() {
  const std::string beside =
      FullPath(ExecutableDirectory() + kSeparator + FromSystemLossy(ARBOLET_DATA_DIR_FROM_BIN));
  if (DirectoryExists(beside)) return beside;
  return FromSystemLossy(ARBOLET_DATA_DIR);
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) words.push_back(FromSystemLossy(argv[i]));
  return words;
}

std::optional<std::string> GetEnvironment(std::string_view name) {
  const auto system_name = ToSystemExact(name);
  if (!system_name) return std::nullopt;
  const char* value = std::getenv(system_name->c_str());
  if (!value) return std::nullopt;
  if (auto cp866 = FromSystem(value)) return cp866;
  return FromSystemLossy(value);
}

void WriteStandardOutput(std::string_view cp866) { WriteDescriptor(STDOUT_FILENO, cp866); }
void WriteStandardError(std::string_view cp866) { WriteDescriptor(STDERR_FILENO, cp866); }

SystemVersion OperatingSystem() {
  SystemVersion version;
  struct utsname names;
  if (uname(&names) != 0) {
    version.Name = "POSIX";
    return version;
  }
  version.Name = FromSystemLossy(names.sysname);
  const char* release = names.release;
  char* end = nullptr;
  version.Major = static_cast<int>(std::strtol(release, &end, 10));
  if (end && *end == '.') version.Minor = static_cast<int>(std::strtol(end + 1, nullptr, 10));
  return version;
}

bool HasTerminal() {
  const char* term = std::getenv("TERM");
  return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) && term && *term;
}

std::optional<std::string> ReadStandardInputLine() {
  std::string line;
  char byte;
  while (true) {
    const ssize_t got = read(STDIN_FILENO, &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      if (line.empty()) return std::nullopt;
      break;
    }
    if (byte == '\n') break;
    line += byte;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return FromSystemLossy(line);
}

std::string HostName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return FromSystemLossy(name);
}

}  // namespace arbolet::platform
