#include "shell/size_text.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace arbolet {

namespace {

struct Shape {
  char Unit;
  int Shift;     // the unit is 2 to this power bytes
  int Decimals;  // 0: whole units, truncated
};

Shape ShapeOf(double s) {
  if (s < 1024.0) return {'B', 0, 0};
  if (s < 10240.0) return {'K', 10, 2};
  if (s < 102400.0) return {'K', 10, 1};
  if (s < 1048576.0) return {'K', 10, 0};
  if (s < 10485760.0) return {'M', 20, 2};
  if (s < 104857600.0) return {'M', 20, 1};
  if (s < 1073741824.0) return {'M', 20, 0};
  if (s < 10737418240.0) return {'G', 30, 2};
  return {'G', 30, 1};
}

void Append(SizeTextBuffer& text, std::string_view part) {
  const std::size_t room = sizeof text.Bytes - text.Length;
  const std::size_t count = part.size() < room ? part.size() : room;
  std::memcpy(text.Bytes + text.Length, part.data(), count);
  text.Length += count;
}

void Append(SizeTextBuffer& text, char c) { Append(text, std::string_view(&c, 1)); }

// snprintf rather than a stream: the decimal separator must be the one of
// the locale the program took at start.
SizeTextBuffer Printed(double s, const Shape& shape) {
  const double divisor = std::ldexp(1.0, shape.Shift);
  SizeTextBuffer text;
  int written = 0;
  if (shape.Decimals == 0) {
    // Adding 0.0 turns the -0 of a small negative fraction into 0.
    written = std::snprintf(text.Bytes, sizeof text.Bytes, "%4.0f", std::trunc(s / divisor) + 0.0);
  } else {
    written = std::snprintf(text.Bytes, sizeof text.Bytes, shape.Decimals == 2 ? "%4.2f" : "%4.1f", s / divisor);
  }
  if (written > 0) text.Length = std::min(static_cast<std::size_t>(written), sizeof text.Bytes - 1);
  return text;
}

// Whole digits of `number` right-aligned in at least `width` places.
void AppendNumber(SizeTextBuffer& text, std::uint64_t number, std::size_t width) {
  char digits[24];
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number > 0);
  for (std::size_t i = count; i < width; ++i) Append(text, ' ');
  while (count > 0) Append(text, digits[--count]);
}

// A whole number of bytes below 2^53 is exact in a double and so is its
// quotient by the unit, a power of two: the text is worked out in integers,
// rounding exact halves to even as printf does.
SizeTextBuffer Computed(std::uint64_t bytes, const Shape& shape) {
  SizeTextBuffer text;
  if (shape.Decimals == 0) {
    AppendNumber(text, bytes >> shape.Shift, 4);
  } else {
    const std::uint64_t scale = shape.Decimals == 2 ? 100 : 10;
    const std::uint64_t divisor = std::uint64_t{1} << shape.Shift;
    const std::uint64_t scaled = bytes * scale;
    std::uint64_t rounded = scaled >> shape.Shift;
    const std::uint64_t remainder = scaled & (divisor - 1);
    if (2 * remainder > divisor || (2 * remainder == divisor && (rounded & 1) != 0)) ++rounded;
    const std::string_view point = std::localeconv()->decimal_point;
    // "%4.2f" pads the whole text, point and decimals included, to 4.
    const std::size_t tail = point.size() + static_cast<std::size_t>(shape.Decimals);
    AppendNumber(text, rounded / scale, tail < 4 ? 4 - tail : 1);
    Append(text, point);
    const std::uint64_t fraction = rounded % scale;
    if (shape.Decimals == 2) Append(text, static_cast<char>('0' + fraction / 10));
    Append(text, static_cast<char>('0' + fraction % 10));
  }
  return text;
}

}  // namespace

SizeTextBuffer SizeTextOf(double bytes) {
  const Shape shape = ShapeOf(bytes);
  constexpr double kExactLimit = 9007199254740992.0;  // 2^53
  const bool exact = bytes >= 0.0 && bytes < kExactLimit && std::floor(bytes) == bytes;
  SizeTextBuffer text = exact ? Computed(static_cast<std::uint64_t>(bytes), shape) : Printed(bytes, shape);
  Append(text, shape.Unit);
  return text;
}

std::string SizeText(std::uint64_t bytes) {
  return std::string(SizeTextOf(static_cast<double>(bytes)).View());
}

}  // namespace arbolet
