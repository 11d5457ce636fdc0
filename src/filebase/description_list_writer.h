#pragma once
// Writing a description list file in one of three layouts, chosen by the
// configuration's Formatting (lines end with carriage return and line feed):
//
//   0  FILE.ZIP     [012] First line        name filled to 13 columns;
//                         Second line       further lines indented
//   1  FILE.ZIP     [012] First line        name filled to 13 columns;
//      >Second line                         further lines after ">"
//   2  "MY FILE.ZIP" [012] First line       name and one blank
//      >Second line
//
// What is written reads back as the same entries in the same layout:
// - a name is quoted (in every layout) when it holds a blank or starts with
//   a quote or ">", a quote inside it doubled; a name longer than 12
//   characters does not fit the field of layouts 0 and 1: it is written
//   whole and followed by one blank;
// - the counter "[nnn] " is written under UseDLC, with at least three
//   digits (a larger counter widens the field instead of losing digits);
//   without UseDLC it is written all the same before a first line that
//   would otherwise be read as a counter ("[1998] Best tool"), or, under
//   layout 2, would lose its leading blanks;
// - the indent of layout 0 is 13 columns, or 13 plus the counter's width
//   under AlignDLC when a counter is written, which is where the reader
//   takes such lines from;
// - no line is longer than the 255 characters the reader takes: a longer
//   description line is cut, in the entry too;
// - comment entries are written line by line as they are, except that a
//   later line of a comment that would not read back as a comment line (one
//   taken from a continuation line: no leading blank, or 13 and more) is
//   written after ">", so that it comes back into the same comment.
// Entries are brought into that form before they are written (tidied, cut,
// a line break inside a line made a blank), so that after writing the list
// says what the file says. A file entry whose name no line can hold (it
// holds a line break, or leaves no room on the line) is left out of the
// file and the list with a warning (level 4); so is an empty comment,
// silently.

#include <string>
#include <string_view>

#include "config/description_list.h"

namespace arbolet {

// The whole file for `list` under the current configuration.
std::string DescriptionListText(DescriptionList& list);

// Whether every layout can list a file of that name: it is not empty,
// holds no control character, and leaves room on the line with the widest
// counter. The scanner lists no file whose name fails this.
bool ListCanHoldName(std::string_view name);

// The name for a log line: control characters shown as "?".
std::string ShownName(std::string_view name);

}  // namespace arbolet
