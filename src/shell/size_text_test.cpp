#include "shell/size_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "shell/test_support.h"

namespace arbolet {
namespace {

TEST(SizeText, PicksUnitAndPrecisionByThreshold) {
  struct Case {
    std::uint64_t bytes;
    std::string_view text;
  };
  const Case cases[] = {
      {0, "   0B"},
      {1, "   1B"},
      {1023, "1023B"},
      {1024, "1.00K"},
      {1536, "1.50K"},
      {10239, "10.00K"},  // 9.999 rounds up in the two-decimal form
      {10240, "10.0K"},
      {102399, "100.0K"},
      {102400, " 100K"},
      {1048575, "1023K"},
      {1048576, "1.00M"},
      {10485760, "10.0M"},
      {104857600, " 100M"},
      {1073741823, "1023M"},
      {1073741824, "1.00G"},
      {10737418239ULL, "10.00G"},
      {10737418240ULL, "10.0G"},
      {1099511627776ULL, "1024.0G"},
  };
  for (const Case& c : cases) EXPECT_EQ(SizeText(c.bytes), c.text) << c.bytes;
}

// The text is worked out in integers wherever the size is a whole number of
// bytes; it must be the very text printf gives, exact halves (which occur,
// since units are powers of two) rounded to even included.
std::string PrintedSize(double s) {
  const char unit = s < 1024.0 ? 'B' : s < 1048576.0 ? 'K' : s < 1073741824.0 ? 'M' : 'G';
  const double divisor = unit == 'B' ? 1.0 : unit == 'K' ? 1024.0 : unit == 'M' ? 1048576.0 : 1073741824.0;
  const double units = s / divisor;
  char buffer[64];
  if (units < 10.0 && unit != 'B') {
    std::snprintf(buffer, sizeof buffer, "%4.2f", units);
  } else if (units < 100.0 && unit != 'B') {
    std::snprintf(buffer, sizeof buffer, "%4.1f", units);
  } else if (unit == 'G') {
    std::snprintf(buffer, sizeof buffer, "%4.1f", units);
  } else {
    std::snprintf(buffer, sizeof buffer, "%4.0f", std::trunc(units));
  }
  return std::string(buffer) + unit;
}

TEST(SizeText, WholeBytesGiveWhatPrintfGives) {
  std::mt19937_64 random(20261222);
  std::vector<double> sizes = {1034.24, 1029.12, 10234.88, 1048576.0 * 2.125, 1048576.0 * 2.375,
                               1048576.0 * 9.995, 1073741824.0 * 1.005, 1024.0 * 1.125};
  for (int i = 0; i < 200000; ++i) {
    const int magnitude = static_cast<int>(random() % 40);
    sizes.push_back(static_cast<double>(random() % (std::uint64_t{1} << magnitude)));
  }
  for (double s : sizes) {
    const double whole = std::floor(s);
    ASSERT_EQ(std::string(SizeTextOf(whole).View()), PrintedSize(whole)) << std::fixed << whole;
  }
}

TEST(SizeText, TakesAnyNumberAScriptComputes) {
  struct Case {
    double bytes;
    std::string_view text;
  };
  const Case cases[] = {
      {1536.7, "1.50K"}, {-5.5, "  -5B"}, {-0.4, "   0B"},
  };
  for (const Case& c : cases) EXPECT_EQ(SizeTextOf(c.bytes).View(), c.text) << c.bytes;
  EXPECT_EQ(SizeTextOf(-INFINITY).View(), "-infB");
}

// Takes a Russian numeric locale for LC_NUMERIC: the system's, or one that
// localedef makes into `dir` (found through LOCPATH). False when neither is
// possible.
bool TakeRussianNumbers(const testing_support::TempDir& dir) {
  if (std::setlocale(LC_NUMERIC, "ru_RU.UTF-8") != nullptr) return true;
  const std::string made = dir.File("ru_RU.UTF-8");
  const std::string command = "localedef -i ru_RU -f UTF-8 '" + made + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0 && !std::filesystem::exists(made + "/LC_NUMERIC")) return false;
  ::setenv("LOCPATH", dir.Path().c_str(), 1);
  const bool taken = std::setlocale(LC_NUMERIC, "ru_RU.UTF-8") != nullptr;
  ::unsetenv("LOCPATH");
  return taken;
}

// The fraction follows the process's locale, as every number the sysop reads.
TEST(SizeText, UsesTheLocaleDecimalSeparator) {
  testing_support::TempDir dir;
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  if (!TakeRussianNumbers(dir)) GTEST_SKIP() << "no ru_RU locale and localedef cannot make one";
  const std::string fraction = SizeText(1536);
  const std::string whole = SizeText(102400);
  const std::string computed = std::string(SizeTextOf(1536.5).View());
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(fraction, "1,50K");
  EXPECT_EQ(whole, " 100K");
  EXPECT_EQ(computed, "1,50K");
}

}  // namespace
}  // namespace arbolet
