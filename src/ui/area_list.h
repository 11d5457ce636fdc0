#pragma once
// The list of the area base's file areas, by name, in base order. Moving
// an area up or down (Shift-Up, Shift-Down) reorders the base itself, and
// the list's OrderChanged says so. Its data record is a pointer-sized
// reference to the area collection and the focused index as 32 bits.

#include <memory>
#include <vector>

#include "config/file_area.h"
#include "ui/pick_list.h"

namespace arbolet::ui {

using AreaCollection = std::vector<std::unique_ptr<FileArea>>;

class AreaList : public PickList {
 public:
  explicit AreaList(AreaCollection& areas);

  // Shows the collection again from the top, after it changed under the
  // list.
  void Reload();
  // Shows the collection again after it changed under the list, with the
  // item focused (kept inside the collection).
  void Refresh(int focused);
  AreaCollection& Areas() const { return *areas_; }
  // The focused area, or null when the list is empty.
  FileArea* FocusedArea() const;

  std::string GetText(int item, int max_length) const override;
  std::size_t DataSize() const override { return sizeof(void*) + 4; }
  void GetData(tui::Record record) const override;
  void SetData(tui::ConstRecord record) override;

 protected:
  void SwapItems(int first, int second) override;

 private:
  AreaCollection* areas_;
};

}  // namespace arbolet::ui
