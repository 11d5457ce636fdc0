#include "text/case_table.h"

#include <gtest/gtest.h>

#include <string>

#include "text/cp866_literal.h"

namespace arbolet {
namespace {

// Every byte of CP866: the small letters that have a capital in the table map
// to it, every other byte maps to itself.
TEST(CaseTable, FoldsExactlyTheLatinAndRussianLetters) {
  const std::string_view small = "abcdefghijklmnopqrstuvwxyzабвгдежзийклмнопрстуфхцчшщъыьэюяё"_oem;
  const std::string_view capital = "ABCDEFGHIJKLMNOPQRSTUVWXYZАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯЁ"_oem;
  ASSERT_EQ(small.size(), capital.size());
  for (unsigned code = 0; code < 256; ++code) {
    const char c = static_cast<char>(code);
    const std::size_t at = small.find(c);
    const char expected = at == std::string_view::npos ? c : capital[at];
    EXPECT_EQ(UpperChar(c), expected) << "code " << code;
  }
}

TEST(CaseTable, SameTextPairsEveryCyrillicLetterButNotTheUkrainianOnes) {
  EXPECT_TRUE(SameText("й"_oem, "Й"_oem));
  EXPECT_TRUE(SameText("Съешь же ещё"_oem, "СЪЕШЬ ЖЕ ЕЩЁ"_oem));
  EXPECT_FALSE(SameText("ў"_oem, "Ў"_oem));
  EXPECT_FALSE(SameText("є"_oem, "Є"_oem));
  EXPECT_FALSE(SameText("files.bbs", "files.bb"));
  EXPECT_EQ(ToUpper("Files.bbs файлы"_oem), "FILES.BBS ФАЙЛЫ"_oem);
}

TEST(CaseTable, CompareNoCaseOrdersFoldedBytesAndPrefixesFirst) {
  struct Case {
    std::string_view a, b;
    int sign;
  };
  const Case cases[] = {
      {"abc", "ABC", 0},
      {"ab", "abc", -1},
      {"abd", "ABC", 1},
      {"", "", 0},
      {"", "a", -1},
      {"я"_oem, "А"_oem, 1},  // Я (0x9F) after А (0x80)
      {"z", "а"_oem, -1},     // Latin before Cyrillic
      {"ё"_oem, "Я"_oem, 1},  // Ё (0xF0) after Я
  };
  for (const Case& c : cases) {
    const int result = CompareNoCase(c.a, c.b);
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " / " << c.b;
  }
}

}  // namespace
}  // namespace arbolet
