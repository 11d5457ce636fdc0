#pragma once
// Choosing the area that receives an echo's files (resource
// "SELECT_HOST"): the list of areas, above it the focused area's main
// directory, below it the area chosen now. OK takes the focused area,
// "No area" (command 200) takes none. Its data record is the focused index
// as 32 bits.

#include <cstdint>

#include "config/file_area.h"
#include "tui/program.h"
#include "tui/static_text.h"
#include "tui/window.h"
#include "ui/area_list.h"

namespace arbolet::ui {

inline constexpr tui::Command kCmNoHostArea = 200;

class HostAreaDialog : public tui::Dialog {
 public:
  HostAreaDialog();

  // Replaces the three placeholders of the adopted dialog: the directory
  // line, the list of `areas` (focusing `current` when it is one of them)
  // and the line that names `current`.
  void Attach(AreaCollection& areas, const FileArea* current);
  AreaList* List() const { return list_; }
  tui::ParamText* DirectoryLine() const { return directory_; }

  std::size_t DataSize() const override { return 4; }
  void GetData(tui::Record record) const override;
  void SetData(tui::ConstRecord record) override;
  void HandleEvent(tui::Event& event) override;

 private:
  void ShowDirectory();

  tui::ParamText* directory_ = nullptr;
  AreaList* list_ = nullptr;
  tui::StaticText* current_ = nullptr;
};

// Runs "SELECT_HOST" over `areas` for an echo whose host is `host`: on OK
// `host` becomes the focused area, on "No area" null, and the result is
// true; Cancel leaves `host` as it was and gives false.
bool ChooseHostArea(tui::Program& program, AreaCollection& areas, FileArea*& host);

}  // namespace arbolet::ui
