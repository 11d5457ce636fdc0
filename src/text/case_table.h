#pragma once
// The CP866 case table: the one definition of upper case that keywords, area
// names, tags and file names are compared by. Latin a-z, Cyrillic а-п, р-я
// and ё map to their capitals; every other byte maps to itself (so ў and Ў
// stay apart).

#include <array>
#include <string>
#include <string_view>

namespace arbolet {

inline constexpr std::array<unsigned char, 256> kUpperCase = [] {
  std::array<unsigned char, 256> table{};
  for (unsigned c = 0; c < 256; ++c) table[c] = static_cast<unsigned char>(c);
  for (unsigned c = 'a'; c <= 'z'; ++c) table[c] = static_cast<unsigned char>(c - 'a' + 'A');
  for (unsigned c = 0xA0; c <= 0xAF; ++c) table[c] = static_cast<unsigned char>(c - 0x20);
  for (unsigned c = 0xE0; c <= 0xEF; ++c) table[c] = static_cast<unsigned char>(c - 0x50);
  table[0xF1] = 0xF0;
  return table;
}();

constexpr char UpperChar(char c) {
  return static_cast<char>(kUpperCase[static_cast<unsigned char>(c)]);
}

std::string ToUpper(std::string_view text);
bool SameText(std::string_view a, std::string_view b);
// Byte order of the case-folded texts; a prefix sorts first. Returns <0, 0, >0.
int CompareNoCase(std::string_view a, std::string_view b);

}  // namespace arbolet
