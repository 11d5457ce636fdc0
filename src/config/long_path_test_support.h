#pragma once
// Paths of a chosen length for the tests of the configuration files: the
// values near the 255-character limit of a text.

#include <string>

#include "platform/file_system.h"
#include "shell/test_support.h"

namespace arbolet::testing_support {

// `prefix` continued with "/" and components of "d" until it is `length`
// characters long (at least 2 more than `prefix`).
inline std::string PathOfLength(std::string prefix, std::size_t length) {
  while (prefix.size() < length) {
    const std::size_t left = length - prefix.size();
    prefix += "/" + std::string(left > 52 ? 50 : left - 1, 'd');
  }
  return prefix;
}

// A directory under `dir` whose path is `length` characters long, created.
inline std::string LongDirectory(const TempDir& dir, std::size_t length) {
  const std::string path = PathOfLength(dir.Path(), length);
  platform::CreateDirectories(path);
  return path;
}

}  // namespace arbolet::testing_support
