#include "melodex/ansi_to_oem.h"

#include <gtest/gtest.h>

#include <string>

#include "melodex/cp866_literal.h"

namespace arbolet::melodex {
namespace {

std::string Cp1251Range(int first, int last) {
  std::string bytes;
  for (int b = first; b <= last; ++b) bytes += static_cast<char>(b);
  return bytes;
}

TEST(AnsiToOem, CyrillicAlphabetBecomesCp866Letters) {
  EXPECT_EQ(AnsiToOem(Cp1251Range(0xC0, 0xDF)), "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"_oem);
  EXPECT_EQ(AnsiToOem(Cp1251Range(0xE0, 0xFF)), "абвгдежзийклмнопрстуфхцчшщъыьэюя"_oem);
}

TEST(AnsiToOem, LettersAndSignsOutsideTheAlphabetKeepTheirCharacter) {
  struct Row {
    unsigned char cp1251;
    std::string_view cp866;
  };
  const Row rows[] = {
      {0xA8, "Ё"_oem}, {0xB8, "ё"_oem}, {0xAA, "Є"_oem}, {0xBA, "є"_oem}, {0xAF, "Ї"_oem},
      {0xBF, "ї"_oem}, {0xA1, "Ў"_oem}, {0xA2, "ў"_oem}, {0xB9, "№"_oem}, {0xB0, "°"_oem},
      {0xB7, "·"_oem}, {0xA4, "¤"_oem}, {0xA0, "\xFF"},  // no-break space
  };
  for (const Row& row : rows)
    EXPECT_EQ(AnsiToOem(std::string(1, static_cast<char>(row.cp1251))), row.cp866)
        << "CP1251 byte " << int(row.cp1251);
}

TEST(AnsiToOem, CharactersCp866LacksBecomeQuestionMarks) {
  // Euro, typographic quotes and dashes, the undefined 0x98, Ukrainian I.
  EXPECT_EQ(AnsiToOem("\x88\x93\x94\x96\x97\x98\xB2\xB3"), "????????");
}

TEST(AnsiToOem, AsciiAndControlBytesStayAsTheyAre) {
  const std::string ascii = Cp1251Range(0x00, 0x7F);
  EXPECT_EQ(AnsiToOem(ascii), ascii);
}

}  // namespace
}  // namespace arbolet::melodex
