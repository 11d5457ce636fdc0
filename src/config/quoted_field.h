#pragma once
// Quoted values of the configuration files. Values are written in single
// quotes with every single quote inside doubled ('Bob''s'); reading takes
// the text between the first quote character (' or ") and its partner and
// undoes the doubling, so any text survives a write and a read. Files
// written by programs that did not double quotes read as they always did.

#include <string>
#include <string_view>
#include <vector>

namespace arbolet {

// "'" + text with each "'" doubled + "'".
std::string SingleQuoted(std::string_view text);

// The text of the first quoted run of `field`, the doubling undone; empty
// when the field holds no complete pair of quotes.
std::string UnquoteField(std::string_view field);

// Splits a record line at ","; each field loses its outer characters 0..32.
// A field that starts with a quote runs to its closing quote before the
// next "," counts, so a quoted value may hold commas.
std::vector<std::string> SplitFields(std::string_view line);

}  // namespace arbolet
