#pragma once
// For the tests of operations that raise Error: the text of what an action
// raised, so that a table of cases can hold the expected texts.

#include <functional>
#include <string>

#include "text/error.h"

namespace arbolet::testing_support {

// The text of the Error that `action` raises, or "no error" when it raises
// none. Other exceptions pass.
inline std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Error& error) {
    return error.Text();
  }
  return "no error";
}

}  // namespace arbolet::testing_support
