/*
 * Adds open blocks to a fixed array and searches those still open for a kind.
 */
#include "script/control_stack.h"

#include "shell/catalogue.h"
#include "text/error.h"

namespace arbolet {

void ControlStack::Push(StatementKind kind, std::size_t line) {
  // Tested before the write, so a refused push leaves the stack unchanged.
  if (size_ == kCapacity) throw Error(GetText(1037));
  entries_[size_++] = ControlEntry{kind, line};
}

bool ControlStack::Holds(StatementKind kind) const {
  // Stops at size_, because popped entries still lie in the array above it.
  for (std::size_t i = 0; i < size_; ++i)
    if (entries_[i].Kind == kind) return true;
  return false;
}

}  // namespace arbolet
