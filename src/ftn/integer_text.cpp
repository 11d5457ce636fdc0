/*
 * Reads a run of decimal digits with an upper limit; everything else ends in the same conversion
 * error.
 */
#include "ftn/integer_text.h"

#include <string>

#include "text/error.h"

namespace arbolet {

std::uint32_t ParseUnsigned(std::string_view text, std::uint32_t maximum) {
  const auto fail = [&]() -> std::uint32_t {
    throw ConvertError("'" + std::string(text) + "' is not a valid integer value");
  };
  if (text.empty()) return fail();
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return fail();
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    // Checked after each digit, so the 64-bit sum cannot overflow however long the text.
    if (value > maximum) return fail();
  }
  return static_cast<std::uint32_t>(value);
}

}  // namespace arbolet
