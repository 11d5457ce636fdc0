#include "shell/size_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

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
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(fraction, "1,50K");
  EXPECT_EQ(whole, " 100K");
}

}  // namespace
}  // namespace arbolet
