#pragma once
// What a CP866 screen cell looks like in Unicode, and back: the letters,
// box-drawing and block characters of the upper half as CP866 has them, and
// for the control codes below 32 the pictures a PC screen shows (arrows,
// suits, the sun). A terminal whose character set lacks a glyph shows a
// plain ASCII stand-in.

#include <optional>

namespace arbolet::tui {

// The Unicode character a cell of this CP866 byte shows.
char32_t GlyphOf(unsigned char cp866);
// An ASCII character that stands in for the glyph ("+", "-", "|", "#").
char AsciiStandIn(unsigned char cp866);
// The CP866 byte of a character typed on the keyboard (printable ASCII and
// the upper half), or nothing.
std::optional<unsigned char> TypedCp866(char32_t code);

}  // namespace arbolet::tui
