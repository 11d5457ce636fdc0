#pragma once
// The short size text of file lists and the browser: at most four digits and
// a unit, "1023B", "1.50K", " 640K", "12.3M".

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace arbolet {

// The text held in place: list scripts ask for one per file.
struct SizeTextBuffer {
  char Bytes[64];
  std::size_t Length = 0;
  std::string_view View() const { return {Bytes, Length}; }
};

// Width 4, right-aligned, one of B, K, M or G; fractions use the decimal
// separator of the process's locale and are rounded as printf rounds them;
// whole units are truncated. Any double is taken, as scripts compute sizes.
SizeTextBuffer SizeTextOf(double bytes);
std::string SizeText(std::uint64_t bytes);

}  // namespace arbolet
