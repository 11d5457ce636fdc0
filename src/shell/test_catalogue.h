#pragma once
// For tests: a message catalogue made of the texts given, open while the
// object lives, so that a test checks an error text to the byte without
// depending on the wording of the real resource file.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "shell/catalogue.h"
#include "shell/test_support.h"

namespace arbolet {

// The texts of the value and path helpers, in a form a test can predict.
inline constexpr std::string_view kHelperTexts =
    "550 = not a boolean: %s\n"
    "551 = create %s?\n"
    "552 = cannot create %s\n"
    "553 = no directory %s\n"
    "554 = no file %s\n"
    "555 = no closing quote: %s\n";

class TestCatalogue {
 public:
  // `texts` holds string-list lines such as "550 = not a boolean: %s\n".
  explicit TestCatalogue(std::string_view texts = kHelperTexts) {
    testing_support::TempDir dir;
    OpenCatalogue(dir.Write("test.Res", "[STRLIST]\n" + std::string(texts)));
  }
  ~TestCatalogue() { CloseCatalogue(); }
  TestCatalogue(const TestCatalogue&) = delete;
  TestCatalogue& operator=(const TestCatalogue&) = delete;
};

}  // namespace arbolet
