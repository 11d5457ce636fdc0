#pragma once
// Wildcard matching of robot names, file masks and request terms. Patterns
// and names arrive from other nodes, so the match takes time in proportion to
// the pattern's length times the name's, whatever the pattern.
//
// The rules, which the node's masks have always been matched by:
// - a pattern without "*" and "?" matches a name equal to it under the CP866
//   case table; otherwise letter case is ignored the same way;
// - an empty pattern matches every name;
// - "*" matches any run of characters, but the rest of the pattern after a
//   "*" is never tried against the empty remainder past the name's end
//   ("A*?" does not match "A", while "A*" does);
// - "?" matches one character, or nothing once the name is used up ("A?"
//   matches "A", "A?C" does not match "AC");
// - "." is an ordinary character ("*.*" does not match a name without a dot).

#include <string_view>

namespace arbolet {

bool MatchWildcard(std::string_view pattern, std::string_view name);

}  // namespace arbolet
