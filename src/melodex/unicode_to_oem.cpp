#include "melodex/unicode_to_oem.h"

#include <optional>

#include "melodex/cp866_literal.h"

namespace arbolet::melodex {

namespace {

// The CP866 byte of `code`, when CP866 has the character.
std::optional<char> Cp866Byte(char32_t code) {
  if (code < 0x80) return static_cast<char>(code);
  for (unsigned i = 0; i < 128; ++i)
    if (cp866_detail::kHighHalf[i] == code) return static_cast<char>(0x80 + i);
  return std::nullopt;
}

// Stand-ins for U+00A0..U+00FF (the signs and accented letters of Latin-1);
// the four CP866 holds (no-break space, currency sign, degree, middle dot)
// never reach this table.
constexpr std::string_view kLatin1[96] = {
    " ",  "!",   "c", "GBP", "",    "JPY", "|",   "S",   // A0..A7
    "\"", "(c)", "a", "\"",  "-",   "",    "(R)", "-",   // A8..AF
    "",   "+-",  "2", "3",   "'",   "u",   "P",   "",    // B0..B7
    ",",  "1",   "o", "\"",  "1/4", "1/2", "3/4", "?",   // B8..BF
    "A",  "A",   "A", "A",   "A",   "A",   "AE",  "C",   // C0..C7
    "E",  "E",   "E", "E",   "I",   "I",   "I",   "I",   // C8..CF
    "D",  "N",   "O", "O",   "O",   "O",   "O",   "x",   // D0..D7
    "O",  "U",   "U", "U",   "U",   "Y",   "Th",  "ss",  // D8..DF
    "a",  "a",   "a", "a",   "a",   "a",   "ae",  "c",   // E0..E7
    "e",  "e",   "e", "e",   "i",   "i",   "i",   "i",   // E8..EF
    "d",  "n",   "o", "o",   "o",   "o",   "o",   "/",   // F0..F7
    "o",  "u",   "u", "u",   "u",   "y",   "th",  "y",   // F8..FF
};

// Stand-ins for U+0100..U+017F (Latin Extended-A: the letters of Polish,
// Czech, Turkish, Baltic and other alphabets): the plain letter.
constexpr std::string_view kLatinExtendedA[128] = {
    "A", "a", "A",  "a",  "A", "a", "C", "c", "C", "c",  "C", "c", "C", "c", "D", "d",  // 0100
    "D", "d", "E",  "e",  "E", "e", "E", "e", "E", "e",  "E", "e", "G", "g", "G", "g",  // 0110
    "G", "g", "G",  "g",  "H", "h", "H", "h", "I", "i",  "I", "i", "I", "i", "I", "i",  // 0120
    "I", "i", "IJ", "ij", "J", "j", "K", "k", "k", "L",  "l", "L", "l", "L", "l", "L",  // 0130
    "l", "L", "l",  "N",  "n", "N", "n", "N", "n", "'n", "N", "n", "O", "o", "O", "o",  // 0140
    "O", "o", "OE", "oe", "R", "r", "R", "r", "R", "r",  "S", "s", "S", "s", "S", "s",  // 0150
    "S", "s", "T",  "t",  "T", "t", "T", "t", "U", "u",  "U", "u", "U", "u", "U", "u",  // 0160
    "U", "u", "U",  "u",  "W", "w", "Y", "y", "Y", "Z",  "z", "Z", "z", "Z", "z", "s",  // 0170
};

// Stand-ins for the Cyrillic letters of U+0400..U+045F that CP866 lacks, the
// way Russian writes them: Ukrainian and Belarusian І і as the Latin letters
// that look alike, Serbian and Macedonian letters by their Russian
// transcription.
std::optional<std::string_view> CyrillicStandIn(char32_t code) {
  switch (code) {
    case 0x0400:
      return "Е"_oem;
    case 0x0402:
      return "Дж"_oem;
    case 0x0403:
      return "Г"_oem;
    case 0x0405:
      return "Дз"_oem;
    case 0x0406:
      return "I";
    case 0x0408:
      return "Й"_oem;
    case 0x0409:
      return "Ль"_oem;
    case 0x040A:
      return "Нь"_oem;
    case 0x040B:
      return "Ч"_oem;
    case 0x040C:
      return "К"_oem;
    case 0x040D:
      return "И"_oem;
    case 0x040F:
      return "Дж"_oem;
    case 0x0450:
      return "е"_oem;
    case 0x0452:
      return "дж"_oem;
    case 0x0453:
      return "г"_oem;
    case 0x0455:
      return "дз"_oem;
    case 0x0456:
      return "i";
    case 0x0458:
      return "й"_oem;
    case 0x0459:
      return "ль"_oem;
    case 0x045A:
      return "нь"_oem;
    case 0x045B:
      return "ч"_oem;
    case 0x045C:
      return "к"_oem;
    case 0x045D:
      return "и"_oem;
    case 0x045F:
      return "дж"_oem;
    case 0x0490:
      return "Г"_oem;
    case 0x0491:
      return "г"_oem;
    default:
      return std::nullopt;
  }
}

// Stand-ins for punctuation, spaces and signs beyond Latin-1.
std::optional<std::string_view> SignStandIn(char32_t code) {
  if (code >= 0x2000 && code <= 0x200A) return " ";  // spaces of every width
  if (code >= 0x2010 && code <= 0x2015) return "-";  // hyphens and dashes
  switch (code) {
    case 0x200B:
    case 0x200C:
    case 0x200D:
    case 0x2060:
    case 0xFEFF:
      return "";  // characters of no width
    case 0x2028:
    case 0x2029:
    case 0x3000:
      return " ";  // line and paragraph separators, the ideographic space
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x201B:
    case 0x2032:
      return "'";
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x201F:
    case 0x2033:
      return "\"";
    case 0x2020:
    case 0x2021:
      return "+";
    case 0x2022:
      return "∙"_oem;
    case 0x2026:
      return "...";
    case 0x2030:
      return "%o";
    case 0x2039:
      return "<";
    case 0x203A:
      return ">";
    case 0x20AC:
      return "EUR";
    case 0x2122:
      return "(TM)";
    case 0x2212:
      return "-";
    default:
      return std::nullopt;
  }
}

std::string_view StandIn(char32_t code) {
  if (code >= 0x80 && code < 0xA0) return " ";  // the C1 controls
  if (code >= 0xA0 && code < 0x100) return kLatin1[code - 0xA0];
  if (code >= 0x100 && code < 0x180) return kLatinExtendedA[code - 0x100];
  if (const auto cyrillic = CyrillicStandIn(code)) return *cyrillic;
  if (const auto sign = SignStandIn(code)) return *sign;
  return "?";
}

}  // namespace

void AppendOem(char32_t code, std::string& out) {
  if (const std::optional<char> byte = Cp866Byte(code)) {
    out += *byte;
    return;
  }
  out += StandIn(code);
}

std::string UnicodeToOem(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char32_t code : text) AppendOem(code, out);
  return out;
}

}  // namespace arbolet::melodex
