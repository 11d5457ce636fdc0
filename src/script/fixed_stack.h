#pragma once
// A stack of fixed capacity held in place, for the translator's operand and
// operator stacks: pushing onto a full stack and taking from an empty one
// raise Error with the texts the stack was made with, so a deep expression
// fails with a message instead of growing without bound.

#include <cstddef>
#include <string>
#include <string_view>

#include "text/error.h"

namespace arbolet {

template <typename T, std::size_t Capacity>
class FixedStack {
 public:
  FixedStack(std::string_view overflow_text, std::string_view underflow_text)
      : overflow_text_(overflow_text), underflow_text_(underflow_text) {}

  void Push(const T& item) {
    if (size_ == Capacity) Overflow();
    items_[size_++] = item;
  }
  // A new top item for the caller to fill in place.
  T& PushSlot() {
    if (size_ == Capacity) Overflow();
    return items_[size_++];
  }
  T Pop() {
    if (size_ == 0) Underflow();
    return items_[--size_];
  }
  // The top item; raises the underflow error when the stack is empty.
  T& Top() {
    if (size_ == 0) Underflow();
    return items_[size_ - 1];
  }
  // The item `depth` places below the top (0 is the top); raises the
  // underflow error when the stack holds no such item.
  T& FromTop(std::size_t depth) {
    if (depth >= size_) Underflow();
    return items_[size_ - 1 - depth];
  }
  // Removes the top `count` items, which the caller knows are there.
  void Drop(std::size_t count) { size_ -= count; }
  // Item `index` counted from the bottom (0); the caller stays below Size().
  T& At(std::size_t index) { return items_[index]; }

  bool Empty() const { return size_ == 0; }
  std::size_t Size() const { return size_; }
  void Clear() { size_ = 0; }

 private:
  // Out of line, so that the accessors stay small enough to be inlined.
  [[noreturn, gnu::noinline, gnu::cold]] void Overflow() const { throw Error(std::string(overflow_text_)); }
  [[noreturn, gnu::noinline, gnu::cold]] void Underflow() const { throw Error(std::string(underflow_text_)); }

  T items_[Capacity];
  std::size_t size_ = 0;
  std::string_view overflow_text_;
  std::string_view underflow_text_;
};

}  // namespace arbolet
