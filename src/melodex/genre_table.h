#pragma once
// The genre names of the ID3v1 tag: the genre byte of a tag indexes this
// table, which is the ID3v1 list with its Winamp extensions.

#include <optional>
#include <string_view>

namespace arbolet::melodex {

inline constexpr unsigned kGenreCount = 148;

// Name of the genre with the given tag byte; nothing for a byte of
// kGenreCount or more, which no player assigns.
std::optional<std::string_view> GenreName(unsigned char index);

}  // namespace arbolet::melodex
