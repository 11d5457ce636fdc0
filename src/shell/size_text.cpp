#include "shell/size_text.h"

#include <cmath>
#include <cstdio>

namespace arbolet {

namespace {

constexpr double kKilo = 1024.0;
constexpr double kMega = 1048576.0;
constexpr double kGiga = 1073741824.0;

// snprintf rather than a stream: the decimal separator must be the one of
// the locale the program took at start.
std::string Printed(const char* format, double value, char unit) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return std::string(buffer) + unit;
}

std::string WholeUnits(double value, char unit) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%4lld", static_cast<long long>(std::trunc(value)));
  return std::string(buffer) + unit;
}

}  // namespace

std::string SizeText(std::uint64_t bytes) {
  const double s = static_cast<double>(bytes);
  if (s < 1024.0) return WholeUnits(s, 'B');
  if (s < 10240.0) return Printed("%4.2f", s / kKilo, 'K');
  if (s < 102400.0) return Printed("%4.1f", s / kKilo, 'K');
  if (s < 1048576.0) return WholeUnits(s / kKilo, 'K');
  if (s < 10485760.0) return Printed("%4.2f", s / kMega, 'M');
  if (s < 104857600.0) return Printed("%4.1f", s / kMega, 'M');
  if (s < 1073741824.0) return WholeUnits(s / kMega, 'M');
  if (s < 10737418240.0) return Printed("%4.2f", s / kGiga, 'G');
  return Printed("%4.1f", s / kGiga, 'G');
}

}  // namespace arbolet
