#pragma once
// Helpers of the ftn tests: golden bytes built by hand, local times, and
// scratch directories.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace arbolet::test {

inline std::string Word(std::uint16_t value) {
  return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

inline std::string Zeros(std::size_t count) {
  return std::string(count, '\0');
}

// A text and its zero byte.
inline std::string Z(std::string_view text) {
  return std::string(text) + '\0';
}

// Text padded with zeros to a field width.
inline std::string Field(std::string_view text, std::size_t width) {
  std::string field(text.substr(0, width));
  field.resize(width, '\0');
  return field;
}

// A local time of the calendar, field by field.
inline platform::LocalTime Time(int year, int month, int day, int hour, int minute, int second) {
  platform::LocalTime t;
  t.Year = year;
  t.Month = month;
  t.Day = day;
  t.Hour = hour;
  t.Minute = minute;
  t.Second = second;
  return t;
}

// The seconds of that local time.
inline std::int64_t Stamp(int year, int month, int day, int hour, int minute, int second) {
  return platform::FromLocalTime(Time(year, month, day, hour, minute, second));
}

// A fresh empty directory under the system's temporary directory, removed
// with the object.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    path_ = std::filesystem::temp_directory_path() /
            ("ftn_test_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + "_" +
             std::to_string(platform::TickCount()));
    std::filesystem::create_directories(path_);
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string Path() const { return path_.generic_string() + "/"; }
  std::string File(std::string_view name) const { return (path_ / name).generic_string(); }
  void Write(std::string_view name, std::string_view bytes) const {
    std::ofstream out(File(name), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::string Read(std::string_view name) const {
    std::ifstream in(File(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path path_;
};

}  // namespace arbolet::test
