#pragma once
// The help file: topics by help context, each a list of paragraphs with
// cross references to other topics. It is compiled from a text source and
// stored in a small binary file beside the program.
//
// The source (CP866 text, LF or CR LF lines):
//
//   ; a comment            A line that begins with ";" is skipped.
//   .topic Name=1005       Starts a topic: a name for references and its
//                          help context (0..65535), each given once.
//   Words of a paragraph   Lines join into one paragraph, wrapped to the
//   go on here.            window; an empty line ends the paragraph.
//    An indented line      A line that begins with a blank is shown as it
//                          stands (tables, lists).
//   {Text:Name}            A cross reference shown as "Text", leading to
//   {Name}                 topic Name; "{{" is a literal "{".
//
// Compiling fails, with the line, on text before the first topic, a topic
// given twice, a reference to a topic that does not exist, a brace that is
// not closed, and a file without a topic 0 (the contents).
//
// The binary form, all numbers little-endian:
//
//   "AHLP"  u16 version (1)  u16 topic count
//   per topic:  u16 context  u16 paragraph count  u16 reference count
//     per paragraph:  u8 wrapped (0 or 1)  u16 length  text
//     per reference:  u16 paragraph  u16 offset  u16 length  u16 target context
//
// Reading refuses a file that is cut short, has another signature or
// version, or holds a reference outside its paragraph or to a missing
// topic.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "text/error.h"

namespace arbolet::tui {

// A fault in a help source; Line() is 1-based.
class HelpSourceError : public SourceLineError {
 public:
  using SourceLineError::SourceLineError;
};

struct HelpParagraph {
  std::string text;
  bool wrapped = true;
  friend bool operator==(const HelpParagraph&, const HelpParagraph&) = default;
};

struct HelpReference {
  int paragraph = 0;
  int offset = 0;
  int length = 0;
  std::uint16_t target = 0;
  friend bool operator==(const HelpReference&, const HelpReference&) = default;
};

struct HelpTopic {
  std::vector<HelpParagraph> paragraphs;
  std::vector<HelpReference> references;
  friend bool operator==(const HelpTopic&, const HelpTopic&) = default;
};

class HelpFile {
 public:
  static HelpFile Compile(std::string_view source);
  // Raises Error with the offset of the fault.
  static HelpFile Read(std::string_view bytes);
  std::string Serialize() const;

  // The topic of a context, or null.
  const HelpTopic* Find(std::uint16_t context) const;
  const std::map<std::uint16_t, HelpTopic>& Topics() const { return topics_; }

 private:
  std::map<std::uint16_t, HelpTopic> topics_;
};

}  // namespace arbolet::tui
