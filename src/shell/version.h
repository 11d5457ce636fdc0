#pragma once
// The program's version as it stands in the banner, the log and the files
// the program writes.

#include <string_view>

namespace arbolet {

inline constexpr std::string_view kProgramName = "Arbolet";
inline constexpr std::string_view kVersion = "2.20";

}  // namespace arbolet
