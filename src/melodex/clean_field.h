#pragma once
// A description line travels into files.bbs and from there into FidoNet
// messages, where a carriage return followed by byte 1 starts a kludge line.
// So no text taken from a music file (a tag field, a module name) may bring
// a control byte along: each one is read as a blank.

#include <string>
#include <string_view>

namespace arbolet::melodex {

// `text` with every byte below 32 and DEL (127) replaced by a blank, trimmed
// of blanks at both ends. A field of blanks and control bytes only is empty.
std::string CleanField(std::string_view text);

// True for a byte below 32 or DEL.
constexpr bool IsControlByte(unsigned char byte) { return byte < 32 || byte == 127; }

}  // namespace arbolet::melodex
