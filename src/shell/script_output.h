#pragma once
// Where a script's output lines go: a list file, or the body of a message
// that a poster sends. The script runtime writes every output line here and,
// when the script cancels itself, tells the sink so it can note that.

#include <string_view>

namespace arbolet {

class ScriptOutput {
 public:
  virtual ~ScriptOutput() = default;
  // One line of output, CP866, without its line end.
  virtual void WriteLine(std::string_view line) = 0;
  // The script ended with its Cancel statement.
  virtual void Cancel() = 0;
};

}  // namespace arbolet
