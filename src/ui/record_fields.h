#pragma once
// The fields of dialog data records: a text is a length byte and the
// characters (an input line of N characters takes N + 1 bytes); a cluster's
// value is 32 bits, low byte first. Records are byte arrays laid out as the
// dialog's controls follow one another, so a record struct is made of
// these fields alone.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tui/view.h"

namespace arbolet::ui {

// A text of up to 255 characters (an input line of 255).
using TextField = std::array<std::uint8_t, 256>;
// A decimal number of up to 20 characters (an input line of 20).
using NumberField = std::array<std::uint8_t, 21>;
using ValueField = std::array<std::uint8_t, 4>;

template <std::size_t N>
std::string FieldText(const std::array<std::uint8_t, N>& field) {
  const std::size_t length = std::min<std::size_t>(field[0], N - 1);
  return std::string(reinterpret_cast<const char*>(field.data()) + 1, length);
}

// Cut to what the field holds.
template <std::size_t N>
void SetFieldText(std::array<std::uint8_t, N>& field, std::string_view text) {
  field.fill(0);
  const std::size_t length = std::min(text.size(), N - 1);
  field[0] = static_cast<std::uint8_t>(length);
  std::copy_n(text.begin(), length, field.begin() + 1);
}

inline std::uint32_t FieldValue(const ValueField& field) {
  return static_cast<std::uint32_t>(field[0]) | static_cast<std::uint32_t>(field[1]) << 8 |
         static_cast<std::uint32_t>(field[2]) << 16 | static_cast<std::uint32_t>(field[3]) << 24;
}

inline void SetFieldValue(ValueField& field, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) field[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

template <typename T>
tui::Record RecordOf(T& record) {
  return tui::Record(reinterpret_cast<std::uint8_t*>(&record), sizeof record);
}

// Raises Error with catalogue text 1227 (the layout, its line 0, the
// reason) when the dialog's controls do not make a record of `size` bytes:
// the resource and the program disagree about the dialog.
void RequireRecordSize(const tui::View& dialog, std::size_t size, std::string_view layout);

}  // namespace arbolet::ui
