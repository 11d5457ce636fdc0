#pragma once
// Splitting a configured command text (an archiver, a description tool, a
// viewer, an echo hook) into program arguments, the way a Windows command
// line is split, so that configurations written for either system mean the
// same:
// - blanks and tabs separate arguments, except inside double quotes;
// - a double quote starts or ends a quoted run and is itself dropped, so
//   "a b"c is the one argument a bc, and "" is an empty argument;
// - inside a quoted run, two double quotes are one literal double quote;
// - backslashes are literal, except before a double quote: 2n backslashes and
//   a quote give n backslashes and a quote that starts or ends a run; 2n + 1
//   backslashes and a quote give n backslashes and a literal quote.

#include <string>
#include <string_view>
#include <vector>

namespace arbolet {

std::vector<std::string> SplitCommandLine(std::string_view text);

}  // namespace arbolet
