/*
 * Converts text between CP866, the locale's character set and CP1251, with Unicode in the middle.
 * InitLocale sets a shared state to one of two modes: UTF-8, served by the tables and decoder
 * here, or a foreign set, served by iconv. The system conversions pass pure ASCII straight through
 * and otherwise follow that state, so a foreign locale has no effect on them until InitLocale has
 * run. The exact conversions give nothing for a character without a counterpart, while the lossy
 * ones put "?" there.
 */
#include "platform/code_page.h"

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cstring>

#include "platform/directory_cache.h"
#include "text/cp866_literal.h"

namespace arbolet::platform {
namespace {

// Lies above 0x10FFFF, the last Unicode code point, so it cannot be mistaken for a character.
constexpr char32_t kNoCharacter = 0xFFFFFFFF;

constexpr char32_t Cp866ToUnicode(unsigned char byte) {
  return byte < 0x80 ? byte : cp866_detail::kHighHalf[byte - 0x80];
}

// Unicode code points of CP1251 bytes 0x80..0xFF; 0x98 is unassigned.
constexpr char32_t kCp1251HighHalf[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    kNoCharacter, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E,
    0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE,
    0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454,
    0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416,
    0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422,
    0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E,
    0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A,
    0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446,
    0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

struct UnicodeToCp866Entry {
  char32_t code;
  unsigned char byte;
};

// The upper half of CP866 sorted by code point, for the way back.
const std::array<UnicodeToCp866Entry, 128>& ReverseTable() {
  // Built on the first call and kept. UnicodeToCp866 searches it by halves, so it must stay sorted
  // by code.
  static const std::array<UnicodeToCp866Entry, 128> table = [] {
    std::array<UnicodeToCp866Entry, 128> t{};
    for (unsigned i = 0; i < 128; ++i)
      t[i] = {cp866_detail::kHighHalf[i], static_cast<unsigned char>(0x80 + i)};
    std::sort(t.begin(), t.end(), [](auto a, auto b) { return a.code < b.code; });
    return t;
  }();
  return table;
}

// The CP866 byte of a code point, or -1 when CP866 has none.
int UnicodeToCp866(char32_t code) {
  // ASCII maps to itself and is not in the table, which holds only bytes 0x80 to 0xFF.
  if (code < 0x80) return static_cast<int>(code);
  const auto& table = ReverseTable();
  const auto it = std::lower_bound(table.begin(), table.end(), code,
                                   [](const UnicodeToCp866Entry& e, char32_t c) { return e.code < c; });
  // lower_bound stops at the first code not below the one sought, which may be a different
  // character, so equality is checked. U+0401 gives byte 0xF0.
  if (it == table.end() || it->code != code) return -1;
  return it->byte;
}

// Writes at most three bytes, so the code must be below 0x10000, as the CP866 characters are.
// U+0416 becomes 0xC0 | 0x10 and 0x80 | 0x16, that is D0 96.
void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Decodes one UTF-8 character at `at`; strict (no overlong forms, no
// surrogates), because a name that smuggles "/" in an overlong form must
// not pass. Returns the length used, 0 when the bytes are not UTF-8.
std::size_t DecodeUtf8(std::string_view text, std::size_t at, char32_t& code) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const std::size_t left = text.size() - at;
  // Read without a check, so the caller must pass an `at` inside the text.
  const unsigned char lead = byte(0);
  std::size_t length;
  // The smallest code that needs this many bytes. C0 AF decodes to 0x2F, below the two-byte
  // minimum of 0x80, and is refused.
  char32_t minimum;
  if (lead < 0x80) {
    code = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, minimum = 0x80, code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, minimum = 0x800, code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, minimum = 0x10000, code = lead & 0x07;
  } else {
    return 0;
  }
  // Keeps the loop below from reading past the end when the text stops in the middle of a
  // character.
  if (left < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(i) & 0x3F);
  }
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// UTF-8 -> CP866; `lossy` puts "?" where a character is not UTF-8 or has no
// CP866 form, otherwise such a character makes the result empty.
std::optional<std::string> Utf8ToCp866(std::string_view utf8, bool lossy) {
  std::string out;
  // A character of one or more bytes becomes one CP866 byte, so the result never outgrows the
  // input.
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    char32_t code = 0;
    const std::size_t length = DecodeUtf8(utf8, at, code);
    const int byte = length ? UnicodeToCp866(code) : -1;
    if (byte < 0) {
      if (!lossy) return std::nullopt;
      out += '?';
      // A valid character without a CP866 form is skipped whole and gives one "?". Bytes that do
      // not decode are skipped singly, so the three bytes of an encoded surrogate give three.
      at += length ? length : 1;
      continue;
    }
    out += static_cast<char>(byte);
    at += length;
  }
  return out;
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The system's character set when it is not UTF-8: each CP866 byte's form
// there, and a converter from it to UTF-8.
class ForeignCharset {
 public:
  ForeignCharset() = default;
  ~ForeignCharset() { Reset(); }
  // The object owns an iconv descriptor, and a copy would close it a second time.
  ForeignCharset(const ForeignCharset&) = delete;
  ForeignCharset& operator=(const ForeignCharset&) = delete;

  // Resets first, so a failed Open leaves the object closed and without forms. The converter into
  // the charset is needed only to fill the table; the one out of it is kept for ToUtf8.
  bool Open(const std::string& charset) {
    Reset();
    iconv_t to = iconv_open(charset.c_str(), "UTF-8");
    if (to == reinterpret_cast<iconv_t>(-1)) return false;
    from_ = iconv_open("UTF-8", charset.c_str());
    if (from_ == reinterpret_cast<iconv_t>(-1)) {
      iconv_close(to);
      return false;
    }
    for (unsigned b = 0; b < 256; ++b) {
      std::string utf8;
      AppendUtf8(utf8, Cp866ToUnicode(static_cast<unsigned char>(b)));
      // Converted exactly, so a byte without a form there stays empty. ToSystem turns that into
      // "?" and ToSystemExact into no result.
      forms_[b] = Convert(to, utf8, false);
    }
    iconv_close(to);
    return true;
  }

  void Reset() {
    if (from_ != reinterpret_cast<iconv_t>(-1)) iconv_close(from_);
    // This value marks a closed converter, so a repeated Reset or the destructor does not close it
    // again.
    from_ = reinterpret_cast<iconv_t>(-1);
    for (auto& form : forms_) form.reset();
  }

  const std::optional<std::string>& Form(unsigned char cp866) const { return forms_[cp866]; }
  std::optional<std::string> ToUtf8(std::string_view text, bool lossy) const {
    return Convert(from_, text, lossy);
  }

 private:
  // Runs iconv over the whole text; an invalid or incomplete sequence makes
  // the result empty, or becomes "?" when `lossy`.
  static std::optional<std::string> Convert(iconv_t converter, std::string_view text, bool lossy) {
    // The converter is reused between texts, and an earlier one may have stopped halfway. This
    // returns it to its initial shift state.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    char* in = const_cast<char*>(text.data());
    std::size_t in_left = text.size();
    char buffer[1024];
    while (in_left > 0) {
      char* out_at = buffer;
      std::size_t out_left = sizeof buffer;
      const std::size_t result = iconv(converter, &in, &in_left, &out_at, &out_left);
      // Appended before the result is looked at, because a call that fails may already have
      // converted the part ahead of the failure.
      out.append(buffer, static_cast<std::size_t>(out_at - buffer));
      if (result != static_cast<std::size_t>(-1)) continue;
      // The buffer was full. iconv has moved `in` past what it converted, so the next round goes
      // on from there with an empty buffer.
      if (errno == E2BIG) continue;
      if (!lossy) return std::nullopt;
      out += '?';
      // Steps over one byte of the bad or incomplete sequence, which also ensures that the loop
      // ends.
      ++in, --in_left;
      iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
    char* out_at = buffer;
    std::size_t out_left = sizeof buffer;
    // A null input makes iconv write the closing shift sequence that a stateful character set may
    // need.
    iconv(converter, nullptr, nullptr, &out_at, &out_left);
    out.append(buffer, static_cast<std::size_t>(out_at - buffer));
    return out;
  }

  iconv_t from_ = reinterpret_cast<iconv_t>(-1);
  std::array<std::optional<std::string>, 256> forms_;
};

struct CodePageState {
  // The defaults match InitLocale's fallback, so conversions made before it treat system text as
  // UTF-8.
  std::string charset = "UTF-8";
  bool utf8 = true;
  ForeignCharset foreign;
};

CodePageState& State() {
  static CodePageState state;
  return state;
}

// Touches only a to z, so the comparison of charset names does not depend on the locale being set
// up.
std::string UpperAscii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// The C and POSIX locales report plain ASCII. File names on such a system
// are UTF-8 all the same (cron starts programs that way), and reading them
// as UTF-8 changes nothing that ASCII can express.
bool ActsAsUtf8(const std::string& charset) {
  const std::string upper = UpperAscii(charset);
  return upper.empty() || upper == "UTF-8" || upper == "UTF8" || upper == "ANSI_X3.4-1968" ||
         upper == "ASCII" || upper == "US-ASCII";
}

}  // namespace

void InitLocale() {
  // Cached listings were read through the old character set.
  DirectoryCache::Instance().Clear();
  // Must come before nl_langinfo, which reports the character set of the locale in force.
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  const std::string charset = codeset ? codeset : "";
  CodePageState& state = State();
  // When iconv cannot open the charset, control falls through to the UTF-8 mode below.
  if (!ActsAsUtf8(charset) && state.foreign.Open(charset)) {
    state.charset = charset;
    state.utf8 = false;
    return;
  }
  // Drops the converter and forms left by an earlier foreign locale.
  state.foreign.Reset();
  state.charset = "UTF-8";
  state.utf8 = true;
}

std::string SystemCharset() { return State().charset; }

std::string ToSystem(std::string_view cp866) {
  if (IsAscii(cp866)) return std::string(cp866);
  const CodePageState& state = State();
  std::string out;
  // A CP866 character takes at most three bytes in UTF-8.
  out.reserve(cp866.size() * 3);
  for (char c : cp866) {
    const auto byte = static_cast<unsigned char>(c);
    if (state.utf8) {
      AppendUtf8(out, Cp866ToUnicode(byte));
    } else if (const auto& form = state.foreign.Form(byte)) {
      out += *form;
    } else {
      out += '?';
    }
  }
  return out;
}

std::optional<std::string> ToSystemExact(std::string_view cp866) {
  if (IsAscii(cp866)) return std::string(cp866);
  const CodePageState& state = State();
  // In UTF-8 mode each CP866 byte has a form, so ToSystem puts in no "?" and its result is exact.
  if (state.utf8) return ToSystem(cp866);
  std::string out;
  for (char c : cp866) {
    const auto& form = state.foreign.Form(static_cast<unsigned char>(c));
    if (!form) return std::nullopt;
    out += *form;
  }
  return out;
}

std::optional<std::string> FromSystem(std::string_view system) {
  if (IsAscii(system)) return std::string(system);
  const CodePageState& state = State();
  if (state.utf8) return Utf8ToCp866(system, false);
  // Goes through UTF-8 in two steps, and either may fail: the bytes may be invalid in the charset,
  // or the character may be absent from CP866.
  const auto utf8 = state.foreign.ToUtf8(system, false);
  if (!utf8) return std::nullopt;
  return Utf8ToCp866(*utf8, false);
}

std::string FromSystemLossy(std::string_view system) {
  if (IsAscii(system)) return std::string(system);
  const CodePageState& state = State();
  if (state.utf8) return *Utf8ToCp866(system, true);
  // A lossy conversion always has a value, so both can be dereferenced. A "?" from the first step
  // is ASCII and passes the second unchanged.
  return *Utf8ToCp866(*state.foreign.ToUtf8(system, true), true);
}

std::string Cp1251ToCp866(std::string_view cp1251) {
  std::string out;
  out.reserve(cp1251.size());
  for (char c : cp1251) {
    const auto byte = static_cast<unsigned char>(c);
    // Byte 0xCF gives U+041F, which UnicodeToCp866 turns into 0x8F.
    const char32_t code = byte < 0x80 ? byte : kCp1251HighHalf[byte - 0x80];
    const int cp866 = code == kNoCharacter ? -1 : UnicodeToCp866(code);
    out += cp866 < 0 ? '?' : static_cast<char>(cp866);
  }
  return out;
}

}  // namespace arbolet::platform
