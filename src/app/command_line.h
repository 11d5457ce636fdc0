#pragma once
// The words of arbolet's command line and what each sets in the
// configuration for this run only.

#include <string>
#include <string_view>
#include <vector>

namespace arbolet {

class Config;

// Applies each word in order (compared without regard to case). A word not
// in the table raises Error with catalogue text 750; the words before it
// stay applied. Changing BuildNewRep, ScanNewFiles or ReadOnly here never
// sets Modified: a batch run leaves the file as it was.
void ParseCommandLine(Config& config, const std::vector<std::string>& words);

// The word that hatches a file: HATCH <file> <tag>, with the options
// -DESC=<line> (once per description line), -REPLACES=<name> and
// -MAGIC=<name> anywhere on the line. A HATCH without its file and tag, or
// its options without HATCH, raise Error with catalogue text 1134.
inline constexpr std::string_view kHatchWord = "HATCH";

// The word that writes a default configuration when none exists, without
// asking, for scripted set-ups.
inline constexpr std::string_view kInitWord = "INIT";
bool HasInitWord(const std::vector<std::string>& words);

}  // namespace arbolet
