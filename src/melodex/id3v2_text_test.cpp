/*
 * Checks Id3v2Text alone, on frame data built by hand: an encoding byte from Data, then raw text
 * bytes. Tables of rows cover the decoding of each encoding and of broken sequences; the last
 * tests cover what happens after decoding, the blanking of controls and the cut to the field
 * limit. Expected texts are CP866 bytes.
 */
#include "melodex/id3v2_text.h"

#include <gtest/gtest.h>

#include "melodex/cp866_literal.h"

namespace arbolet::melodex {
namespace {

// The encoding is added as a counted character because 0 is a valid value and would end a C
// string.
std::string Data(unsigned char encoding, std::string_view bytes) {
  return std::string(1, static_cast<char>(encoding)) + std::string(bytes);
}

// "Кино" in UTF-16, both byte orders, and in UTF-8.
const std::string kKinoLe("\x1A\x04\x38\x04\x3D\x04\x3E\x04", 8);
const std::string kKinoBe("\x04\x1A\x04\x38\x04\x3D\x04\x3E", 8);
// Two bytes make each letter: 0xD0 0x9A gives 0x10 << 6 | 0x1A = 0x41A, the same unit that starts
// the UTF-16 strings above.
const std::string kKinoUtf8 = "\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE";

TEST(Id3v2Text, EveryEncodingGivesTheFirstStringInCp866) {
  struct Row {
    const char* what;
    std::string data;
    std::optional<std::string> text;
  };
  const std::string kino(std::string("Кино"_oem));
  // A byte-order mark overrides the order that encoding 2 implies. The UTF-8 mark is decoded like
  // any other character and must leave nothing in the field. Letters that CP866 lacks come out as
  // look-alikes. An empty first string gives no field, even with a second one behind it.
  const Row rows[] = {
      {"ISO-8859-1 holding CP1251", Data(0, "\xCA\xE8\xED\xEE"), kino},
      {"ISO-8859-1 with a second string", Data(0, std::string("\xCA\xE8\xED\xEE\0Other", 10)),
       kino},
      {"UTF-16, little-endian mark", Data(1, "\xFF\xFE" + kKinoLe), kino},
      {"UTF-16, big-endian mark", Data(1, "\xFE\xFF" + kKinoBe), kino},
      {"UTF-16 without a mark reads little-endian", Data(1, kKinoLe), kino},
      {"UTF-16, terminator and a second string",
       Data(1, "\xFF\xFE" + kKinoLe +
                   std::string("\0\0\xFF\xFE"
                               "A\0",
                               6)),
       kino},
      {"UTF-16BE", Data(2, kKinoBe), kino},
      {"UTF-16BE behind a little-endian mark", Data(2, "\xFF\xFE" + kKinoLe), kino},
      {"UTF-8", Data(3, kKinoUtf8), kino},
      {"UTF-8 with a second string", Data(3, kKinoUtf8 + std::string("\0Rest", 5)), kino},
      {"UTF-8 behind its mark", Data(3, "\xEF\xBB\xBF" + kKinoUtf8), kino},
      {"Ukrainian in UTF-8", Data(3, "\xD0\x86\xD0\xB2\xD0\xBE \xD2\x90"),
       std::string("Iво Г"_oem)},
      {"unknown encoding", Data(4, "Title"), std::nullopt},
      {"no encoding byte", "", std::nullopt},
      {"empty text", Data(0, ""), std::nullopt},
      {"blanks and controls only", Data(3, " \r\n\x01 "), std::nullopt},
      {"empty first string", Data(0, std::string("\0Second", 7)), std::nullopt},
  };
  for (const Row& row : rows) EXPECT_EQ(Id3v2Text(row.data), row.text) << row.what;
}

TEST(Id3v2Text, BrokenSequencesAreNoCharacter) {
  struct Row {
    const char* what;
    std::string data;
    std::string text;
  };
  // A broken UTF-8 sequence uses up its first byte only, so each remaining byte is judged again:
  // 0xC0 0xAF gives two question marks. A valid surrogate pair is one character and gives one,
  // while a lone high surrogate leaves the unit after it to be read, which keeps the B. Some
  // literals are split because a following B would be taken as part of the hex escape.
  const Row rows[] = {
      {"surrogate pair outside CP866",
       Data(1, std::string("\xFF\xFE"
                           "A\0\x3D\xD8\x35\xDF"
                           "B\0",
                           10)),
       "A?B"},
      {"lone high surrogate", Data(2, std::string("\0A\xD8\x3D\0B", 6)), "A?B"},
      {"lone low surrogate", Data(2, std::string("\0A\xDC\x00\0B", 6)), "A?B"},
      {"high surrogate at the end", Data(2, std::string("\0A\xD8\x3D", 4)), "A?"},
      {"odd byte at the end", Data(2, std::string("\0A\0", 3)), "A"},
      {"UTF-8 stray continuation",
       Data(3,
            "A\x80"
            "B"),
       "A?B"},
      {"UTF-8 overlong slash",
       Data(3,
            "A\xC0\xAF"
            "B"),
       "A??B"},
      {"UTF-8 cut sequence", Data(3, "A\xE2\x82"), "A??"},
      {"UTF-8 surrogate",
       Data(3,
            "A\xED\xA0\x80"
            "B"),
       "A???B"},
      {"UTF-8 past U+10FFFF", Data(3, "A\xF4\x90\x80\x80"), "A????"},
      {"UTF-8 invalid lead",
       Data(3,
            "A\xFF"
            "B"),
       "A?B"},
  };
  for (const Row& row : rows) EXPECT_EQ(Id3v2Text(row.data), row.text) << row.what;
}

// Each control becomes one blank and inner blanks are not merged, so a line break in a tag cannot
// start a new line in the description. 0xC2 0x85 is U+0085, a control above ASCII.
TEST(Id3v2Text, ControlCharactersOfEveryEncodingBecomeBlanks) {
  EXPECT_EQ(Id3v2Text(Data(0, "Evil\r\x01PID: forged\r\nX")), "Evil  PID: forged  X");
  EXPECT_EQ(Id3v2Text(Data(2, std::string("\0A\0\r\0\x01\0B", 8))), "A  B");
  EXPECT_EQ(Id3v2Text(Data(3,
                           "A\r\n\x01"
                           "B\xC2\x85"
                           "C")),
            "A   B C");
}

TEST(Id3v2Text, ALongTextIsCutToTheFieldLimit) {
  // 119 letters and " bcd" make 123 bytes. The cut at 120 leaves a blank at the end, which the
  // second CleanField trims, so 119 remain.
  const std::string longText = std::string(kId3v2FieldLimit - 1, 'a') + " bcd";
  EXPECT_EQ(Id3v2Text(Data(0, longText)), std::string(kId3v2FieldLimit - 1, 'a'));
  EXPECT_EQ(Id3v2Text(Data(0, std::string(500, 'x'))), std::string(kId3v2FieldLimit, 'x'));
}

}  // namespace
}  // namespace arbolet::melodex
