#include "melodex/ansi_to_oem.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "melodex/cp866_literal.h"

namespace arbolet::melodex {
namespace {

// Both ends are inclusive. The counter is an int because an unsigned char could never pass 0xFF
// and the loop up to it would not end.
std::string Cp1251Range(int first, int last) {
  std::string bytes;
  for (int b = first; b <= last; ++b) bytes += static_cast<char>(b);
  return bytes;
}

TEST(AnsiToOem, CyrillicAlphabetBecomesCp866Letters) {
  EXPECT_EQ(AnsiToOem(Cp1251Range(0xC0, 0xDF)), "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"_oem);
  // CP866 splits the small letters, so one offset cannot serve them all: 0xE0 becomes 0xA0, but
  // 0xF0 becomes 0xE0.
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

TEST(AnsiToOem, EveryCharacterCp866LacksGetsAReadableStandIn) {
  // The 50 characters of 0x80..0xBF that CP866 lacks; 0x98 holds none.
  struct Row {
    unsigned char cp1251;
    std::string_view cp866;
  };
  const Row rows[] = {
      {0x80, "Дж"_oem}, {0x81, "Г"_oem},  {0x82, "'"},      {0x83, "г"_oem},  {0x84, "\""},
      {0x85, "..."},    {0x86, "+"},      {0x87, "+"},      {0x88, "EUR"},    {0x89, "%o"},
      {0x8A, "Ль"_oem}, {0x8B, "<"},      {0x8C, "Нь"_oem}, {0x8D, "К"_oem},  {0x8E, "Ч"_oem},
      {0x8F, "Дж"_oem}, {0x90, "дж"_oem}, {0x91, "'"},      {0x92, "'"},      {0x93, "\""},
      {0x94, "\""},     {0x95, "∙"_oem},  {0x96, "-"},      {0x97, "-"},      {0x99, "(TM)"},
      {0x9A, "ль"_oem}, {0x9B, ">"},      {0x9C, "нь"_oem}, {0x9D, "к"_oem},  {0x9E, "ч"_oem},
      {0x9F, "дж"_oem}, {0xA3, "Й"_oem},  {0xA5, "Г"_oem},  {0xA6, "|"},      {0xA7, "S"},
      {0xA9, "(c)"},    {0xAB, "\""},     {0xAC, "-"},      {0xAD, ""},       {0xAE, "(R)"},
      {0xB1, "+-"},     {0xB2, "I"},      {0xB3, "i"},      {0xB4, "г"_oem},  {0xB5, "u"},
      {0xB6, "P"},      {0xBB, "\""},     {0xBC, "й"_oem},  {0xBD, "Дз"_oem}, {0xBE, "дз"_oem},
  };
  // With the 13 rows of the test before and 0x98 below, these 50 make up the 64 bytes of
  // 0x80..0xBF.
  static_assert(std::size(rows) == 50);
  for (const Row& row : rows)
    EXPECT_EQ(AnsiToOem(std::string(1, static_cast<char>(row.cp1251))), row.cp866)
        << "CP1251 byte " << int(row.cp1251);
  EXPECT_EQ(AnsiToOem("\x98"), "?");
}

TEST(AnsiToOem, UkrainianTitleReadsWell) {
  // "«Червона рута» — Іво Бобул, ґанок…" in CP1251.
  EXPECT_EQ(AnsiToOem("\xAB\xD7\xE5\xF0\xE2\xEE\xED\xE0 \xF0\xF3\xF2\xE0\xBB \x97 \xB2\xE2\xEE "
                      "\xC1\xEE\xE1\xF3\xEB, \xB4\xE0\xED\xEE\xEA\x85"),
            "\"Червона рута\" - Iво Бобул, ганок..."_oem);
}

TEST(AnsiToOem, AsciiAndControlBytesStayAsTheyAre) {
  // The range starts with a NUL, so this also shows that the conversion goes by length and does
  // not stop there.
  const std::string ascii = Cp1251Range(0x00, 0x7F);
  EXPECT_EQ(AnsiToOem(ascii), ascii);
}

}  // namespace
}  // namespace arbolet::melodex
