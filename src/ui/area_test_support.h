#pragma once
// An area for the tests of the browser and of moving entries: its own
// directory in a temporary directory, and a list file there.

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "config/area_base.h"
#include "shell/test_support.h"

namespace arbolet::ui::testing_support {

using arbolet::testing_support::OpenBuiltCatalogue;
using arbolet::testing_support::TempDir;
using arbolet::testing_support::TestLog;

// Adds to `base` the area `name` with the directory `name` under `dir` and
// the list file files.bbs there holding `list`.
inline FileArea& AddListedArea(AreaBase& base, const TempDir& dir, const std::string& name,
                               const std::string& list) {
  auto area = std::make_unique<FileArea>(name);
  std::filesystem::create_directories(dir.File(name));
  area->DLPath.insert(dir.File(name) + "/");
  area->FileList = dir.Write(name + "/files.bbs", list);
  return base.AddArea(std::move(area));
}

}  // namespace arbolet::ui::testing_support
