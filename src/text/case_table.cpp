/*
 * Folds and compares CP866 texts byte by byte through kUpperCase, independent of the locale.
 */
#include "text/case_table.h"

namespace arbolet {

std::string ToUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpperChar(c);
  return upper;
}

bool SameText(std::string_view a, std::string_view b) {
  // Folding maps one byte to one byte, so texts of different length can never be equal.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpperChar(a[i]) != UpperChar(b[i])) return false;
  return true;
}

int CompareNoCase(std::string_view a, std::string_view b) {
  const std::size_t common = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < common; ++i) {
    // Compared unsigned, so that Cyrillic bytes from 0x80 up sort after Latin even where char is
    // signed.
    const unsigned char x = kUpperCase[static_cast<unsigned char>(a[i])];
    const unsigned char y = kUpperCase[static_cast<unsigned char>(b[i])];
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace arbolet
