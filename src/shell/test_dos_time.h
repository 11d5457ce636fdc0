#pragma once
// DOS file times packed by hand, field by field, for the tests of the date
// and time helpers: the expected values do not come from the code under
// test.

#include <cstdint>

namespace arbolet::testing_support {

// The packed local date and time (the seconds halved, as the format keeps
// them).
inline std::uint32_t DosTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  return static_cast<std::uint32_t>(year - 1980) << 25 | static_cast<std::uint32_t>(month) << 21 |
         static_cast<std::uint32_t>(day) << 16 | static_cast<std::uint32_t>(hour) << 11 |
         static_cast<std::uint32_t>(minute) << 5 | static_cast<std::uint32_t>(second / 2);
}

}  // namespace arbolet::testing_support
