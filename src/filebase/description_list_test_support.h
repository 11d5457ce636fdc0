#pragma once
// What the tests of the description-list format share: the configuration
// keys that choose a list's layout, and a fixture whose configuration is the
// current one, so that the reader and the writer follow those keys.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "config/config.h"
#include "filebase/description_list_reader.h"
#include "filebase/file_entry_operations.h"
#include "shell/test_support.h"

namespace arbolet::testing_support {

// The keys of the main configuration that shape a description list.
struct ListLayout {
  int Formatting = 0;
  bool UseDLC = false;
  bool AlignDLC = false;
  int FileNameApi = 0;
};

class DescriptionListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OpenBuiltCatalogue();
    SetCurrentConfig(&config_);
  }
  void TearDown() override { SetCurrentConfig(nullptr); }

  void Apply(const ListLayout& layout) {
    config_.Formatting = static_cast<std::uint8_t>(layout.Formatting);
    config_.UseDLC = layout.UseDLC;
    config_.AlignDLC = layout.AlignDLC;
    config_.FileNameApi = static_cast<std::uint8_t>(layout.FileNameApi);
  }

  // Reads as ReadList does: parse, then tidy every entry.
  static DescriptionList Read(const std::string& contents) {
    DescriptionList list;
    ReadDescriptionList(contents, list);
    for (const auto& entry : list.All()) Tidy(*entry);
    return list;
  }

  Config config_;
};

}  // namespace arbolet::testing_support
