#pragma once
// Texts written in the sources in UTF-8 become CP866 bytes at compile time:
// "Коpявый адpес"_oem is a std::string_view over CP866 bytes stored in the
// binary. A character that CP866 cannot hold stops the build, so no text can
// reach a file in any other code page.

#include <array>
#include <cstddef>
#include <string_view>

namespace arbolet {

namespace cp866_detail {

// Unicode code points of CP866 bytes 0x80..0xFF, in order.
inline constexpr char32_t kHighHalf[128] = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B,
    0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433,
    0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B,
    0x044C, 0x044D, 0x044E, 0x044F, 0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

template <std::size_t N>
struct Utf8Literal {
  char bytes[N]{};
  consteval Utf8Literal(const char (&text)[N]) {
    for (std::size_t i = 0; i < N; ++i) bytes[i] = text[i];
  }
  static constexpr std::size_t kLength = N - 1;
};

struct Decoded {
  char32_t code;
  std::size_t length;
};

constexpr Decoded DecodeAt(const char* bytes, std::size_t size, std::size_t at) {
  const auto byte = [&](std::size_t i) {
    if (at + i >= size) throw "truncated UTF-8 sequence in a text literal";
    return static_cast<unsigned char>(bytes[at + i]);
  };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  if ((lead & 0xE0) == 0xC0) return {char32_t((lead & 0x1F) << 6 | (byte(1) & 0x3F)), 2};
  if ((lead & 0xF0) == 0xE0)
    return {char32_t((lead & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F)), 3};
  throw "character outside the Basic Multilingual Plane in a text literal";
}

constexpr unsigned char ToCp866(char32_t code) {
  if (code < 0x80) return static_cast<unsigned char>(code);
  for (unsigned i = 0; i < 128; ++i)
    if (kHighHalf[i] == code) return static_cast<unsigned char>(0x80 + i);
  throw "character without a CP866 form in a text literal";
}

template <Utf8Literal S>
constexpr std::size_t EncodedLength() {
  std::size_t count = 0;
  for (std::size_t at = 0; at < S.kLength; ++count) at += DecodeAt(S.bytes, S.kLength, at).length;
  return count;
}

template <Utf8Literal S>
struct Encoded {
  static constexpr std::size_t kSize = EncodedLength<S>();
  static constexpr std::array<char, kSize + 1> kBytes = [] {
    std::array<char, kSize + 1> out{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < kSize; ++i) {
      const Decoded d = DecodeAt(S.bytes, S.kLength, at);
      out[i] = static_cast<char>(ToCp866(d.code));
      at += d.length;
    }
    return out;
  }();
};

}  // namespace cp866_detail

// The CP866 form of a UTF-8 literal, computed by the compiler.
template <cp866_detail::Utf8Literal S>
consteval std::string_view operator""_oem() {
  using E = cp866_detail::Encoded<S>;
  return std::string_view(E::kBytes.data(), E::kSize);
}

}  // namespace arbolet
