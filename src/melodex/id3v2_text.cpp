#include "melodex/id3v2_text.h"

#include "melodex/ansi_to_oem.h"
#include "melodex/clean_field.h"
#include "melodex/unicode_to_oem.h"

namespace arbolet::melodex {

namespace {

enum class Encoding : unsigned char { Latin1 = 0, Utf16 = 1, Utf16BigEndian = 2, Utf8 = 3 };

std::string FirstLatin1String(std::string_view bytes) {
  return AnsiToOem(bytes.substr(0, bytes.find('\0')));
}

// UTF-16 code units up to the first NUL unit, in the order the byte-order
// mark gives; without one, in `bigEndian` order. A surrogate without its
// partner is no character.
std::string FirstUtf16String(std::string_view bytes, bool bigEndian) {
  const auto unitAt = [&](std::size_t at, bool big) -> char32_t {
    const auto first = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    return big ? char32_t(first << 8 | second) : char32_t(second << 8 | first);
  };
  std::size_t at = 0;
  if (bytes.size() >= 2) {
    if (unitAt(0, true) == 0xFEFF) {
      bigEndian = true;
      at = 2;
    } else if (unitAt(0, true) == 0xFFFE) {
      bigEndian = false;
      at = 2;
    }
  }
  std::string out;
  while (at + 1 < bytes.size()) {
    const char32_t unit = unitAt(at, bigEndian);
    at += 2;
    if (unit == 0) break;
    char32_t code = unit;
    if (unit >= 0xD800 && unit < 0xDC00 && at + 1 < bytes.size()) {
      const char32_t low = unitAt(at, bigEndian);
      if (low >= 0xDC00 && low < 0xE000) {
        code = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        at += 2;
      } else {
        code = kNoCharacter;
      }
    } else if (unit >= 0xD800 && unit < 0xE000) {
      code = kNoCharacter;
    }
    AppendOem(code, out);
  }
  return out;
}

// One character of UTF-8 at `at`, which moves past it; a byte that starts
// no well-formed sequence (a stray continuation byte, an overlong form, a
// surrogate, a code past U+10FFFF, a cut sequence) is no character.
char32_t NextUtf8(std::string_view bytes, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(bytes[at++]);
  if (lead < 0x80) return lead;
  int length = 0;
  char32_t code = 0;
  char32_t least = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 1, code = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 2, code = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 3, code = lead & 0x07, least = 0x10000;
  } else {
    return kNoCharacter;
  }
  std::size_t next = at;
  for (int i = 0; i < length; ++i, ++next) {
    if (next >= bytes.size()) return kNoCharacter;
    const auto byte = static_cast<unsigned char>(bytes[next]);
    if ((byte & 0xC0) != 0x80) return kNoCharacter;
    code = code << 6 | (byte & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return kNoCharacter;
  at = next;
  return code;
}

std::string FirstUtf8String(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\0'));
  std::string out;
  for (std::size_t at = 0; at < bytes.size();) AppendOem(NextUtf8(bytes, at), out);
  return out;
}

}  // namespace

std::optional<std::string> Id3v2Text(std::string_view frameData) {
  if (frameData.empty()) return std::nullopt;
  const std::string_view text = frameData.substr(1);
  std::string oem;
  switch (static_cast<Encoding>(frameData[0])) {
    case Encoding::Latin1:
      oem = FirstLatin1String(text);
      break;
    case Encoding::Utf16:
      // Without its byte-order mark the text is most likely from a Windows
      // tagger, which writes little-endian.
      oem = FirstUtf16String(text, false);
      break;
    case Encoding::Utf16BigEndian:
      oem = FirstUtf16String(text, true);
      break;
    case Encoding::Utf8:
      oem = FirstUtf8String(text);
      break;
    default:
      return std::nullopt;
  }
  std::string field = CleanField(oem);
  if (field.size() > kId3v2FieldLimit)
    field = CleanField(std::string_view(field).substr(0, kId3v2FieldLimit));
  if (field.empty()) return std::nullopt;
  return field;
}

}  // namespace arbolet::melodex
