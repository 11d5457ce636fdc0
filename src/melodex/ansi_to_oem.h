#pragma once
// Music tags are written in the Windows Cyrillic code page CP1251; the tool's
// texts are CP866. This is the one conversion between them.

#include <string>
#include <string_view>

namespace arbolet::melodex {

// CP1251 -> CP866, byte for byte. ASCII stays as it is; a character that
// CP866 cannot hold (the euro sign, typographic quotes and dashes, the
// Ukrainian and Serbian letters that CP866 lacks) becomes "?".
std::string AnsiToOem(std::string_view cp1251);

}  // namespace arbolet::melodex
