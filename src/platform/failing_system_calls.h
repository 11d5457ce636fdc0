#pragma once
// Test support: runs a piece of code in a child process in which chosen
// system calls fail with a chosen error (through a seccomp filter), so that
// the tests can reach the failures that a healthy disk never shows: a
// close that reports a lost write, a chmod refused by a file system.

#include <functional>
#include <initializer_list>

namespace arbolet::platform::testing {

// What a test can make fail, named by what the code does rather than by the
// system's call numbers: each stands for every call that does it (opening is
// open and openat, and so on).
enum class FileOperation { kOpening, kClosing, kDeleting, kRenaming, kChangingMode };

// Forks; the child makes every call of `operations` fail with `error`, runs
// `body` and exits with its result. Returns the child's exit code, or -1 when
// the filter could not be installed or the child died otherwise (a test then
// fails on the code it expected).
int RunWithFailingCalls(std::initializer_list<FileOperation> operations, int error,
                        const std::function<int()>& body);

}  // namespace arbolet::platform::testing
