/*
 * Converts between CP866 bytes and what a terminal can show or a keyboard can send. Printable
 * ASCII passes through unchanged, codes below 0x20 index the two tables here, and the upper half
 * is looked up in the shared CP866 table at the byte minus 0x80.
 */
#include "tui/glyphs.h"

#include <array>

#include "text/cp866_literal.h"

namespace arbolet::tui {

namespace {

// The PC pictures of the control codes 0 to 31.
constexpr std::array<char32_t, 32> kLowGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

// Same order as kLowGlyphs: index 0x18, the up arrow, gives '^'.
constexpr std::array<char, 32> kLowStandIns = {
    ' ', '@', '@', '*', '*', '*', '*', '*', '#', 'o', '#', 'm', 'f', '*', '*', '*',
    '>', '<', '|', '!', 'P', 'S', '_', '|', '^', 'v', '>', '<', 'L', '-', '^', 'v',
};

}  // namespace

char32_t GlyphOf(unsigned char cp866) {
  if (cp866 < 0x20) return kLowGlyphs[cp866];
  if (cp866 < 0x7F) return cp866;
  if (cp866 == 0x7F) return 0x2302;
  return cp866_detail::kHighHalf[cp866 - 0x80];
}

char AsciiStandIn(unsigned char cp866) {
  if (cp866 < 0x20) return kLowStandIns[cp866];
  if (cp866 < 0x7F) return static_cast<char>(cp866);
  if (cp866 >= 0xB0 && cp866 <= 0xB2) return '#';  // shades
  // The straight lines are tested before the corners because 0xBA, 0xC4 and 0xCD also lie in the
  // range 0xB4 to 0xDA and would otherwise become '+'.
  if (cp866 == 0xB3 || cp866 == 0xBA) return '|';
  if (cp866 == 0xC4 || cp866 == 0xCD) return '-';
  if (cp866 >= 0xB4 && cp866 <= 0xDA) return '+';  // corners and joints
  if (cp866 >= 0xDB && cp866 <= 0xDF) return '#';  // blocks
  if (cp866 == 0xFE) return '#';
  if (cp866 == 0xF8) return 'o';
  if (cp866 == 0xF9 || cp866 == 0xFA) return '.';
  if (cp866 == 0xFF) return ' ';
  return '?';
}

// Control codes and 0x7F yield nothing, although GlyphOf has pictures for them.
std::optional<unsigned char> TypedCp866(char32_t code) {
  if (code >= 0x20 && code < 0x7F) return static_cast<unsigned char>(code);
  for (unsigned i = 0; i < 128; ++i)
    if (cp866_detail::kHighHalf[i] == code) return static_cast<unsigned char>(0x80 + i);
  return std::nullopt;
}

}  // namespace arbolet::tui
