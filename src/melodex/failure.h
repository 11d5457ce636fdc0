#pragma once
// The two ways a run of the tool goes wrong. A Failure ends the run with its
// text after "> " and exit code 1; a SystemError carries the operating
// system's own text for a file or console operation that did not succeed,
// and the caller decides which Failure it becomes.

#include <stdexcept>
#include <string>

namespace arbolet::melodex {

// A failure of the run; `Text` is CP866, shown to the user as it stands.
class Failure : public std::runtime_error {
 public:
  explicit Failure(std::string text) : std::runtime_error(text), Text(std::move(text)) {}
  std::string Text;
};

// A refused system call; `Text` is the system's error text in CP866.
class SystemError : public std::runtime_error {
 public:
  explicit SystemError(std::string text) : std::runtime_error(text), Text(std::move(text)) {}
  std::string Text;
};

}  // namespace arbolet::melodex
