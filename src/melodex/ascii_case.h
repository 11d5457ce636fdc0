#pragma once
// Comparison without regard to case for the tool's fixed words (".MP3",
// "RIFF", "Unkn0wn"). They are ASCII, and no CP866 letter outside ASCII folds
// onto an ASCII one, so folding ASCII letters alone is exact for them.

#include <string_view>

namespace arbolet::melodex {

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace arbolet::melodex
