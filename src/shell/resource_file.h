#pragma once
// The resource file arbolet.Res in memory: the message catalogue (the string
// list "STRLIST") and the named menu and dialog layouts of the interactive
// mode. It is one plain CP866 text that a sysop can read and translate:
//
//   ; a comment                  Outside layout bodies, lines that begin with
//                                ";" and blank lines are ignored.
//   [STRLIST]                    A section header: "[", a name of capital
//                                Latin letters, digits and "_", "]", alone
//                                on its line. Each name may appear once;
//                                lookups ignore case.
//   128 = Файл помощи: %s        A text of the string list: its number
//                                (0..65535), "=", and the text up to the end
//                                of the line. Blanks around the number and
//                                the text are dropped.
//   217 = " (копия)"             A text written between double quotes keeps
//                                its blanks: the outer pair is removed and
//                                everything inside is kept, quotes included.
//                                A text that itself begins and ends with a
//                                quote is written inside one more pair.
//   [MAIN_MENU]                  Every other section is a layout. Its body is
//   ~F~ile ...                   kept verbatim, line by line, up to the next
//                                header; comments and blanks are part of it,
//                                empty lines at its end are not. A body line
//                                that would read as a header is written with
//                                a "\" in front; a body line's first "\" is
//                                always removed ("\\" keeps one).
//
// Lines end with LF or CR LF. A text is at most 255 characters, and an empty
// text is kept as such (the catalogue treats it as missing). The file is
// strict: a line that fits none of these shapes is an error with its line
// number, so a translator's slip shows at the first start instead of as a
// missing text on some rare path.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "text/error.h"

namespace arbolet {

// A line of a resource file that breaks its layout. Text() is the reason
// alone; Line() is the 1-based line number.
class ResourceFileError : public SourceLineError {
 public:
  using SourceLineError::SourceLineError;
};

class ResourceFile {
 public:
  // The longest text of the string list, in characters.
  static constexpr std::size_t kMaxTextLength = 255;

  // Reads the whole CP866 text of a resource file. Raises ResourceFileError
  // for a malformed line, a number or section given twice, a text over 255
  // characters, or a file without a "STRLIST" section.
  static ResourceFile Parse(std::string_view text);

  // The text of `number` as the file holds it (possibly empty), or null.
  const std::string* FindText(int number) const;
  // The body of the layout `name`, or null. "STRLIST" is no layout.
  const std::string* FindLayout(std::string_view name) const;

  const std::map<std::uint16_t, std::string>& Texts() const { return texts_; }

 private:
  std::map<std::uint16_t, std::string> texts_;
  std::map<std::string, std::string> layouts_;  // by name (upper case)
};

}  // namespace arbolet
