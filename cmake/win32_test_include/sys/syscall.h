#pragma once
// The system call numbers that the tests of the failing-calls harness name.
// Windows has no seccomp: the harness there makes no call fail and reports
// that it could not (src/platform/failing_system_calls_win32.cpp), and the
// tests that need it are left out by name (cmake/win32_test_skips.txt).
// Only the tests of the Windows build see this header.
#define SYS_open 2
#define SYS_close 3
#define SYS_openat 257
#define SYS_unlink 87
#define SYS_unlinkat 263
#define SYS_rename 82
#define SYS_renameat 264
#define SYS_fsync 74
#define SYS_chmod 90
#define SYS_fchmod 91
