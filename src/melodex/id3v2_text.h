#pragma once
// The text of an ID3v2 text frame (TIT2, TPE1, ...): an encoding byte, then
// one or more strings ended by NUL in that encoding.
//   0  ISO-8859-1, which taggers of Cyrillic music fill with CP1251 bytes,
//      so it is read as CP1251, as ID3v1 text is
//   1  UTF-16 behind a byte-order mark
//   2  UTF-16 big-endian
//   3  UTF-8
// Versions 2.2 and 2.3 define only 0 and 1, but taggers write the other two
// into them as well, so every version takes all four.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace arbolet::melodex {

// The longest field the tool takes from an ID3v2 tag, in CP866 bytes: two
// of them and the separators of a line still fit the 255 characters of a
// description line.
inline constexpr std::size_t kId3v2FieldLimit = 120;

// The first string of the frame in CP866 (see AppendOem), its control
// characters read as blanks, trimmed of blanks and cut to kId3v2FieldLimit;
// nothing for an unknown encoding or an empty text.
std::optional<std::string> Id3v2Text(std::string_view frameData);

}  // namespace arbolet::melodex
