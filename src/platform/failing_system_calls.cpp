/*
 * Runs a test's code in a forked child whose chosen system calls fail with a given error. The
 * operations are turned into call numbers, the child installs a seccomp filter built from them,
 * and the parent reads the result from the exit status. A filter cannot be removed once installed,
 * so it must never be installed in the test process itself.
 */
#include "platform/failing_system_calls.h"

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <vector>

namespace arbolet::platform::testing {
namespace {

// Reserved exit code: a body that returns 99 is reported as -1 too.
constexpr int kFilterRefused = 99;

// The calls of each operation; the older forms exist only on some machines.
std::vector<long> CallsOf(FileOperation operation) {
  switch (operation) {
    case FileOperation::kOpening:
      return {
#ifdef SYS_open
          SYS_open,
#endif
          SYS_openat};
    case FileOperation::kClosing:
      return {SYS_close};
    case FileOperation::kDeleting:
      return {
#ifdef SYS_unlink
          SYS_unlink,
#endif
          SYS_unlinkat};
    case FileOperation::kRenaming:
      return {
#ifdef SYS_rename
          SYS_rename,
#endif
          SYS_renameat, SYS_renameat2};
    case FileOperation::kChangingMode:
      return {SYS_fchmod, SYS_fchmodat};
  }
  return {};
}

// For each call the filter holds a comparison and a return: a match falls through to the return, a
// mismatch jumps over it. Two calls give 1 + 2 * 2 + 1 = 6 instructions.
bool InstallFilter(const std::vector<long>& calls, int error) {
  std::vector<sock_filter> program;
  program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
  for (const long call : calls) {
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(call), 0, 1));
    program.push_back(BPF_STMT(BPF_RET | BPF_K,
                               SECCOMP_RET_ERRNO | (static_cast<unsigned>(error) & SECCOMP_RET_DATA)));
  }
  program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
  // Without this flag an unprivileged process may not install a filter, so it has to come first.
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

}  // namespace

int RunWithFailingCalls(std::initializer_list<FileOperation> operations, int error,
                        const std::function<int()>& body) {
  std::vector<long> calls;
  for (const FileOperation operation : operations) {
    const std::vector<long> more = CallsOf(operation);
    calls.insert(calls.end(), more.begin(), more.end());
  }
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (!InstallFilter(calls, error)) _exit(kFilterRefused);
    // _exit skips the exit handlers and stdio buffers inherited from the parent, which would
    // otherwise run or be written twice. Only the low 8 bits of the result survive.
    _exit(body());
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  const int code = WEXITSTATUS(status);
  return code == kFilterRefused ? -1 : code;
}

}  // namespace arbolet::platform::testing
