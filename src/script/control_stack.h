#pragma once
// The control stack of a running script: one entry per open block (an area
// or file loop, an If or its Else, a While) with the line that opened it, at
// most 21 deep. Pushing a 22nd entry raises Error with catalogue text 1037.

#include <array>
#include <cstddef>

#include "script/statement.h"

namespace arbolet {

struct ControlEntry {
  StatementKind Kind = StatementKind::If;  // AreaLoop, FileLoop, If, Else or While
  std::size_t Line = 0;                    // index of the line that opened the block
};

class ControlStack {
 public:
  static constexpr std::size_t kCapacity = 21;

  void Push(StatementKind kind, std::size_t line);
  // The caller makes sure the stack is not empty.
  ControlEntry Pop() { return entries_[--size_]; }
  const ControlEntry& Top() const { return entries_[size_ - 1]; }

  bool Empty() const { return size_ == 0; }
  std::size_t Size() const { return size_; }
  // True when an entry of that kind is anywhere on the stack.
  bool Holds(StatementKind kind) const;

 private:
  std::array<ControlEntry, kCapacity> entries_{};
  std::size_t size_ = 0;
};

}  // namespace arbolet
