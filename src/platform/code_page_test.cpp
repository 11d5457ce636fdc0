/*
 * Checks the conversions against iconv and against rows written by hand, in UTF-8, the C locale
 * and KOI8-R, and from CP1251. Tests that choose a locale hold a ScopedLocale while they run; the
 * others count on the UTF-8 mode being in force. The KOI8-R tests share a fixture that skips them
 * when the machine has no such locale.
 */
#include "platform/code_page.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <stdexcept>
#include <string>

#include "platform/test_directory.h"
#include "text/cp866_literal.h"

namespace arbolet::platform {
namespace {

using testing::FindKoi8Locale;
using testing::ScopedLocale;

// The system's own converter, as an independent witness of the tables.
// Nothing when the text has no form in `to`.
std::optional<std::string> Iconv(const char* from, const char* to, std::string_view text) {
  // iconv_open takes the target first, the reverse of this helper's parameters.
  iconv_t converter = iconv_open(to, from);
  // A missing converter throws, so that it cannot pass for a text without a form in `to`.
  if (converter == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error(std::string("no converter ") + from);
  char* in = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  // Ample for the single bytes the tests pass. A result over 64 bytes would also come back as
  // nothing.
  char buffer[64];
  char* out = buffer;
  std::size_t out_left = sizeof buffer;
  const std::size_t result = iconv(converter, &in, &in_left, &out, &out_left);
  iconv_close(converter);
  if (result == static_cast<std::size_t>(-1)) return std::nullopt;
  return std::string(buffer, static_cast<std::size_t>(out - buffer));
}

// The count constructor keeps byte 0 as a string of length one.
std::string Byte(unsigned value) { return std::string(1, static_cast<char>(value)); }

std::string Hex(std::string_view bytes) {
  std::string out;
  // Two digits, the space and the closing null fill it exactly.
  char digits[4];
  // Taken as unsigned char, since a negative char would print as eight digits.
  for (unsigned char c : bytes) {
    std::snprintf(digits, sizeof digits, "%02X ", c);
    out += digits;
  }
  return out;
}

// The CP866 letters: Cyrillic capitals and small letters, Ё/ё, and the
// Ukrainian and Belarusian letters Є є Ї ї Ў ў.
bool IsCp866Letter(unsigned byte) { return (byte >= 0x80 && byte <= 0xAF) || (byte >= 0xE0 && byte <= 0xF7); }

// Holds no ScopedLocale, so it sees the state's defaults as long as nothing before it has taken a
// foreign locale.
TEST(CodePage, StartsAsUtf8BeforeTheLocaleIsTaken) { EXPECT_EQ(SystemCharset(), "UTF-8"); }

TEST(CodePage, EveryCp866ByteConvertsToUtf8AndBackExactly) {
  ScopedLocale locale("C.UTF-8");
  ASSERT_EQ(SystemCharset(), "UTF-8");
  for (unsigned b = 0; b < 256; ++b) {
    const std::string cp866 = Byte(b);
    SCOPED_TRACE("CP866 byte " + Hex(cp866));
    // value() throws if iconv has no form for the byte, so a gap in the witness fails the test.
    const std::string expected = Iconv("CP866", "UTF-8", cp866).value();
    EXPECT_EQ(ToSystem(cp866), expected);
    EXPECT_EQ(ToSystemExact(cp866), expected);
    EXPECT_EQ(FromSystem(expected), cp866);
    EXPECT_EQ(FromSystemLossy(expected), cp866);
  }
}

TEST(CodePage, BoxDrawingAndSignsHaveTheirUnicodeForms) {
  const struct {
    unsigned char Cp866;
    const char* Utf8;
  } rows[] = {
      {0xB0, "░"}, {0xB1, "▒"}, {0xB2, "▓"}, {0xB3, "│"}, {0xBA, "║"}, {0xBB, "╗"}, {0xC4, "─"},
      {0xC5, "┼"}, {0xC9, "╔"}, {0xCD, "═"}, {0xDA, "┌"}, {0xD9, "┘"}, {0xDB, "█"}, {0xDC, "▄"},
      {0xDD, "▌"}, {0xDE, "▐"}, {0xDF, "▀"}, {0xF0, "Ё"}, {0xF1, "ё"}, {0xF6, "Ў"}, {0xF7, "ў"},
      {0xF8, "°"}, {0xF9, "∙"}, {0xFA, "·"}, {0xFB, "√"}, {0xFC, "№"}, {0xFD, "¤"}, {0xFE, "■"},
      {0xFF, "\u00A0"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Utf8);
    EXPECT_EQ(ToSystem(Byte(row.Cp866)), row.Utf8);
    EXPECT_EQ(FromSystem(row.Utf8), Byte(row.Cp866));
  }
}

TEST(CodePage, TextsConvertBothWays) {
  EXPECT_EQ(ToSystem("Коpявый адpес"_oem), "Коpявый адpес");
  EXPECT_EQ(FromSystem("Понятия не имею..."), std::string("Понятия не имею..."_oem));
  EXPECT_EQ(ToSystem(""), "");
  EXPECT_EQ(FromSystem(""), "");
}

TEST(CodePage, SystemTextWithoutCp866FormHasNoExactConversion) {
  // The count of "?" shows how far the decoder steps: one for a whole valid character, even of
  // four bytes, and one for each byte that does not decode. The literal "a\xFF" "b" is split
  // because a hex escape would otherwise take in the b.
  const struct {
    const char* Name;
    std::string Utf8;
    std::string Lossy;
  } rows[] = {
      {"CJK characters", "日本.txt", "??.txt"},
      {"a Latin letter with accent", "caf\xC3\xA9", "caf?"},
      {"an invalid byte", "a\xFF" "b", "a?b"},
      {"an overlong slash", "\xC0\xAF", "??"},
      {"a surrogate", "\xED\xA0\x80" "x", "???x"},
      {"a truncated sequence", "\xD0", "?"},
      {"a character beyond the BMP", "\xF0\x9F\x98\x80", "?"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    EXPECT_EQ(FromSystem(row.Utf8), std::nullopt);
    EXPECT_EQ(FromSystemLossy(row.Utf8), row.Lossy);
  }
}

TEST(CodePage, PlainAsciiLocaleIsReadAsUtf8) {
  // The C locale reports an ASCII charset, which InitLocale treats as UTF-8; the name checked
  // below is therefore not the locale's own.
  ScopedLocale locale("C");
  EXPECT_EQ(SystemCharset(), "UTF-8");
  EXPECT_EQ(FromSystem("Привет"), std::string("Привет"_oem));
}

TEST(CodePage, EveryCp1251ByteBecomesItsCp866Letter) {
  ScopedLocale locale("C.UTF-8");
  for (unsigned b = 0; b < 256; ++b) {
    const std::string cp1251 = Byte(b);
    SCOPED_TRACE("CP1251 byte " + Hex(cp1251));
    const auto utf8 = Iconv("CP1251", "UTF-8", cp1251);
    // Byte 0x98 is unassigned, so iconv gives nothing and "?" is expected. Other bytes reach CP866
    // through FromSystemLossy, which is why the test needs a UTF-8 locale.
    const std::string expected = utf8 ? FromSystemLossy(*utf8) : "?";
    EXPECT_EQ(Cp1251ToCp866(cp1251), expected);
  }
}

TEST(CodePage, Cp1251RowsThatMatter) {
  const struct {
    std::string Cp1251;
    std::string Cp866;
  } rows[] = {
      {"\xCF\xF0\xE8\xE2\xE5\xF2", std::string("Привет"_oem)},
      {"\xC0\xDF\xE0\xFF", std::string("АЯая"_oem)},
      {"\xA8\xB8", std::string("Ёё"_oem)},
      {"\xAA\xBA\xAF\xBF\xA1\xA2", std::string("ЄєЇїЎў"_oem)},
      {"\xB9\xB0\xB7\xA0\xA4", std::string("№°·\u00A0¤"_oem)},
      {"\x88\x98\xAB\xBB\xB2", "?????"},  // euro, unassigned, guillemets, Ukrainian I
      {"Artist - Title", "Artist - Title"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Hex(row.Cp1251));
    EXPECT_EQ(Cp1251ToCp866(row.Cp1251), row.Cp866);
  }
}

// Puts each test under a KOI8-R locale. A skip or a failed assertion in SetUp keeps the test body
// from running.
class Koi8CodePage : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    const auto koi8 = FindKoi8Locale(why);
    if (!koi8) GTEST_SKIP() << "SKIPPED: no KOI8-R locale: " << why;
    locale_.emplace(koi8->Name, koi8->LocalePath);
    // Catches a fall back to UTF-8, which InitLocale makes silently when it cannot open the
    // charset.
    ASSERT_EQ(SystemCharset(), "KOI8-R");
  }

  // Optional because the locale's name is known only once SetUp has searched for it. It is
  // released with the fixture after each test.
  std::optional<ScopedLocale> locale_;
};

TEST_F(Koi8CodePage, EveryLetterConvertsBothWaysExactly) {
  for (unsigned b = 0; b < 256; ++b) {
    if (!IsCp866Letter(b)) continue;
    const std::string cp866 = Byte(b);
    SCOPED_TRACE("CP866 byte " + Hex(cp866));
    const auto koi8 = Iconv("CP866", "KOI8-R", cp866);
    // Only bytes from 0xF2 up may lack a form: the Russian letters end with Ё and ё at 0xF0 and
    // 0xF1.
    if (!koi8) {
      // Є є Ї ї Ў ў: KOI8-R has no room for them.
      EXPECT_GE(b, 0xF2u);
      EXPECT_EQ(ToSystemExact(cp866), std::nullopt);
      EXPECT_EQ(ToSystem(cp866), "?");
      continue;
    }
    EXPECT_EQ(ToSystemExact(cp866), *koi8);
    EXPECT_EQ(ToSystem(cp866), *koi8);
    EXPECT_EQ(FromSystem(*koi8), cp866);
  }
}

TEST_F(Koi8CodePage, KnownLettersHaveTheirKoi8Bytes) {
  // ForeignCharset itself works through iconv, so these bytes are written out by hand to check the
  // result without it.
  EXPECT_EQ(ToSystem("АБВ абв Ёё Яя"_oem), "\xE1\xE2\xF7 \xC1\xC2\xD7 \xB3\xA3 \xF1\xD1");
  EXPECT_EQ(FromSystem("\xF0\xD2\xC9\xD7\xC5\xD4"), std::string("Привет"_oem));
}

TEST_F(Koi8CodePage, EveryKoi8ByteWithACp866FormComesBackUnchanged) {
  // Counts the bytes that took the second branch. Without the check at the end, the loop would
  // also pass if no byte had a form.
  int with_form = 0;
  for (unsigned b = 0; b < 256; ++b) {
    const std::string koi8 = Byte(b);
    SCOPED_TRACE("KOI8-R byte " + Hex(koi8));
    const auto cp866 = FromSystem(koi8);
    const auto witness = Iconv("KOI8-R", "CP866", koi8);
    if (!witness) {
      EXPECT_EQ(cp866, std::nullopt);
      EXPECT_EQ(FromSystemLossy(koi8), "?");
      continue;
    }
    ++with_form;
    EXPECT_EQ(cp866, witness);
    // Stops here when there is no value, because the next line dereferences it.
    ASSERT_TRUE(cp866.has_value());
    EXPECT_EQ(ToSystemExact(*cp866), koi8);
  }
  // ASCII, 66 letters and the box drawing and signs the two share.
  EXPECT_GT(with_form, 128 + 66);
}

}  // namespace
}  // namespace arbolet::platform
