#pragma once
// Writing a description list file in one of three layouts, chosen by the
// configuration's Formatting (lines end with carriage return and line feed):
//
//   0  FILE.ZIP     [012] First line        name filled to 13 columns;
//                         Second line       further lines indented
//   1  FILE.ZIP     [012] First line        name filled to 13 columns;
//      >Second line                         further lines after ">"
//   2  "MY FILE.ZIP" [012] First line       name (quoted when it holds a
//      >Second line                         blank) and one blank
//
// The counter "[nnn] " is written only under UseDLC, with at least three
// digits; a larger counter widens the field instead of losing digits. The
// indent of layout 0 is 13 columns, or 13 plus the counter's width under
// UseDLC and AlignDLC (19 for a three-digit counter), which is where the
// reader takes such lines from. A name longer than 12 characters does not
// fit the field of layouts 0 and 1: it is written whole and followed by one
// blank. Comment entries are written line by line as they are, except that
// a later line of a comment that would not read back as a comment line (one
// taken from a continuation line: no leading blank, or 13 and more) is
// written after ">", so that it comes back into the same comment.

#include <string>

#include "config/description_list.h"

namespace arbolet {

// The whole file for `list` under the current configuration.
std::string DescriptionListText(const DescriptionList& list);

// Appends the lines of one entry to `out`.
void AppendEntryText(const FileEntry& entry, std::string& out);

}  // namespace arbolet
