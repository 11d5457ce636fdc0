#pragma once
// The fields of the setup dialogs' data records, byte for byte as the
// dialogs' controls transfer them: a text is a length byte and room for its
// characters (an input line of that maximum length), a cluster's value is
// 32 bits, low byte first. Every member is bytes, so a record has no
// padding and its size is the dialog's data size.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "tui/view.h"

namespace arbolet::ui {

template <std::size_t Max>
struct TextField {
  static_assert(Max <= 255, "a length byte counts up to 255");
  std::uint8_t length = 0;
  char text[Max] = {};

  std::string Get() const { return std::string(text, std::min<std::size_t>(length, Max)); }
  void Set(std::string_view value) {
    length = static_cast<std::uint8_t>(std::min(value.size(), Max));
    std::memset(text, 0, Max);
    std::memcpy(text, value.data(), length);
  }
};

struct RecordValue {
  std::uint8_t bytes[4] = {};

  std::uint32_t Get() const {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
  }
  void Set(std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
  bool Has(std::uint32_t bit) const { return (Get() & bit) != 0; }
};

// Widths of the texts. An address in full form is at most 23 characters
// (65535:65535/65535.65535); the configuration's texts hold up to 255.
inline constexpr std::size_t kAddressText = 32;
inline constexpr std::size_t kNumberText = 20;
inline constexpr std::size_t kLongText = 255;

template <typename T>
tui::Record AsRecord(T& record) {
  return tui::Record(reinterpret_cast<std::uint8_t*>(&record), sizeof(T));
}

template <typename T>
const T& RecordOf(tui::ConstRecord bytes) {
  return *reinterpret_cast<const T*>(bytes.data());
}

}  // namespace arbolet::ui
