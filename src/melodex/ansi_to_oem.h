#pragma once
// Music tags are written in the Windows Cyrillic code page CP1251; the tool's
// texts are CP866. This is the one conversion between them.

#include <string>
#include <string_view>

namespace arbolet::melodex {

// CP1251 -> CP866, character by character. ASCII stays as it is; a character
// CP866 lacks gets the readable stand-in of AppendOem (the dashes "-", the
// typographic quotes '"', the ellipsis "...", "(c)", Ukrainian І as "I", Ґ
// as "Г"); the one undefined byte, 0x98, becomes "?".
std::string AnsiToOem(std::string_view cp1251);

}  // namespace arbolet::melodex
