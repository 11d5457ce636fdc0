#pragma once
// What the tests of the area and echo editors share: an area base and a
// temporary directory for its areas, a program on an in-memory screen with
// the built catalogue, and the steps that drive an editor's dialog of type
// `Dialog` and read back what it shows.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "config/area_base.h"
#include "shell/test_support.h"
#include "tui/commands.h"
#include "tui/memory_terminal.h"
#include "tui/program.h"
#include "ui/record_fields.h"
#include "ui/screen_test_support.h"

namespace arbolet::ui::testing_support {

template <typename Dialog>
class EditorFixture : public ::testing::Test {
 protected:
  using Record = std::remove_cvref_t<decltype(std::declval<Dialog&>().CurrentRecord())>;

  static void SetUpTestSuite() { OpenBuiltCatalogue(); }

  void Command(tui::Command command) { terminal.Push(tui::Event::Message(tui::kEventCommand, command)); }
  template <typename T>
  T* Top() {
    return dynamic_cast<T*>(program.TopView());
  }
  std::string BoxText() { return MessageBoxText(program); }
  std::string ScreenText() const { return ScreenRows(terminal); }
  // Changes fields of the open dialog's record, as if they had been typed.
  void ChangeRecord(const std::function<void(Record&)>& change) {
    terminal.Then([this, change] {
      Dialog* dialog = Top<Dialog>();
      ASSERT_TRUE(dialog);
      Record record = dialog->CurrentRecord();
      change(record);
      dialog->SetData(RecordOf(record));
    });
  }

  TempDir dir;
  AreaBase base;
  FileArea* soft = nullptr;
  FileArea* docs = nullptr;
  tui::MemoryTerminal terminal{80, 25};
  tui::Program program{terminal};
};

}  // namespace arbolet::ui::testing_support
