#pragma once
// The short size text of file lists and the browser: at most four digits and
// a unit, "1023B", "1.50K", " 640K", "12.3M".

#include <cstdint>
#include <string>

namespace arbolet {

// Width 4, right-aligned, one of B, K, M or G; fractions use the decimal
// separator of the process's locale.
std::string SizeText(std::uint64_t bytes);

}  // namespace arbolet
