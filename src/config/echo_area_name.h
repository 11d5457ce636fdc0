#pragma once
// The name of an area made for a file echo: "FileEcho: <tag>", or, when an
// area holds that name, the first free "FileEcho: <tag> (nn)" with nn from
// 00 to 99. The tosser names the areas it creates for new echoes so, and
// the imports the areas they make for echoes of other programs, so that an
// echo's area reads the same whichever way it came.

#include <optional>
#include <string>
#include <string_view>

namespace arbolet {

class AreaBase;

// The first of those names that no area of `base` has (SameText); none when
// all 101 are taken.
std::optional<std::string> FreeEchoAreaName(const AreaBase& base, std::string_view tag);

}  // namespace arbolet
