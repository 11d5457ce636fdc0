#pragma once
// The few POSIX calls with which the tests arrange their world (the
// environment, a directory) and that the Windows C runtime names otherwise.
// Force-included into the tests of the Windows build only; the program's
// own code takes every system service from src/platform.
#include <direct.h>
#include <stdlib.h>

inline int setenv(const char* name, const char* value, int overwrite) {
  if (!overwrite && getenv(name)) return 0;
  return _putenv_s(name, value);
}
inline int unsetenv(const char* name) { return _putenv_s(name, ""); }
inline int mkdir(const char* path, int) { return _mkdir(path); }
// A symbolic link to a file, as far as the system grants one unprivileged
// (declared here: <windows.h> would bring its macros into every test).
extern "C" __declspec(dllimport) unsigned char __stdcall CreateSymbolicLinkA(const char* link, const char* target,
                                                                             unsigned long flags);
inline int symlink(const char* target, const char* link) {
  constexpr unsigned long kAllowUnprivilegedCreate = 0x2;
  return CreateSymbolicLinkA(link, target, kAllowUnprivilegedCreate) ? 0 : -1;
}
