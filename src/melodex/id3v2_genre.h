#pragma once
// The genre of an ID3v2 tag (TCON, TCO) names a genre of the ID3v1 table by
// its number or spells one out:
//   "(17)"          number in parentheses (2.2, 2.3), perhaps followed by a
//                   refinement: "(17)Rock", "(4)Eurodisco"
//   "17"            bare number (2.4)
//   "(RX)", "(CR)"  Remix, Cover
//   "((name"        a name that starts with "(" (2.3)
//   "Rock"          any other text is the name itself

#include <optional>
#include <string>
#include <string_view>

namespace arbolet::melodex {

// The genre name for a cleaned frame text (see Id3v2Text); nothing for a
// number past the table.
std::optional<std::string> Id3v2Genre(std::string_view text);

}  // namespace arbolet::melodex
