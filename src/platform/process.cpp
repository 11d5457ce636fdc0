#include "platform/process.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/code_page.h"
#include "text/case_table.h"

extern char** environ;

namespace arbolet::platform {
namespace {

// posix_spawn attributes and file actions are C objects that must be
// destroyed on every path; these holders do it.
class SpawnAttributes {
 public:
  SpawnAttributes() { ok_ = posix_spawnattr_init(&value_) == 0; }
  ~SpawnAttributes() {
    if (ok_) posix_spawnattr_destroy(&value_);
  }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  bool Ok() const { return ok_; }
  posix_spawnattr_t* Get() { return &value_; }

 private:
  posix_spawnattr_t value_;
  bool ok_ = false;
};

class SpawnFileActions {
 public:
  SpawnFileActions() { ok_ = posix_spawn_file_actions_init(&value_) == 0; }
  ~SpawnFileActions() {
    if (ok_) posix_spawn_file_actions_destroy(&value_);
  }
  SpawnFileActions(const SpawnFileActions&) = delete;
  SpawnFileActions& operator=(const SpawnFileActions&) = delete;
  bool Ok() const { return ok_; }
  posix_spawn_file_actions_t* Get() { return &value_; }

 private:
  posix_spawn_file_actions_t value_;
  bool ok_ = false;
};

// The child starts with every signal at its default action and none blocked:
// whatever the text screen ignores or blocks (SIGPIPE, SIGINT, SIGWINCH) is
// not the archiver's business.
int PrepareAttributes(SpawnAttributes& attributes) {
  if (!attributes.Ok()) return ENOMEM;
  sigset_t all;
  sigset_t none;
  sigfillset(&all);
  sigemptyset(&none);
  if (int error = posix_spawnattr_setsigdefault(attributes.Get(), &all)) return error;
  if (int error = posix_spawnattr_setsigmask(attributes.Get(), &none)) return error;
  return posix_spawnattr_setflags(attributes.Get(), POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
}

// Only the three standard descriptors reach the child, as a Win32 process
// started without inherited handles gets nothing else of ours.
int PrepareFileActions(SpawnFileActions& actions, ChildOutput output) {
  if (!actions.Ok()) return ENOMEM;
  if (output == ChildOutput::kDiscarded) {
    if (int error = posix_spawn_file_actions_addopen(actions.Get(), STDOUT_FILENO, "/dev/null",
                                                     O_WRONLY, 0))
      return error;
    if (int error = posix_spawn_file_actions_adddup2(actions.Get(), STDOUT_FILENO, STDERR_FILENO))
      return error;
  }
  return posix_spawn_file_actions_addclosefrom_np(actions.Get(), STDERR_FILENO + 1);
}

int WaitForEnd(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -errno;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 128;
}

}  // namespace

int StartAndWait(std::string_view program, const std::vector<std::string>& arguments,
                 ChildOutput output) {
  std::vector<std::string> system_texts;
  system_texts.reserve(arguments.size() + 1);
  const auto convert = [&](std::string_view text) {
    std::optional<std::string> converted = ToSystemExact(text);
    if (converted) system_texts.push_back(std::move(*converted));
    return converted.has_value();
  };
  if (!convert(program)) return -EILSEQ;
  for (const std::string& argument : arguments)
    if (!convert(argument)) return -EILSEQ;
  std::vector<char*> argv;
  argv.reserve(system_texts.size() + 1);
  for (std::string& text : system_texts) argv.push_back(text.data());
  argv.push_back(nullptr);

  SpawnAttributes attributes;
  if (int error = PrepareAttributes(attributes)) return -error;
  SpawnFileActions actions;
  if (int error = PrepareFileActions(actions, output)) return -error;

  pid_t child = 0;
  // glibc reports a failed exec through the result, so a program that cannot
  // run gives its errno here rather than an exit code of 127.
  if (int error = posix_spawn(&child, argv[0], actions.Get(), attributes.Get(), argv.data(), environ))
    return -error;
  return WaitForEnd(child);
}

std::vector<std::string> ProgramFileNames(std::string_view name) {
  std::vector<std::string> names{std::string(name)};
  constexpr std::string_view kWindowsExtension = ".exe";
  if (name.size() > kWindowsExtension.size() &&
      SameText(name.substr(name.size() - kWindowsExtension.size()), kWindowsExtension))
    names.emplace_back(name.substr(0, name.size() - kWindowsExtension.size()));
  return names;
}

bool HasDirectoryPart(std::string_view name) { return name.find('/') != std::string_view::npos; }

char SearchPathSeparator() { return ':'; }

int CurrentProcessId() { return static_cast<int>(getpid()); }

bool ProcessRuns(int pid) { return pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

std::optional<std::uint64_t> ProcessStartTime(int pid) {
  if (pid <= 0) return std::nullopt;
  const int descriptor = open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return std::nullopt;
  char buffer[1024];
  const ssize_t got = read(descriptor, buffer, sizeof buffer - 1);
  close(descriptor);
  if (got <= 0) return std::nullopt;
  const std::string_view stat(buffer, static_cast<std::size_t>(got));
  // "pid (name) state ...": the name may hold blanks and parentheses; the
  // start time is the 20th field after it.
  std::size_t at = stat.rfind(')');
  if (at == std::string_view::npos) return std::nullopt;
  for (int field = 0; field < 20; ++field) {
    at = stat.find(' ', at + 1);
    if (at == std::string_view::npos) return std::nullopt;
  }
  std::uint64_t start = 0;
  std::size_t digit = at + 1;
  for (; digit < stat.size() && stat[digit] >= '0' && stat[digit] <= '9'; ++digit)
    start = start * 10 + static_cast<std::uint64_t>(stat[digit] - '0');
  if (digit == at + 1) return std::nullopt;
  return start;
}

}  // namespace arbolet::platform
