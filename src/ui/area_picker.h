#pragma once
// The area picker (resource "SELECT_AREA"): the sysop picks one file area
// of the area base, for instance the area a file moves to.

#include <memory>
#include <string>
#include <vector>

#include "config/area_base.h"
#include "tui/program.h"
#include "ui/pick_list.h"

namespace arbolet::ui {

// A list of the base's areas by Name. Its data record is a pointer-sized
// reference to the area collection followed by the focused index (32
// bits), as the toolkit's list box transfers its list.
class AreaPickList : public PickList {
 public:
  using Areas = std::vector<std::unique_ptr<FileArea>>;

  explicit AreaPickList(Areas* areas);
  Areas* AreaCollection() const { return areas_; }

  std::string GetText(int item, int max_length) const override;
  // A picker leaves the order of the base alone.
  void MoveUp() override {}
  void MoveDown() override {}
  std::size_t DataSize() const override { return sizeof(void*) + 4; }
  void GetData(tui::Record record) const override;
  void SetData(tui::ConstRecord record) override;

 private:
  Areas* areas_;
};

// Loads "SELECT_AREA" (help context 1001) and runs it on the base's areas,
// starting at the first. The area chosen with OK, or null.
FileArea* PickArea(tui::Program& program, AreaBase& base);

}  // namespace arbolet::ui
