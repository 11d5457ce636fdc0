#pragma once
// A text of at most 255 bytes held in place, the way script values hold
// strings: copying one never touches the heap, so an expression can be
// evaluated token by token without allocating. Whatever would make a text
// longer than 255 bytes is cut at 255.

#include <cstddef>
#include <cstring>
#include <string_view>

namespace arbolet {

class ShortText {
 public:
  static constexpr std::size_t kCapacity = 255;

  ShortText() = default;
  explicit ShortText(std::string_view text) { Assign(text); }
  ShortText(const ShortText& other) { CopyFrom(other); }
  ShortText& operator=(const ShortText& other) {
    if (this != &other) CopyFrom(other);
    return *this;
  }

  void Assign(std::string_view text) {
    length_ = static_cast<unsigned char>(text.size() < kCapacity ? text.size() : kCapacity);
    // An empty view may have no data pointer at all.
    if (length_ > 0) std::memmove(bytes_, text.data(), length_);
  }
  // Appends as much of `text` as still fits.
  void Append(std::string_view text) {
    const std::size_t room = kCapacity - length_;
    const std::size_t count = text.size() < room ? text.size() : room;
    if (count > 0) std::memmove(bytes_ + length_, text.data(), count);
    length_ = static_cast<unsigned char>(length_ + count);
  }
  void Append(char c) {
    if (length_ < kCapacity) bytes_[length_++] = c;
  }
  // Appends `count` copies of `c`, as many as still fit.
  void AppendCopies(char c, std::size_t count) {
    const std::size_t room = kCapacity - length_;
    if (count > room) count = room;
    std::memset(bytes_ + length_, c, count);
    length_ = static_cast<unsigned char>(length_ + count);
  }
  void Clear() { length_ = 0; }

  std::string_view View() const { return std::string_view(bytes_, length_); }
  std::size_t Size() const { return length_; }
  bool Empty() const { return length_ == 0; }

 private:
  // Values are copied all the time while expressions are evaluated, and
  // most texts are short: those go as one block of fixed size, which the
  // compiler copies in place of a call.
  static constexpr std::size_t kShortBlock = 32;
  void CopyFrom(const ShortText& other) {
    length_ = other.length_;
    if (length_ < kShortBlock) [[likely]] {
      std::memcpy(bytes_, other.bytes_, kShortBlock);
    } else {
      CopyLong(other);
    }
  }
  // Out of line, so that the short copy stays small enough to be inlined.
  [[gnu::noinline]] void CopyLong(const ShortText& other) { std::memcpy(bytes_, other.bytes_, length_); }

  unsigned char length_ = 0;
  char bytes_[kCapacity];
};

}  // namespace arbolet
