/*
 * Shows an area collection owned elsewhere, reading it afresh for the count, names and focused
 * area. The list keeps just a pointer, so that collection must outlive it. Code that adds or
 * removes areas calls Reload or Refresh afterwards to bring the range up to date.
 */
#include "ui/area_list.h"

#include <algorithm>
#include <cstring>

namespace arbolet::ui {

AreaList::AreaList(AreaCollection& areas) : areas_(&areas) { Reload(); }

void AreaList::Reload() {
  SetRange(static_cast<int>(areas_->size()));
  if (Range() > 0) FocusItem(0);
  DrawView();
}

void AreaList::Refresh(int focused) {
  SetRange(static_cast<int>(areas_->size()));
  // With four areas left, a request for item 4 focuses item 3.
  if (Range() > 0) FocusItem(std::clamp(focused, 0, Range() - 1));
  DrawView();
}

FileArea* AreaList::FocusedArea() const {
  const int item = Focused();
  if (Range() == 0 || item < 0 || item >= static_cast<int>(areas_->size())) return nullptr;
  return (*areas_)[static_cast<std::size_t>(item)].get();
}

std::string AreaList::GetText(int item, int max_length) const {
  if (item < 0 || item >= static_cast<int>(areas_->size())) return std::string();
  return (*areas_)[static_cast<std::size_t>(item)]->Name.substr(0, static_cast<std::size_t>(std::max(0, max_length)));
}

void AreaList::GetData(tui::Record record) const {
  AreaCollection* areas = areas_;
  std::memcpy(record.data(), &areas, sizeof areas);
  const std::int32_t focused = Focused();
  std::memcpy(record.data() + sizeof areas, &focused, sizeof focused);
}

void AreaList::SetData(tui::ConstRecord record) {
  AreaCollection* areas = nullptr;
  std::memcpy(&areas, record.data(), sizeof areas);
  std::int32_t focused = 0;
  std::memcpy(&focused, record.data() + sizeof areas, sizeof focused);
  // A null pointer in the record keeps the present collection.
  if (areas) areas_ = areas;
  Refresh(focused);
}

void AreaList::SwapItems(int first, int second) {
  // Swapping the owning pointers leaves each FileArea at its address, so pointers to areas stay
  // valid.
  std::swap((*areas_)[static_cast<std::size_t>(first)], (*areas_)[static_cast<std::size_t>(second)]);
}

}  // namespace arbolet::ui
