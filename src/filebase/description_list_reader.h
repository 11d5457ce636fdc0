#pragma once
// Reading a description list file. The file is CP866 text; each line (ended
// by a line feed, a carriage return before it dropped, cut to 255
// characters, trailing blanks removed) is one of:
//
//   file line          not empty, first character neither a blank nor ">":
//                      a name (the first word, or a text in double quotes
//                      in any layout, a quote inside it doubled), then the
//                      first description line. Under Formatting 0
//                      and 1 the description starts in column 14, or one
//                      blank after a name that reaches beyond column 13;
//                      under Formatting 2 one blank after the name (column
//                      14 when the name is short and column 14 is where the
//                      text begins). A description that opens with "[",
//                      digits and blanks and "]" carries the download
//                      counter: "FILE.ZIP     [012] A tool".
//   comment line       1 to 12 blanks, then text, or a line that opens with
//                      an empty quoted name (""), which names no file: kept
//                      whole, leading blanks included; consecutive ones make
//                      one comment entry.
//   continuation line  an empty line, a line starting with ">" (the text
//                      after it), or 13 or more blanks (the text from column
//                      14, or from 14 plus the counter's width under
//                      AlignDLC): a further line of the entry read last.
//
// Every line taken goes through AddLine, so BadStrings apply.

#include <cstddef>
#include <string>
#include <string_view>

#include "config/description_list.h"
#include "text/error.h"

namespace arbolet {

// A file line that opens a quote and never closes it. Its text is the one of
// ReadQuoted (catalogue text 555 with the line).
class ListQuoteError : public Error {
 public:
  ListQuoteError(std::string text, ListReadFault fault)
      : Error(std::move(text)), fault_(std::move(fault)) {}
  const ListReadFault& Fault() const { return fault_; }

 private:
  ListReadFault fault_;
};

// Appends the entries of `contents` to `list`, under the current
// configuration's Formatting, AlignDLC, FileNameApi and BadStrings. Raises
// ListQuoteError at a line with an unclosed quote; the entries before it are
// then in the list.
void ReadDescriptionList(std::string_view contents, DescriptionList& list);

}  // namespace arbolet
