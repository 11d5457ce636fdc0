/*
 * Checks the conversion to CP866 from two sides: chosen strings with their exact expected bytes,
 * then a sweep over a whole code range that only asks whether the output is printable. The
 * expected values rely on the _oem literal wherever they hold characters outside ASCII.
 */
#include "melodex/unicode_to_oem.h"

#include <gtest/gtest.h>

#include "melodex/cp866_literal.h"

namespace arbolet::melodex {
namespace {

TEST(UnicodeToOem, CharactersOfCp866TakeTheirByte) {
  EXPECT_EQ(UnicodeToOem(U"Кино: Группа крови, Ёж, ёж, Їжак, №5, 20°"),
            "Кино: Группа крови, Ёж, ёж, Їжак, №5, 20°"_oem);
  // Characters from the upper half of CP866 that are not letters, given as raw bytes: the no-break
  // space is 0xFF and does not turn into an ordinary blank.
  EXPECT_EQ(UnicodeToOem(U"\u00A0\u2219\u221A\u2592"), "\xFF\xF9\xFB\xB1");
}

TEST(UnicodeToOem, CharactersCp866LacksGetReadableStandIns) {
  struct Row {
    std::u32string_view unicode;
    std::string_view cp866;
  };
  const Row rows[] = {
      {U"\u2013 \u2014 \u2012 \u2212", "- - - -"},
      {U"\u201CQuoted\u201D \u201Elow\u201C \u00ABRussian\u00BB", "\"Quoted\" \"low\" \"Russian\""},
      {U"\u2018single\u2019 it\u2019s", "'single' it's"},
      {U"wait\u2026", "wait..."},
      {U"\u00A9 2001 \u00AE \u2122", "(c) 2001 (R) (TM)"},
      {U"5\u20AC", "5EUR"},
      {U"\u0406\u0456 \u0490\u0491", "Ii Гг"_oem},
      {U"\u0406\u0432\u0430\u043D \u0490\u0430\u043D\u0434\u0437\u044E\u043A", "Iван Гандзюк"_oem},
      {U"\u0402\u043E\u0440\u0452\u0435 \u0408\u043E\u0432\u0430\u043D \u0409\u0443\u0431\u0430 "
       U"\u0422\u0430\u0434\u0438\u045B",
       "Джордже Йован Льуба Тадич"_oem},
      {U"Beyonc\u00E9, Mot\u00F6rhead, Stra\u00DFe, \u0141\u00F3d\u017A, \u0160ko\u0161",
       "Beyonce, Motorhead, Strasse, Lodz, Skos"},
      {U"\u00C6\u00D8\u00C5 \u0152uvre 1\u00BD", "AEOA OEuvre 11/2"},
      {U"soft\u00ADhyphen zero\u200Bwidth \uFEFFmark", "softhyphen zerowidth mark"},
      {U"\u2022 item", "∙ item"_oem},
      {U"\U0001F3B5 \u65E5\u672C \uFFFD", "? ?? ?"},
  };
  for (const Row& row : rows) EXPECT_EQ(UnicodeToOem(row.unicode), row.cp866) << row.cp866;
}

TEST(UnicodeToOem, LineAndControlCharactersBeyondAsciiBecomeBlanks) {
  // C1 controls (NEL among them) and the line and paragraph separators
  // would break a line for some readers.
  EXPECT_EQ(UnicodeToOem(U"a\u0085b\u009Bc\u2028d\u2029e\u0080f"), "a b c d e f");
  // Those below 32 are left to the field's cleaning, which sees every byte.
  EXPECT_EQ(UnicodeToOem(U"\r\n\x01\x7F"), "\r\n\x01\x7F");
}

TEST(UnicodeToOem, EveryStandInIsPrintableCp866) {
  // No character from U+0080 to U+FFFF turns into a control byte.
  std::string out;
  for (char32_t code = 0x80; code <= 0xFFFF; ++code) AppendOem(code, out);
  for (const char c : out) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass as printable; only codes below 32 and 127 fail.
    ASSERT_TRUE(byte == ' ' || (byte > 32 && byte != 127)) << int(byte);
  }
}

}  // namespace
}  // namespace arbolet::melodex
