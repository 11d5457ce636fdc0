#pragma once
// Little-endian words into byte strings, for the headers we write.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace arbolet {

inline void AppendWord(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

// Into a zero-filled header: a word at its offset.
inline void PutWord(std::string& header, std::size_t offset, std::uint16_t value) {
  header[offset] = static_cast<char>(value & 0xFF);
  header[offset + 1] = static_cast<char>(value >> 8);
}

// Into a zero-filled header: the first bytes of a text up to the field's width.
inline void PutField(std::string& header, std::size_t offset, std::size_t width, std::string_view text) {
  header.replace(offset, std::min(width, text.size()), text.substr(0, width));
}

}  // namespace arbolet
